/*
 * Builds a throwaway home folder for the built program. The constructor makes the data folder and
 * writes a settings.ini that holds a fresh random user id and a finished configuration state. It
 * copies the system environment with HOME and the XDG folders pointed into the temporary folder.
 * Every path getter derives from path(), so the paths are valid only while the object lives.
 */
#include "support/ProgramHome.h"

#include <QDir>
#include <QFile>
#include <QUuid>

namespace support {

ProgramHome::ProgramHome(const QString& platform)
    : m_environment(QProcessEnvironment::systemEnvironment())
    , m_userId(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    // mkpath makes each missing level, so settings.ini can be written into the data folder.
    QDir().mkpath(dataFolder());
    QFile settings(settingsFilePath());
    if (settings.open(QIODevice::WriteOnly))
        settings.write("[Settings]\nUserId=" + m_userId.toLatin1() +
                       "\n[State]\nConfigurationProgress=100\nConfigurationVersion=2\n");
    m_environment.insert(QStringLiteral("HOME"), path());
    m_environment.insert(QStringLiteral("XDG_DATA_HOME"), path() + QStringLiteral("/.local/share"));
    m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), path() + QStringLiteral("/.config"));
    // Runtime files go to the home folder itself, so they too stay in the temporary folder.
    m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), path());
    m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
}

QString ProgramHome::dataFolder() const
{
    return path() + QStringLiteral("/.local/share/Korvane/Postura");
}

QString ProgramHome::settingsFilePath() const
{
    return dataFolder() + QStringLiteral("/settings.ini");
}

QString ProgramHome::dataFilePath() const
{
    return dataFolder() + QLatin1Char('/') + m_userId + QStringLiteral(".ptad");
}

QString ProgramHome::logFilePath() const
{
    return dataFolder() + QStringLiteral("/pta.log");
}

QStringList ProgramHome::logLines() const
{
    QFile file(logFilePath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // Text that ends in a newline splits into a final empty string: "a\nb\n" gives "a", "b", "",
    // and the trailing "" is dropped.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace support
