#include "sync/FileCopy.h"

#include "core/Environment.h"
#include "core/FileCheck.h"
#include "core/IniText.h"
#include "data/Database.h"
#include "platform/file/SafeFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QXmlStreamReader>

#include <cerrno>
#include <functional>
#include <sqlite3.h>
#include <sys/stat.h>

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
sqlite3* handleOf(const QSqlDatabase& db)
{
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.data());
}

// Pages the snapshot copies at a time, and how often a copy that a write meanwhile started again
// goes on step by step before it copies the rest at once.
constexpr int kSnapshotPagesPerStep = 256;
constexpr int kSnapshotRestarts = 8;
constexpr int kSnapshotWaitMs = 20;

// Copies the data file into snapshot a few pages at a time, letting go of the data file between
// the steps, so that a writer never waits for more than one step; a write meanwhile makes the copy
// start again, which then ends with one step once it has started again a few times.
bool copyByPages(const QString& dataFile, const QString& snapshot, QString& error)
{
    return withConnection(
        dataFile, true,
        [&snapshot](QSqlDatabase& source, QString& failure) {
            return withConnection(
                snapshot, false,
                [&source](QSqlDatabase& target, QString& reason) {
                    sqlite3* from = handleOf(source);
                    sqlite3* to = handleOf(target);
                    sqlite3_backup* backup = from && to ? sqlite3_backup_init(to, "main", from, "main") : nullptr;
                    if (!backup) {
                        reason = to ? QString::fromUtf8(sqlite3_errmsg(to)) : QStringLiteral("no SQLite connection");
                        return false;
                    }
                    int restarts = 0;
                    int remaining = -1;
                    int result = SQLITE_OK;
                    do {
                        result = sqlite3_backup_step(backup, restarts < kSnapshotRestarts ? kSnapshotPagesPerStep : -1);
                        const int left = sqlite3_backup_remaining(backup);
                        if (remaining >= 0 && left > remaining)
                            ++restarts;
                        remaining = left;
                        if (result == SQLITE_BUSY || result == SQLITE_LOCKED)
                            sqlite3_sleep(kSnapshotWaitMs);
                    } while (result == SQLITE_OK || result == SQLITE_BUSY || result == SQLITE_LOCKED);
                    sqlite3_backup_finish(backup);
                    if (result == SQLITE_DONE)
                        return true;
                    reason = QString::fromUtf8(sqlite3_errstr(result));
                    return false;
                },
                failure);
        },
        error);
}

// What the names of the copies of the collected file that a push makes beside the data file
// start with.
constexpr char kCollectedBase[] = ".collected.ptad";

// Off the GUI thread a merge may wait for a persist to let go of the data file.
constexpr int kMergeBusyTimeoutMs = 10000;

