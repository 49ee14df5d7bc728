#include "core/IniText.h"

#include <QDir>
#include <QFile>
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
    : m_folder(QDir::tempPath() + QStringLiteral("/postura-ini-XXXXXX"))
{
    // QSettings writes a lock file and a new file beside its file: in this folder only this user can.
    QFile file(m_folder.filePath(QStringLiteral("content.ini")));
    const bool written =
        m_folder.isValid() && file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.flush();
    file.close();
    if (written)
        m_path = file.fileName();
    m_settings = std::make_unique<QSettings>(m_path, QSettings::IniFormat);
    m_settings->allKeys(); // reads the text, so its status is known
}

bool IniContent::text(QByteArray& text)
{
    text.clear();
    if (m_path.isEmpty())
        return false;
    m_settings->sync();
    if (m_settings->status() == QSettings::AccessError)
        return false;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    text = file.readAll();
    return file.error() == QFileDevice::NoError;
}

} // namespace core
