#pragma once

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace core {

// The text of an INI value. Unquoted commas make QSettings return a list; the text the user wrote
// is that list joined again. An absent key gives a null string.
QString iniText(const QSettings& ini, const QString& key);

// An INI text already read, parsed as QSettings parses a file, and changed as QSettings writes
// one. QSettings opens files only by name, so the text goes to a file of its own in a private
// folder: the file it came from, whatever is at its name by now, is not opened again.
class IniContent
{
public:
    explicit IniContent(const QByteArray& text);

    const QSettings& settings() const { return *m_settings; }
    // For changes, which text() then holds.
    QSettings& settings() { return *m_settings; }
    // The text with the changes made, as QSettings writes it; false when it could not be made.
    bool text(QByteArray& text);

private:
    QTemporaryDir m_folder;
    QString m_path;
    std::unique_ptr<QSettings> m_settings;
};

} // namespace core
