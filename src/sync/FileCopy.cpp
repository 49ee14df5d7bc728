#include "sync/FileCopy.h"

#include "core/Environment.h"
#include "core/FileCheck.h"
#include "core/IniText.h"
#include "platform/file/SafeFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QXmlStreamReader>

#include <cerrno>
#include <functional>

namespace sync::file {

namespace {
bool parses(const QByteArray& content, Kind kind, QString& error)
{
    if (kind == Kind::Xml) {
        QXmlStreamReader reader(content);
        while (!reader.atEnd())
            reader.readNext();
        if (!reader.hasError())
            return true;
        error = QStringLiteral("XML error at line %1: %2").arg(reader.lineNumber()).arg(reader.errorString());
        return false;
    }
    if (core::IniContent(content).settings().status() == QSettings::NoError)
        return true;
    error = QStringLiteral("The file is not a valid INI file.");
    return false;
}

bool execute(QSqlDatabase& db, const QString& statement, const QString& parameter, QString& error)
{
    QSqlQuery query(db);
    if (!query.prepare(statement)) {
        error = query.lastError().text();
        return false;
    }
    if (!parameter.isNull())
        query.addBindValue(parameter);
    if (!query.exec()) {
        error = query.lastError().text();
        return false;
    }
    return true;
}

// Runs work on a private connection of its own and removes the connection afterwards.
bool withConnection(const QString& path, bool readOnly, const std::function<bool(QSqlDatabase&, QString&)>& work,
                    QString& error)
{
    const QString name = QStringLiteral("sync.file.") + path;
    bool result = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (readOnly)
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open())
            error = db.lastError().text();
        else
            result = work(db, error);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}
} // namespace

bool replace(const QString& source, const QString& target, Kind kind, QString& error)
{
    // The source lies in a folder that others may write: opened without following a link, and read
    // from what was checked, whatever is put at its name meanwhile.
    core::FileCheck check = core::FileCheck::openForReading(source, kMaximumSize, platform::Links::Refuse);
    QByteArray content;
    if (!check.isUsable() || !check.readAll(content)) {
        error = QStringLiteral("%1: %2").arg(source,
                                             check.isMissing() ? QStringLiteral("it does not exist") : check.reason());
        return false;
    }
    if (!parses(content, kind, error)) {
        error = QStringLiteral("%1: %2").arg(source, error);
        return false;
    }
    const QDateTime modified = check.file()->fileTime(QFileDevice::FileModificationTime);
    return platform::replaceFile(target, content, error, modified);
}

bool pushDataFile(const QString& dataFile, const QString& target, QString& error)
{
    core::FileCheck source = core::FileCheck::openForReading(dataFile, core::kDataFileLimit);
    if (!source.isUsable()) {
        error = source.isMissing()
                    ? QStringLiteral("The data file does not exist.")
                    : QStringLiteral("The data file %1 is not copied: %2.").arg(dataFile, source.reason());
        return false;
    }
    // The push writes only inside the collection folder: never into this user's own data folder,
    // whatever route the target takes there.
    const QVector<platform::FileIdentity> forbidden = {platform::identityOf(dataFile),
                                                       platform::identityOf(QFileInfo(dataFile).absolutePath())};
    // The snapshot is made beside the data file, on the local disk, and is private from the start;
    // it holds the account token until it is blanked, so none outlives its push, and what a kill
    // left goes at the next push or start.
    const QString dataFolder = QFileInfo(dataFile).absolutePath();
    platform::removeLeftovers(dataFolder, core::kSnapshotBase);
    QString snapshotPath;
    if (!platform::createPrivateFile(dataFolder, core::kSnapshotBase, snapshotPath)) {
        error = QStringLiteral("No snapshot can be made in %1: %2").arg(dataFolder, platform::errorText(errno));
        return false;
    }
    const auto removed = qScopeGuard([&snapshotPath] { QFile::remove(snapshotPath); });
    const bool made = withConnection(
        dataFile, true,
        [&](QSqlDatabase& db, QString& failure) {
            return execute(db, QStringLiteral("VACUUM INTO ?"), snapshotPath, failure);
        },
        error);
    if (!made)
        return false;
    // Secure delete overwrites the token's old bytes; the journal stays in memory.
    const bool blanked = withConnection(
        snapshotPath, false,
        [](QSqlDatabase& db, QString& failure) {
            return execute(db, QStringLiteral("PRAGMA secure_delete = ON"), QString(), failure) &&
                   execute(db, QStringLiteral("PRAGMA journal_mode = MEMORY"), QString(), failure) &&
                   execute(db, QStringLiteral("UPDATE UserInformation SET Token = ''"), QString(), failure);
        },
        error);
    if (!blanked)
        return false;
    core::FileCheck copy = core::FileCheck::openForReading(snapshotPath, core::kDataFileLimit);
    QByteArray content;
    if (!copy.isUsable() || !copy.readAll(content)) {
        error = QStringLiteral("The snapshot %1 cannot be read: %2.").arg(snapshotPath, copy.reason());
        return false;
    }
    const QFileInfo targetInfo(target);
    return platform::replaceInFolder(targetInfo.path(), targetInfo.fileName(), content, forbidden, error);
}

} // namespace sync::file
