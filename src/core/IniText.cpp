#include "core/IniText.h"

#include <QDir>
#include <QStringList>
#include <QVariant>

namespace core {

QString iniText(const QSettings& ini, const QString& key)
{
    const QVariant value = ini.value(key);
    if (value.type() == QVariant::StringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

IniContent::IniContent(const QByteArray& text)
    : m_file(QDir::tempPath() + QStringLiteral("/postura-ini-XXXXXX"))
{
    const bool written = m_file.open() && m_file.write(text) == text.size() && m_file.flush();
    m_file.close();
    m_settings = std::make_unique<QSettings>(written ? m_file.fileName() : QString(), QSettings::IniFormat);
    m_settings->allKeys(); // reads the text, so its status is known
}

} // namespace core
