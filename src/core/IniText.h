#pragma once

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QTemporaryFile>

#include <memory>

namespace core {

// The text of an INI value. Unquoted commas make QSettings return a list; the text the user wrote
// is that list joined again. An absent key gives a null string.
QString iniText(const QSettings& ini, const QString& key);

// An INI text already read, parsed as QSettings parses a file. QSettings opens files only by name,
// so the text goes to a private temporary file of its own: the file it came from, whatever is at
// its name by now, is not opened again.
class IniContent
{
public:
    explicit IniContent(const QByteArray& text);

    const QSettings& settings() const { return *m_settings; }

private:
    QTemporaryFile m_file;
    std::unique_ptr<QSettings> m_settings;
};

} // namespace core
