#pragma once

#include <QByteArray>
#include <QMap>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace core {

// The keys and values of an INI text, read and written as QSettings reads and writes its INI files
// (sections, escapes, quoting, lists and the @-forms of values alike), in memory only: nothing is
// put on disk on the way, so nothing can be left behind or read by another user.
class IniSettings
{
public:
    // FormatError when a line could not be read; it is left out.
    QSettings::Status status() const { return m_status; }
    bool contains(const QString& key) const { return m_values.contains(normalized(key)); }
    // As QSettings, an empty key names no value, even where the text gives one.
    QVariant value(const QString& key) const;
    void setValue(const QString& key, const QVariant& value);
    // The key and every key below it.
    void remove(const QString& key);
    QStringList allKeys() const { return m_values.keys(); }

private:
    friend class IniContent;
    static QString normalized(const QString& key);
    void parse(const QByteArray& text);
    QByteArray write() const;

    QMap<QString, QVariant> m_values;
    QSettings::Status m_status = QSettings::NoError;
    bool m_changed = false;
    bool m_utf8 = false; // the text began with a UTF-8 byte order mark
};

// The text of an INI value. Unquoted commas make a list; the text the user wrote is that list
// joined again. An absent key gives a null string.
QString iniText(const IniSettings& ini, const QString& key);

// An INI text already read, and its settings.
class IniContent
{
public:
    explicit IniContent(const QByteArray& text);

    const IniSettings& settings() const { return m_settings; }
    // For changes, which text() then holds.
    IniSettings& settings() { return m_settings; }
    // The text with the changes made, as QSettings writes it; the text as it was when nothing
    // changed. False when it could not be made.
    bool text(QByteArray& text) const;

private:
    QByteArray m_text;
    IniSettings m_settings;
};

} // namespace core
