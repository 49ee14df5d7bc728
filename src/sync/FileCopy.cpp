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
// What the names of the copies of the collected file that a push makes beside the data file
// start with.
constexpr char kCollectedBase[] = ".collected.ptad";

// Off the GUI thread a push may wait for a persist to let go of the data file.
constexpr int kMergeBusyTimeoutMs = 10000;

// The tables of raw rows, with every column: a row is the same row when each column is.
struct RawTable
{
    const char* name;
    const char* columns;
    const char* dayColumn; // the time that puts a row on a day; null for rows of no day
};
constexpr RawTable kRawTables[] = {
    {"ComputerUse", "DateStart, DateStop, DeskPosition", "DateStart"},
    {"DeskUse", "Timestamp, EventType, Controller, Method, Position, PositionHeight", "Timestamp"},
    {"SettingChanges", "Timestamp, Setting, OldValue, NewValue", nullptr},
};

// The collected file as it is now, copied into a private file beside the data file; copy stays
// empty when there is none. Only a regular file of this user is read: one of another user is not
// the user's own collection, and is neither taken in nor replaced.
bool copyCollected(const QString& target, const QString& dataFolder, QString& copy, QString& error)
{
    core::FileCheck collected = core::FileCheck::openForReading(target, core::kDataFileLimit, platform::Links::Refuse);
    if (collected.isMissing())
        return true;
    const auto refused = [&](const QString& reason) {
        error = QStringLiteral("The collected file %1 is not replaced, so that none of its rows are lost: %2.")
                    .arg(target, reason);
        return false;
    };
    if (!collected.isUsable())
        return refused(collected.reason());
    if (!platform::isOwnFile(collected.file()->handle()))
        return refused(QStringLiteral("it belongs to another user"));
    QByteArray content;
    if (!collected.readAll(content))
        return refused(collected.reason());
    // An empty file holds no row to keep.
    if (content.isEmpty())
        return true;
    if (!platform::createPrivateFile(dataFolder, kCollectedBase, copy)) {
        error = QStringLiteral("No copy of the collected file can be made in %1: %2")
                    .arg(dataFolder, platform::errorText(errno));
        copy.clear();
        return false;
    }
    QFile file(copy);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.flush()) {
        error = QStringLiteral("The copy %1 of the collected file cannot be written: %2").arg(copy, file.errorString());
        return false;
    }
    return true;
}

// The first column of the first row of the statement, as text; false when it fails.
bool firstValue(QSqlDatabase& db, const QString& statement, QString& value, QString& error)
{
    QSqlQuery query(db);
    if (!query.exec(statement)) {
        error = query.lastError().text();
        return false;
    }
    value = query.next() ? query.value(0).toString() : QString();
    return true;
}

// Inserts into the data file the raw rows of the collected copy that it lacks, in one transaction.
bool takeCollectedRows(QSqlDatabase& db, const QString& copy, Collected& collected, QString& error)
{
    QString value;
    if (!execute(db, QStringLiteral("PRAGMA busy_timeout = %1").arg(kMergeBusyTimeoutMs), QString(), error) ||
        !execute(db, QStringLiteral("ATTACH DATABASE ? AS collected"), copy, error))
        return false;
    const auto detached = qScopeGuard([&db] { QSqlQuery(db).exec(QStringLiteral("DETACH DATABASE collected")); });
    if (!firstValue(db, QStringLiteral("PRAGMA collected.quick_check"), value, error))
        return false;
    if (value != QLatin1String("ok")) {
        error = QStringLiteral("it is no sound data file (%1)").arg(value);
        return false;
    }
    if (!firstValue(db,
                    QStringLiteral("SELECT COUNT(*) FROM collected.sqlite_master WHERE type = 'table' AND "
                                   "name IN ('ComputerUse', 'DeskUse', 'SettingChanges')"),
                    value, error))
        return false;
    if (value != QLatin1String("3")) {
        error = QStringLiteral("it is no data file");
        return false;
    }
    if (!execute(db, QStringLiteral("BEGIN IMMEDIATE"), QString(), error))
        return false;
    auto rolledBack = qScopeGuard([&db] { QSqlQuery(db).exec(QStringLiteral("ROLLBACK")); });
    Collected taken;
    bool settingsTaken = false;
    for (const RawTable& table : kRawTables) {
        const QString missing = QStringLiteral("SELECT %2 FROM collected.%1 EXCEPT SELECT %2 FROM main.%1")
                                    .arg(QLatin1String(table.name), QLatin1String(table.columns));
        QSqlQuery query(db);
        if (table.dayColumn) {
            if (!query.exec(QStringLiteral("SELECT DISTINCT date(%1) FROM (%2)")
                                .arg(QLatin1String(table.dayColumn), missing))) {
                error = query.lastError().text();
                return false;
            }
            while (query.next())
                taken.days.insert(query.value(0).toDate());
        }
        if (!query.exec(QStringLiteral("INSERT INTO main.%1 (%2) %3")
                            .arg(QLatin1String(table.name), QLatin1String(table.columns), missing))) {
            error = query.lastError().text();
            return false;
        }
        taken.rows += query.numRowsAffected();
        if (table.dayColumn == nullptr && query.numRowsAffected() > 0)
            settingsTaken = true;
    }
    // The latest change of a setting is read as the last row of it: the rows go back in time order.
    if (settingsTaken) {
        for (const char* statement :
             {"CREATE TEMP TABLE OrderedSettingChanges AS SELECT Timestamp, Setting, OldValue, NewValue FROM "
              "main.SettingChanges ORDER BY Timestamp, rowid",
              "DELETE FROM main.SettingChanges",
              "INSERT INTO main.SettingChanges (Timestamp, Setting, OldValue, NewValue) SELECT Timestamp, Setting, "
              "OldValue, NewValue FROM temp.OrderedSettingChanges ORDER BY rowid",
              "DROP TABLE temp.OrderedSettingChanges"}) {
            if (!execute(db, QLatin1String(statement), QString(), error))
                return false;
        }
    }
    if (!execute(db, QStringLiteral("COMMIT"), QString(), error))
        return false;
    rolledBack.dismiss();
    taken.days.remove(QDate());
    collected = taken;
    return true;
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

bool pushDataFile(const QString& dataFile, const QString& target, QString& error, Collected* collected, bool pushTaken)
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
    platform::removeLeftovers(dataFolder, kCollectedBase);
    // What another computer of this user pushed under the same name goes into the data file first.
    QString collectedCopy;
    const auto copyRemoved = qScopeGuard([&collectedCopy] {
        if (!collectedCopy.isEmpty())
            QFile::remove(collectedCopy);
    });
    if (!copyCollected(target, dataFolder, collectedCopy, error))
        return false;
    Collected taken;
    if (!collectedCopy.isEmpty()) {
        QString failure;
        const bool merged = withConnection(
            dataFile, false,
            [&](QSqlDatabase& db, QString& reason) { return takeCollectedRows(db, collectedCopy, taken, reason); },
            failure);
        if (!merged) {
            error = QStringLiteral("The collected file %1 is not replaced, so that none of its rows are lost: "
                                   "its rows cannot be taken into the data file (%2).")
                        .arg(target, failure);
            return false;
        }
        QFile::remove(collectedCopy);
        collectedCopy.clear();
    }
    if (collected)
        *collected = taken;
    if (taken.rows > 0 && !pushTaken)
        return true;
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
