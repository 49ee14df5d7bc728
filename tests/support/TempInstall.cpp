/*
 * Builds a throwaway installation folder for tests. It copies the default files from the
 * distribution folder, writes an optional environment.ini, then initialises core::Environment_ on
 * the folder. QTemporaryDir removes the folder and its files when the object ends.
 */
#include "support/TempInstall.h"

#include "core/Environment.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace support {

QString distFolder()
{
    // A POSTURA_DIST_DIR environment variable takes precedence over the folder compiled in under
    // the same name.
    const QString folder = qEnvironmentVariable("POSTURA_DIST_DIR");
    return folder.isEmpty() ? QStringLiteral(POSTURA_DIST_DIR) : folder;
}

TempInstall::TempInstall(const QString& environmentIni, const QStringList& environment)
    : m_dir(QDir::tempPath() + QStringLiteral("/postura-install-XXXXXX"))
{
    for (const char* name : {"ptalog.xml", "configuration.ini", "presets.xml"})
        QFile::copy(distFolder() + QLatin1Char('/') + QString::fromLatin1(name), filePath(QString::fromLatin1(name)));
    // Copies may keep their source's read-only mode; owner read-write lets tests write over them.
    for (const QString& name : QDir(m_dir.path()).entryList(QDir::Files))
        QFile::setPermissions(filePath(name), QFile::ReadOwner | QFile::WriteOwner);
    if (!environmentIni.isEmpty())
        writeFile(QStringLiteral("environment.ini"), environmentIni.toUtf8());
    reinitialize(environment);
}

QString TempInstall::folder() const
{
    return m_dir.path() + QLatin1Char('/');
}

QString TempInstall::filePath(const QString& name) const
{
    return folder() + name;
}

void TempInstall::writeFile(const QString& name, const QByteArray& content) const
{
    QFile file(filePath(name));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(content);
}

void TempInstall::reinitialize(const QStringList& environment) const
{
    // An empty list passes the process's own environment. The folder is given without its trailing
    // slash.
    core::Environment_::instance().initialize(environment.isEmpty() ? QProcess::systemEnvironment() : environment,
                                              m_dir.path());
}

} // namespace support
