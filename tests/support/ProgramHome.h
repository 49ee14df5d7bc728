#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace support {

// A private home folder for running the built program as a user would: the environment points
// HOME and the XDG folders into it, and settings.ini is that of a user whose configuration is
// complete, so the program starts without its first-run wizard.
class ProgramHome
{
public:
    explicit ProgramHome(const QString& platform = QStringLiteral("offscreen"));

    QString path() const { return m_dir.path(); }
    QString dataFolder() const;       // ~/.local/share/Korvane/Postura
    QString settingsFilePath() const; // settings.ini in the data folder
    QString userId() const { return m_userId; }
    QString dataFilePath() const; // the user's data file, named after the user id
    QString logFilePath() const;  // pta.log in the data folder
    QStringList logLines() const; // the log file's lines, the last empty split left out
    QProcessEnvironment environment() const { return m_environment; }
    void setEnvironmentValue(const QString& name, const QString& value) { m_environment.insert(name, value); }

private:
    QTemporaryDir m_dir;
    QProcessEnvironment m_environment;
    QString m_userId;
};

} // namespace support