QString notReplaced(const QString& target, const QString& reason)
{
    return QStringLiteral("The collected file %1 is not replaced, so that none of its rows are lost: %2.")
        .arg(target, reason);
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

Fetched fetchCollected(const QString& dataFile, const QString& target)
{
    Fetched result;
    // What a kill left goes at the next push; a push that still runs keeps its files.
    const QString dataFolder = QFileInfo(dataFile).absolutePath();
    platform::removeLeftovers(dataFolder, core::kSnapshotBase);
    platform::removeLeftovers(dataFolder, kCollectedBase);
    core::FileCheck collected = core::FileCheck::openForReading(target, core::kDataFileLimit, platform::Links::Refuse);
    if (collected.isMissing())
        return result;
    if (!collected.isUsable()) {
        result.error = notReplaced(target, collected.reason());
        return result;
    }
    // The collection folder or file may be a link that someone put there to this user's own data.
    struct stat opened;
    const platform::FileIdentity own = platform::identityOf(dataFile);
    if (::fstat(collected.file()->handle(), &opened) != 0 ||
        (own.valid && own.device == quint64(opened.st_dev) && own.inode == quint64(opened.st_ino)) ||
        platform::identityOf(QFileInfo(target).path()) == platform::identityOf(dataFolder)) {
        result.error = QStringLiteral("%1 leads to this user's own data, through a link; nothing is read or written "
                                      "there.")
                           .arg(target);
        return result;
    }
    // On a share every file is the mounting user's: the account the file names decides, later.
    if (!platform::isOwnFile(collected.file()->handle())) {
        result.error = notReplaced(target, QStringLiteral("it belongs to another user"));
        result.refusal = Refusal::OtherAccount;
        return result;
    }
    // An empty file holds no row to keep.
    if (collected.file()->size() == 0)
        return result;
    QString copy;
    if (!platform::createPrivateFile(dataFolder, kCollectedBase, copy)) {
        result.error = QStringLiteral("No copy of the collected file can be made in %1: %2")
                           .arg(dataFolder, platform::errorText(errno));
        return result;
    }
    QFile file(copy);
    if (!file.open(QIODevice::WriteOnly) || !platform::copyWhole(collected.file()->handle(), file.handle())) {
        result.error = QStringLiteral("The collected file %1 cannot be copied to %2: %3")
                           .arg(target, copy, platform::errorText(errno));
        file.close();
        QFile::remove(copy);
        return result;
    }
    file.close();
    result.copy = copy;
    return result;
}

Merged mergeCollected(const QString& dataFile, const QString& target, const QString& copy,
                      const FiguresRemaker& remaker, bool pushTaken, const std::atomic<bool>* stop)
{
    Merged result;
    const auto copyRemoved = qScopeGuard([&copy] {
        if (!copy.isEmpty())
            QFile::remove(copy);
    });
    const QString userId = QFileInfo(target).completeBaseName();
    if (!copy.isEmpty()) {
        QString reason;
        bool merged = false;
        {
            data::Database database(dataFile);
            database.setBusyTimeout(kMergeBusyTimeoutMs);
            if (!database.open())
                reason = QStringLiteral("the data file cannot be opened (%1)").arg(database.openFailure());
            else
                merged =
                    takeCollectedRows(database, copy, userId, remaker, result.collected, result.refusal, reason, stop);
            database.close();
        }
        data::Database::releaseConnection(dataFile);
        if (!merged) {
            result.error = notReplaced(target, reason);
            return result;
        }
    }
    if (result.collected.rows > 0 && !remaker && !pushTaken)
        return result;
    const QString dataFolder = QFileInfo(dataFile).absolutePath();
    // The snapshot is made beside the data file, on the local disk, and is private from the start;
    // it holds the account token until it is blanked, so none outlives its push, and what a kill
    // left goes at the next push or start.
    QString snapshot;
    if (!platform::createPrivateFile(dataFolder, core::kSnapshotBase, snapshot)) {
        result.error = QStringLiteral("No snapshot can be made in %1: %2").arg(dataFolder, platform::errorText(errno));
        return result;
    }
    auto removed = qScopeGuard([&snapshot] { QFile::remove(snapshot); });
    if (!copyByPages(dataFile, snapshot, result.error))
        return result;
    // Secure delete overwrites the token's old bytes; the journal stays in memory. A file pushed
    // before the first persist names its account all the same, so that the other computer takes it.
    const bool blanked = withConnection(
        snapshot, false,
        [&userId](QSqlDatabase& db, QString& failure) {
            return execute(db, QStringLiteral("PRAGMA secure_delete = ON"), QString(), failure) &&
                   execute(db, QStringLiteral("PRAGMA journal_mode = MEMORY"), QString(), failure) &&
                   execute(db, QStringLiteral("UPDATE UserInformation SET Token = ''"), QString(), failure) &&
                   execute(db,
                           QStringLiteral("INSERT INTO UserInformation (Id, Name, EMail, Token) SELECT ?, '', '', '' "
                                          "WHERE NOT EXISTS (SELECT 1 FROM UserInformation)"),
                           userId, failure);
        },
        result.error);
    if (!blanked)
        return result;
    removed.dismiss();
    result.snapshot = snapshot;
    return result;
}

bool putSnapshot(const QString& dataFile, const QString& target, const QString& snapshot, QString& error)
{
    const auto removed = qScopeGuard([&snapshot] { QFile::remove(snapshot); });
    // The push writes only inside the collection folder: never into this user's own data folder,
    // whatever route the target takes there.
    const QVector<platform::FileIdentity> forbidden = {platform::identityOf(dataFile),
                                                       platform::identityOf(QFileInfo(dataFile).absolutePath())};
    core::FileCheck copy = core::FileCheck::openForReading(snapshot, core::kDataFileLimit);
    if (!copy.isUsable()) {
        error = QStringLiteral("The snapshot %1 cannot be read: %2.").arg(snapshot, copy.reason());
        return false;
    }
    const QFileInfo targetInfo(target);
    return platform::replaceInFolder(targetInfo.path(), targetInfo.fileName(), copy.file()->handle(), forbidden, error);
}

bool pushDataFile(const QString& dataFile, const QString& target, QString& error, Collected* collected, bool pushTaken,
                  const FiguresRemaker& remaker, Refusal* refusal)
{
    core::FileCheck source = core::FileCheck::openForReading(dataFile, core::kDataFileLimit);
    if (!source.isUsable()) {
        error = source.isMissing()
                    ? QStringLiteral("The data file does not exist.")
                    : QStringLiteral("The data file %1 is not copied: %2.").arg(dataFile, source.reason());
        return false;
    }
    const Fetched fetched = fetchCollected(dataFile, target);
    if (refusal)
        *refusal = fetched.refusal;
    if (!fetched.error.isEmpty()) {
        error = fetched.error;
        return false;
    }
    const Merged merged = mergeCollected(dataFile, target, fetched.copy, remaker, pushTaken);
    if (collected)
        *collected = merged.collected;
    if (refusal)
        *refusal = merged.refusal;
    if (!merged.error.isEmpty()) {
        error = merged.error;
        return false;
    }
    return merged.snapshot.isEmpty() || putSnapshot(dataFile, target, merged.snapshot, error);
}

} // namespace sync::file
