/*
 * Opens, creates, upgrades and queries one user's SQLite data file through a Qt SQL connection
 * named after its path. Every Database on the same path and thread shares that connection. open()
 * checks the file, creates it when it is missing or empty, then reads and upgrades the schema
 * version. The insert and select methods all go through execute(), which keeps each failure's
 * SQLite code in m_lastFailure so that failure() can classify it. Failures are logged once: while
 * opening, a message is said once per path until an open succeeds, and failures during a savepoint
 * undo are silenced.
 */
#include "data/Database.h"

#include "core/Environment.h"
#include "core/FileCheck.h"
#include "core/Log.h"
#include "core/Resources.h"
#include "core/TraceScope.h"
#include "data/SettingsDataStore.h"
#include "platform/file/DatabaseOpens.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QScopedValueRollback>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QThread>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <utility>

namespace data {

namespace {
const core::Log log("data.Database");

using Parameters = QMap<QString, QVariant>;
using Column = std::pair<const char*, QVariant>;

// The days that have computer use, as Days(Day): one index seek per day (the first row on or after
// the next midnight) instead of date(DateStart) for every row of a table that holds about a
// thousand rows a day.
const QString kRecordedDays =
    QStringLiteral("WITH RECURSIVE Days(Day) AS (SELECT date(MIN(DateStart)) FROM ComputerUse "
                   "UNION ALL SELECT (SELECT date(MIN(DateStart)) FROM ComputerUse WHERE "
                   "DateStart >= date(Day, '+1 day')) FROM Days WHERE Day IS NOT NULL) ");

// A statement text with its named-parameter values, keyed by placeholder including the leading
// colon, as execute() binds them.
struct Statement
{
    QString text;
    Parameters parameters;
};

// "INSERT INTO T (A, B) VALUES (:A, :B)" with every value bound to its named parameter.
Statement insertInto(const char* table, std::initializer_list<Column> columns)
{
    QStringList names;
    QStringList placeholders;
    Parameters parameters;
    for (const Column& column : columns) {
        const QString name = QLatin1String(column.first);
        const QString placeholder = QLatin1Char(':') + name;
        names << name;
        placeholders << placeholder;
        // The key carries the colon so it matches the placeholder in the text, since execute()
        // binds each value under exactly this key.
        parameters.insert(placeholder, column.second);
    }
    return {QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(QLatin1String(table), names.join(QLatin1String(", ")), placeholders.join(QLatin1String(", "))),
            parameters};
}

// A null QString binds as NULL, which the NOT NULL text columns refuse; an unset text is empty.
QString text(const QString& value)
{
    return value.isNull() ? QStringLiteral("") : value;
}

// The failures said for each data file since it last opened: a file that cannot be opened is
// opened again by every reader (the statistics each minute, each persist), and its fault is said
// once, when it first happens.
QHash<QString, QSet<QString>>& toldOpenFailures()
{
    // One table for the process, keyed by data file path. open() drops a path's entry once an open
    // of it succeeds, and logFailure() fills it only while an open runs.
    static QHash<QString, QSet<QString>> told;
    return told;
}

// SQLite's primary result codes.
constexpr int kSqliteBusy = 5;
constexpr int kSqliteLocked = 6;
constexpr int kSqliteIoError = 10;
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteFull = 13;
constexpr int kSqliteCannotOpen = 14;
constexpr int kSqliteNotADatabase = 26;

// The driver reports SQLite's result code, extended codes included.
int sqliteCode(const QSqlError& error)
{
    // Qt gives the code as text. The low byte of an extended code is its primary code: 266 & 0xff
    // = 10, an I/O error. Text that is not a number converts to 0, which failure() reads as no
    // failure.
    return error.nativeErrorCode().toInt() & 0xff;
}

unsigned int truncated(double value)
{
    // Drops the fraction toward zero and maps negatives, zero and NaN to 0: 12.9 gives 12, and
    // -3.5 gives 0.
    return value > 0.0 ? static_cast<unsigned int>(std::trunc(value)) : 0U;
}

// Column positions of a result, looked up by name once rather than for every row.
class Columns
{
public:
    explicit Columns(const QSqlQuery& query)
        : m_record(query.record())
    {
    }
    // indexOf() gives -1 for a column the result lacks, and a value read at that position then
    // converts to 0 or to an invalid date.
    int operator()(const char* name) const { return m_record.indexOf(QLatin1String(name)); }

private:
    QSqlRecord m_record;
};

// Builds one DailyUsage row from the query's current row, reading each column by name. Any nonzero
// Synchronized counts as synchronized.
record::daily::Usage readUsage(const QSqlQuery& query)
{
    const auto number = [&query](const char* name) { return query.value(QLatin1String(name)).toUInt(); };
    record::daily::Usage row;
    record::daily::UsageBuilder builder(&row);
    builder.setDate(query.value(QStringLiteral("Date")).toDate());
    builder.setBelowSitting(number("BelowSitting"));
    builder.setExactSitting(number("ExactSitting"));
    builder.setAboveSitting(number("AboveSitting"));
    builder.setInBetween(number("InBetween"));
    builder.setBelowStanding(number("BelowStanding"));
    builder.setExactStanding(number("ExactStanding"));
    builder.setAboveStanding(number("AboveStanding"));
    builder.setUnknown(number("Unknown"));
    builder.setSitting(number("Sitting"));
    builder.setStanding(number("Standing"));
    builder.setStandbyRDP(number("StandbyRDP"));
    builder.setStandby(number("Standby"));
    builder.setManualSitting(number("ManualSitting"));
    builder.setManualStanding(number("ManualStanding"));
    builder.setTotalSitting(number("TotalSitting"));
    builder.setTotalStanding(number("TotalStanding"));
    builder.setTotal(number("Total"));
    builder.setSynchronized(number("Synchronized") != 0);
    return row;
}

record::daily::Breaks readBreaks(const QSqlQuery& query)
{
    const auto number = [&query](const char* name) { return query.value(QLatin1String(name)).toUInt(); };
    record::daily::Breaks row;
    record::daily::BreaksBuilder builder(&row);
    builder.setDate(query.value(QStringLiteral("Date")).toDate());
    builder.setBreaks(number("Breaks"));
    builder.setPrompts(number("Prompts"));
    builder.setChangesPrompted(number("ChangesPrompted"));
    builder.setChangesVoluntary(number("ChangesVoluntary"));
    builder.setChangesPostural(number("ChangesPostural"));
    builder.setChangesHardware(number("ChangesHardware"));
    builder.setChangesSoftware(number("ChangesSoftware"));
    builder.setChangesUnknown(number("ChangesUnknown"));
    builder.setChangesNoAutoMove(number("ChangesNoAutoMove"));
    builder.setChangesAutoMove(number("ChangesAutoMove"));
    builder.setChangesShortcut(number("ChangesShortcut"));
    builder.setChangesTotal(number("ChangesTotal"));
    builder.setChangesAvgPerHour(query.value(QStringLiteral("ChangesAvgPerHour")).toDouble());
    // The column holds a real number, which is cut to whole units here; ChangesAvgPerHour above
    // keeps its fraction.
    builder.setChangesAvgTimeBetween(truncated(query.value(QStringLiteral("ChangesAvgTimeBetween")).toDouble()));
    builder.setCalories(number("Calories"));
    builder.setIgnores(number("Ignores"));
    builder.setQuitCount(number("QuitCount"));
    builder.setReminderLevel(number("ReminderLevel"));
    builder.setSynchronized(number("Synchronized") != 0);
    return row;
}

} // namespace

void Database::logError(const QSqlError& error) const
{
    // A blank error text is dropped, so a QSqlError without a message never logs an empty line.
    const QString message = error.text();
    if (!message.trimmed().isEmpty())
        logFailure(message);
}

void Database::logFailure(const QString& message) const
{
    // m_failuresTold, when set, silences every failure. m_knockOn is set only while replaceRows()
    // undoes its savepoint, so those statements' own failures are not added to the one already
    // logged.
    if (m_failuresTold || m_knockOn)
        return;
    // Messages are filtered per path only during open(): the same text for the same file is logged
    // once, until an open of that path succeeds.
    if (m_opening) {
        QSet<QString>& told = toldOpenFailures()[m_path];
        if (told.contains(message))
            return;
        told.insert(message);
    }
    log.error(message);
}

// A failure while walking the rows shows as an error on the query once next() returns false.
bool Database::walkEnded(const QSqlQuery& query) const
{
    if (query.lastError().type() == QSqlError::NoError)
        return true;
    logError(query.lastError());
    return false;
}

Database::Database(const QString& path)
    : m_path(path)
{
}

Database::~Database()
{
    // Closes the shared connection but leaves it registered; withHandle() removes it through
    // releaseConnection().
    close();
}

QString Database::dataFilePath()
{
    // Without a user id there is no data file to name: ".ptad" would be a file of nobody's.
    const QString userId = settings(false).UserId;
    if (userId.isEmpty())
        return QString();
    // The location and the id are joined with nothing between them: location "L/" and id "u7" give
    // "L/u7.ptad", so dataLocation() must end in a separator.
    return QStringLiteral("%1%2.ptad").arg(core::Environment_::instance().dataLocation(), userId);
}

std::shared_ptr<Database> Database::openDataFile(QString* failure)
{
    // An empty path from dataFilePath() fails in open(), which fills openFailure() with the
    // no-user-id sentence.
    auto database = std::make_shared<Database>(dataFilePath());
    if (database->open())
        return database;
    if (failure)
        *failure = database->openFailure();
    return nullptr;
}

void Database::withHandle(const QString& path, const std::function<void(Database&)>& work)
{
    {
        // The handle lives in an inner scope, so it is closed and destroyed before
        // releaseConnection() removes the named connection.
        Database database(path);
        work(database);
        database.close();
    }
    releaseConnection(path);
}

QString Database::connectionName(const QString& path)
{
    const QCoreApplication* application = QCoreApplication::instance();
    // A Qt SQL connection may be used only on the thread that made it. The GUI thread, or a
    // process with no application, uses the bare path, and any other thread adds its QThread
    // address in hex, as in "path#7f3a2c001230".
    if (!application || QThread::currentThread() == application->thread())
        return path;
    return QStringLiteral("%1#%2").arg(path).arg(quintptr(QThread::currentThread()), 0, 16);
}

void Database::releaseConnection(const QString& path)
{
    const QString name = connectionName(path);
    if (QSqlDatabase::contains(name))
        QSqlDatabase::removeDatabase(name);
}

QSqlDatabase Database::connection(bool reopen) const
{
    const QString name = connectionName(m_path);
    // Passing false to database() returns the existing connection without opening it, so the
    // options and name below can still be set before its next open.
    QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                   : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    if (!db.isOpen()) {
        // Any handle's close() closes the shared connection, and the next statement of another
        // reopens it: the wait goes with every open, or the driver's own 5 s would apply.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(m_busyTimeoutMs));
        db.setDatabaseName(m_path);
        // A failed reopen is told by the statement that needed it.
        if (reopen)
            db.open();
    }
    return db;
}

QSqlDatabase Database::sqlConnection() const
{
    return connection();
}

void Database::setBusyTimeout(int milliseconds)
{
    m_busyTimeoutMs = milliseconds;
    QSqlDatabase db = connection(false);
    if (db.isOpen())
        applyBusyTimeout(db);
}

void Database::applyBusyTimeout(QSqlDatabase& db)
{
    // The connection is shared by every handle on the path: each open sets its own handle's wait.
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(m_busyTimeoutMs)))
        logError(query.lastError());
}

void Database::noteFailure(const QSqlError& error)
{
    keepFailure(error);
    // With m_holdExpected set, a busy or locked failure is kept for failure() but not logged;
    // every other failure is both kept and logged.
    if (!m_holdExpected || !isLocked())
        logError(error);
}

void Database::keepFailure(const QSqlError& error)
{
    // Replaces whatever failure was kept before. systemError starts at 0, and the text is the
    // database's own message rather than Qt's.
    m_lastFailure = {sqliteCode(error), 0, error.databaseText()};
    // SQLite keeps the system's error only for a file it could not open, read or write.
    if (m_lastFailure.code == kSqliteIoError || m_lastFailure.code == kSqliteCannotOpen) {
        const QSqlDatabase db = connection(false);
        if (db.isOpen() && db.driver())
            m_lastFailure.systemError = platform::databaseSystemError(db.driver()->handle());
    }
}

bool Database::isLocked() const
{
    return failure() == Failure::Held;
}

Database::Failure Database::failure() const
{
    // Reads the primary code kept by keepFailure(): 5 or 6 is Held, 11 or 26 is Damaged, and any
    // code not listed is Other.
    switch (m_lastFailure.code) {
    case 0:
        return Failure::None;
    case kSqliteBusy:
    case kSqliteLocked:
        return Failure::Held;
    case kSqliteCorrupt:
    case kSqliteNotADatabase:
        return Failure::Damaged;
    case kSqliteFull:
        return Failure::Full;
    case kSqliteIoError:
        return Failure::Disk;
    default:
        return Failure::Other;
    }
}

bool Database::open()
{
    const core::TraceScope scope(log, "open");
    // m_opening is true only while this call runs, so logFailure() filters repeated open messages,
    // and the rollback restores it on every return path.
    const QScopedValueRollback<bool> opening(m_opening, true);
    m_openFailure.clear();
    m_damaged = false;
    // Each open starts with no failure, so a failure() read afterwards describes this attempt
    // only.
    m_lastFailure = {};
    // An empty path means dataFilePath() found no user id, and the file checks below are never
    // reached.
    if (m_path.isEmpty()) {
        logFailure(QStringLiteral("No user id names the data file; no usage is read or recorded."));
        m_openFailure = QCoreApplication::translate("data::Database", "No user id names the data file.");
        return false;
    }
    // SQLite would block on a pipe, and would create the missing target of a dangling link. It
    // writes the file in place: a folder that takes no new file (no journal) fails a later write,
    // which keeps its rows, and the history can still be read.
    const core::FileCheck check(m_path, core::kDataFileLimit, true, core::FileCheck::Writing::InPlace);
    if (check.isUnusable()) {
        logFailure(check.line("data file", "no usage is read or recorded"));
        m_openFailure = check.translatedSentence();
        return false;
    }
    const QFileInfo file(m_path);
    // A 0-byte file is what an interrupted first creation can leave; it holds nothing to keep. Only
    // a plain file is taken for one: whatever else is found here now is left to the open, to refuse.
    if ((check.isMissing() || (file.isFile() && file.size() == 0)) && !create()) {
        m_openFailure = describeOpenFailure(m_creationError);
        return false;
    }

    QSqlDatabase db = connection(false);
    // A connection that another handle on this path and thread already opened is used as it is.
    if (!db.isOpen()) {
        if (!db.open()) {
            logError(db.lastError());
            // Something put in the file's place since the look above is told as that look would.
            const core::FileCheck again(m_path, core::kDataFileLimit, true, core::FileCheck::Writing::InPlace);
            if (again.isUnusable()) {
                logFailure(again.line("data file", "no usage is read or recorded"));
                m_openFailure = again.translatedSentence();
            } else {
                m_openFailure = describeOpenFailure(db.lastError().text());
            }
            return false;
        }
    }
    // Applied even when the connection was already open, so this handle's wait replaces the one an
    // earlier handle set.
    applyBusyTimeout(db);
    // A version that cannot be read says nothing about the schema: no upgrade is tried on it.
    unsigned int current = 0;
    QSqlError versionError;
    if (!readVersion(current, &versionError)) {
        // Only a corrupt file, or one that is not a database, marks the handle damaged; a busy or
        // I/O failure leaves m_damaged false.
        m_damaged = failure() == Failure::Damaged;
        m_openFailure = describeOpenFailure(versionError.text());
        // The shared connection is closed, so the next open of this path goes through every check
        // again.
        db.close();
        return false;
    }
    // If m_version were 4 and the file said 2, upgrade scripts 3 and 4 would run. A file at or
    // above m_version is opened as it is.
    if (current < m_version && !upgrade(current)) {
        m_openFailure = describeOpenFailure(db.lastError().text());
        db.close();
        return false;
    }
    // A fault that comes back after this is said again.
    toldOpenFailures().remove(m_path);
    return true;
}

QString Database::describeOpenFailure(const QString& driverText) const
{
    const QFileInfo file(m_path);
    const QFileInfo folder(file.absolutePath());
    const auto tr = [](const char* text) { return QCoreApplication::translate("data::Database", text); };
    // Checks run from the widest cause to the narrowest, and the driver's text is used only when
    // no file-system check explains the failure. For example, a path under a missing folder gives
    // the folder sentence even though the driver failed too.
    if (!folder.exists())
        return tr("The folder %1 does not exist.").arg(QDir::toNativeSeparators(folder.filePath()));
    if (file.isDir())
        return tr("The path names a folder, not a file.");
    if (file.exists() && (!file.isReadable() || !file.isWritable()))
        return tr("This user may not read and write the file.");
    if (!file.exists() && !folder.isWritable())
        return tr("This user may not create files in the folder %1.").arg(QDir::toNativeSeparators(folder.filePath()));
    const QString text = driverText.trimmed();
    return text.isEmpty() ? tr("The file cannot be read as a data file.") : text;
}

bool Database::create()
{
    const core::TraceScope scope(log, "create");
    const QFileInfo file(m_path);
    // A non-empty file is never overwritten. open() reaches this point only for a file that is
    // missing or is a plain 0-byte file.
    if (file.exists() && file.size() > 0)
        return false;
    log.debug("Creating new data file at %1.", m_path);
    m_creationError.clear();

    // The file is made whole under another name and then renamed, so a kill or power loss while
    // the script runs never leaves a half-made file under the real name. What such a kill left
    // under the other name is made again from nothing.
    const QString temporary = m_path + QLatin1String(kCreationSuffix);
    for (const QString& leftOver : {temporary, temporary + QLatin1String("-journal")}) {
        // A left-over file that cannot be removed is logged, but the creation still goes on.
        if (QFile::exists(leftOver) && !QFile::remove(leftOver))
            logFailure(QStringLiteral("The left-over file %1 could not be removed.").arg(leftOver));
    }
    // The file holds the user's account token: made private before SQLite writes to it (its
    // journals take the same permissions).
    {
        QFile empty(temporary);
        // The empty file must exist before setPermissions(), which cannot change a file that is
        // not there.
        if (empty.open(QIODevice::WriteOnly))
            empty.close();
        empty.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    bool created = false;
    {
        // The connection is named after the temporary path, apart from the data file's own, and it
        // is removed right after this block, once db has gone.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), temporary);
        db.setDatabaseName(temporary);
        // Each step must succeed in turn: open, begin, run the script without trimming, commit.
        // The first failure stops the chain, and its driver text becomes m_creationError.
        created = db.open() && db.transaction() &&
                  runScript(db, QStringLiteral(":/scripts/db-datafile-create.sql"), false) && db.commit();
        if (!created) {
            m_creationError = db.lastError().text();
            logError(db.lastError());
            db.rollback();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(temporary);

    // A 0-byte file under the real name holds nothing; it would only stand in the way.
    if (created && file.exists() && QFileInfo(m_path).size() == 0)
        QFile::remove(m_path);
    // Not QFile::rename: where the rename is refused it copies, and the copy takes the umask's
    // mode instead of the owner-only one.
    if (created && std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(m_path).constData()) != 0) {
        // errno is read straight after the failed rename, before any other call can change it.
        const QString reason = qt_error_string(errno);
        logFailure(
            QStringLiteral("The new data file %1 could not be renamed to %2: %3.").arg(temporary, m_path, reason));
        m_creationError =
            QCoreApplication::translate("data::Database", "The new data file could not be given its name: %1.")
                .arg(reason);
        created = false;
    }
    if (!created)
        QFile::remove(temporary);
    return created;
}

unsigned int Database::selectVersion()
{
    const core::TraceScope scope(log, "selectVersion");
    unsigned int version = 0;
    // A failed read is ignored here and gives 0, the same value SQLite reports for a file that
    // never set its user_version.
    readVersion(version);
    return version;
}

bool Database::readVersion(unsigned int& version, QSqlError* error)
{
    QSqlQuery query(connection());
    const bool ok = execute(query, QStringLiteral("PRAGMA user_version"));
    if (ok)
        version = query.next() ? query.value(0).toUInt() : 0;
    if (ok && walkEnded(query))
        return true;
    // Reached both after a failed statement and after a walk that ended on an error. The kept code
    // lets open() tell a damaged file from a busy one.
    keepFailure(query.lastError());
    if (error)
        *error = query.lastError();
    return false;
}

bool Database::upgrade(unsigned int currentVersion)
{
    const core::TraceScope scope(log, "upgrade");
    log.debug("Upgrading data file %1 to version %2.", m_path, m_version);
    QSqlDatabase db = connection();
    // This is the driver's own begin, not this class's transaction(), which issues BEGIN
    // IMMEDIATE.
    if (!db.transaction()) {
        noteFailure(db.lastError());
        return false;
    }
    // Either every step and the new version number are committed, or the file stays as it was.
    const auto abandon = [&db]() {
        db.rollback();
        db.close();
        return false;
    };
    // One resource per version, from the version after the file's up to m_version, each run with
    // trimming. A missing or unreadable script abandons the whole upgrade.
    for (unsigned int version = currentVersion + 1; version <= m_version; ++version) {
        if (!runScript(db, QStringLiteral(":/scripts/db-datafile-upgrade-%1.sql").arg(version), true))
            return abandon();
    }
    QSqlQuery pragma(db);
    if (!execute(pragma, QStringLiteral("PRAGMA user_version = %1;").arg(m_version)))
        return abandon();
    if (!db.commit()) {
        noteFailure(db.lastError());
        return abandon();
    }
    return true;
}

bool Database::runScript(QSqlDatabase& db, const QString& resource, bool trimmed)
{
    const QString script = core::Resources_::instance().readText(resource);
    if (script.isEmpty()) {
        logFailure(QStringLiteral("The script %1 could not be read.").arg(resource));
        return false;
    }
    // The script is split at every semicolon, so no statement in it may contain a semicolon,
    // whether in a string literal or in a trigger body.
    const QStringList pieces = script.split(QLatin1Char(';'), Qt::KeepEmptyParts);
    for (const QString& piece : pieces) {
        const int length = trimmed ? piece.trimmed().length() : piece.length();
        // Example: with trimming, "\n\n  " counts 0 and is skipped, while "DELETE FROM T" counts
        // 13 and runs.
        if (length <= 10)
            continue;
        QSqlQuery query(db);
        if (!query.exec(piece)) {
            // The first failing statement stops the script; the caller's transaction decides what
            // is undone.
            noteFailure(query.lastError());
            return false;
        }
    }
    return true;
}

bool Database::integrityCheck()
{
    const core::TraceScope scope(log, "integrityCheck");
    // Cleared first, so failure() after this call reflects only the check.
    m_lastFailure = {};
    QSqlQuery query(connection());
    if (!execute(query, QStringLiteral("PRAGMA integrity_check")))
        return false;
    // A check that returns no row is taken as passing.
    if (!query.next())
        return true;
    const QString answer = query.value(0).toString();
    // Only the first row is read. Any answer other than "ok" is a problem SQLite reported, and it
    // is logged as it came.
    if (answer.toUpper() == QLatin1String("OK"))
        return true;
    log.error("User file integrity check fail: %1", answer);
    return false;
}

bool Database::close()
{
    const core::TraceScope scope(log, "close");
    const QString name = connectionName(m_path);
    if (QSqlDatabase::contains(name))
        QSqlDatabase::database(name, false).close();
    return true;
}

bool Database::transaction()
{
    const core::TraceScope scope(log, "transaction");
    // The write lock from the start, within the busy wait: a transaction that reads first and
    // then writes is refused at once, unwaited, when another connection is writing meanwhile.
    QSqlQuery query(connection());
    return execute(query, QStringLiteral("BEGIN IMMEDIATE"));
}

bool Database::commit()
{
    const core::TraceScope scope(log, "commit");
    // As a statement, not through the driver, whose error for it drops SQLite's result code.
    QSqlQuery query(connection());
    return execute(query, QStringLiteral("COMMIT"));
}

bool Database::rollback()
{
    const core::TraceScope scope(log, "rollback");
    // Only ever after a failure, which has been said: where SQLite has already rolled back on its
    // own (a full disk), that there is nothing to roll back says nothing more.
    return connection().rollback();
}

bool Database::execute(QSqlQuery& query, const QString& statement, const Parameters& parameters)
{
    // A handle whose open failed still gets here; say why instead of failing silently.
    if (!query.driver() || !query.driver()->isOpen()) {
        // With the second argument false the connection is not reopened, so its lastError() still
        // holds the failed open. When no connection has that name, the error is blank and the
        // plain not-open line is logged instead.
        const QSqlError openError = QSqlDatabase::database(connectionName(m_path), false).lastError();
        if (openError.text().trimmed().isEmpty())
            logFailure(QStringLiteral("The data file %1 is not open.").arg(m_path));
        else
            logError(openError);
        return false;
    }
    // Forward-only lets the driver hand over rows one by one instead of keeping them for going
    // back, and every caller walks its rows with next() alone.
    query.setForwardOnly(true);
    if (!query.prepare(statement)) {
        noteFailure(query.lastError());
        return false;
    }
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
        query.bindValue(it.key(), it.value());
    if (!query.exec()) {
        noteFailure(query.lastError());
        return false;
    }
    return true;
}

bool Database::insert(const QString& statement, const Parameters& parameters)
{
    const core::TraceScope scope(log, "insert");
    QSqlQuery query(connection());
    // A statement that runs still fails unless exactly one row changed.
    return execute(query, statement, parameters) && query.numRowsAffected() == 1;
}

bool Database::insertComputerUse(const record::ComputerUse& row)
{
    const core::TraceScope scope(log, "insertComputerUse");
    const Statement statement = insertInto(
        "ComputerUse", {{"DateStart", row.DateStart}, {"DateStop", row.DateStop}, {"DeskPosition", row.DeskPosition}});
    return insert(statement.text, statement.parameters);
}

bool Database::insertDeskUse(const record::DeskUse& row)
{
    const core::TraceScope scope(log, "insertDeskUse");
    const Statement statement = insertInto("DeskUse", {{"Timestamp", row.Timestamp},
                                                       {"EventType", row.EventType},
                                                       {"Controller", row.Controller},
                                                       {"Method", row.Method},
                                                       {"Position", row.Position},
                                                       {"PositionHeight", row.PositionHeight}});
    return insert(statement.text, statement.parameters);
}

bool Database::insertSettingChange(const record::SettingChange& row)
{
    const core::TraceScope scope(log, "insertSettingChange");
    // A null or non-convertible QVariant gives a null QString, which text() turns into an empty
    // one for the text columns.
    const Statement statement = insertInto("SettingChanges", {{"Timestamp", row.Timestamp},
                                                              {"Setting", row.Setting},
                                                              {"OldValue", text(row.OldValue.toString())},
                                                              {"NewValue", text(row.NewValue.toString())}});
    return insert(statement.text, statement.parameters);
}

bool Database::insertSynchronizeLog(const record::SynchronizeLog& row)
{
    const core::TraceScope scope(log, "insertSynchronizeLog");
    // Server, token and message go through text() because an unset QString would bind as NULL.
    const Statement statement = insertInto("SynchronizeLog", {{"Timestamp", row.Timestamp},
                                                              {"Server", text(row.Server)},
                                                              {"Token", text(row.Token)},
                                                              {"Status", row.Status},
                                                              {"Message", text(row.Message)}});
    return insert(statement.text, statement.parameters);
}

bool Database::replaceRows(const QString& deleteStatement, const Parameters& deleteParameters,
                           const QString& insertStatement, const Parameters& insertParameters)
{
    // A savepoint works inside and outside a caller's transaction.
    QSqlDatabase db = connection();
    QSqlQuery begin(db);
    if (!execute(begin, QStringLiteral("SAVEPOINT ReplaceRows")))
        return false;
    QSqlQuery remove(db);
    // The new row goes through insert(), so a delete that matched no row is fine, but an insert
    // that changed no row undoes the delete as well.
    if (execute(remove, deleteStatement, deleteParameters) && insert(insertStatement, insertParameters)) {
        QSqlQuery release(db);
        if (execute(release, QStringLiteral("RELEASE ReplaceRows")))
            return true;
    }
    // Where SQLite has rolled the whole transaction back on its own (a full disk, an I/O error),
    // the savepoint is gone and these fail too: the failure that led here is the one kept.
    const StatementFailure kept = m_lastFailure;
    // m_knockOn silences logFailure() for the undo and release below, and the rollback object
    // clears it again when the function returns.
    const QScopedValueRollback<bool> knockOn(m_knockOn, true);
    QSqlQuery undo(db);
    execute(undo, QStringLiteral("ROLLBACK TO ReplaceRows"));
    QSqlQuery release(db);
    execute(release, QStringLiteral("RELEASE ReplaceRows"));
    m_lastFailure = kept;
    return false;
}

bool Database::insertDailyUsage(const record::daily::Usage& row)
{
    const core::TraceScope scope(log, "insertDailyUsage");
    const Statement statement = insertInto("DailyUsage", {{"Date", row.Date},
                                                          {"BelowSitting", row.BelowSitting},
                                                          {"ExactSitting", row.ExactSitting},
                                                          {"AboveSitting", row.AboveSitting},
                                                          {"InBetween", row.InBetween},
                                                          {"BelowStanding", row.BelowStanding},
                                                          {"ExactStanding", row.ExactStanding},
                                                          {"AboveStanding", row.AboveStanding},
                                                          {"Unknown", row.Unknown},
                                                          {"Sitting", row.Sitting},
                                                          {"Standing", row.Standing},
                                                          {"StandbyRDP", row.StandbyRDP},
                                                          {"Standby", row.Standby},
                                                          {"ManualSitting", row.ManualSitting},
                                                          {"ManualStanding", row.ManualStanding},
                                                          {"TotalSitting", row.TotalSitting},
                                                          {"TotalStanding", row.TotalStanding},
                                                          {"Total", row.Total},
                                                          {"Synchronized", row.Synchronized}});
    // One row per day: every row whose Date falls on the same calendar day is deleted first, so
    // writing a day twice replaces its figures instead of adding a second row.
    return replaceRows(QStringLiteral("DELETE FROM DailyUsage WHERE date(`Date`) = :Date"),
                       {{QStringLiteral(":Date"), row.Date}}, statement.text, statement.parameters);
}

bool Database::insertDailyBreaks(const record::daily::Breaks& row)
{
    const core::TraceScope scope(log, "insertDailyBreaks");
    const Statement statement = insertInto("DailyBreaks", {{"Date", row.Date},
                                                           {"Breaks", row.Breaks},
                                                           {"Prompts", row.Prompts},
                                                           {"ChangesPrompted", row.ChangesPrompted},
                                                           {"ChangesVoluntary", row.ChangesVoluntary},
                                                           {"ChangesPostural", row.ChangesPostural},
                                                           {"ChangesHardware", row.ChangesHardware},
                                                           {"ChangesSoftware", row.ChangesSoftware},
                                                           {"ChangesUnknown", row.ChangesUnknown},
                                                           {"ChangesNoAutoMove", row.ChangesNoAutoMove},
                                                           {"ChangesAutoMove", row.ChangesAutoMove},
                                                           {"ChangesShortcut", row.ChangesShortcut},
                                                           {"ChangesTotal", row.ChangesTotal},
                                                           {"ChangesAvgPerHour", row.ChangesAvgPerHour},
                                                           {"ChangesAvgTimeBetween", row.ChangesAvgTimeBetween},
                                                           {"Calories", row.Calories},
                                                           {"Ignores", row.Ignores},
                                                           {"QuitCount", row.QuitCount},
                                                           {"ReminderLevel", row.ReminderLevel},
                                                           {"Synchronized", row.Synchronized}});
    return replaceRows(QStringLiteral("DELETE FROM DailyBreaks WHERE date(`Date`) = :Date"),
                       {{QStringLiteral(":Date"), row.Date}}, statement.text, statement.parameters);
}

bool Database::insertUserInformation(const record::UserInformation& row)
{
    const core::TraceScope scope(log, "insertUserInformation");
    const Statement statement = insertInto(
        "UserInformation",
        {{"Id", text(row.Id)}, {"Name", text(row.Name)}, {"EMail", text(row.EMail)}, {"Token", text(row.Token)}});
    // The table holds one user: every existing row is deleted before the new one is written.
    return replaceRows(QStringLiteral("DELETE FROM UserInformation"), {}, statement.text, statement.parameters);
}

bool Database::resetSynchronized(const QDate& date)
{
    const core::TraceScope scope(log, "resetSynchronized");
    // An invalid date clears the flag on every day; a valid day D clears it only on days after D,
    // leaving D itself and earlier days marked.
    const QString condition = date.isValid() ? QStringLiteral(" WHERE date(`Date`) > :Date") : QString();
    const Parameters parameters = date.isValid() ? Parameters{{QStringLiteral(":Date"), date}} : Parameters();
    bool result = true;
    for (const char* table : {"DailyUsage", "DailyBreaks"}) {
        QSqlQuery query(connection());
        const QString statement =
            QStringLiteral("UPDATE %1 SET Synchronized = 0 %2").arg(QLatin1String(table), condition);
        // Both tables are updated even when the first update fails; the result is false if either
        // one failed.
        result = execute(query, statement, parameters) && result;
    }
    return result;
}

bool Database::markSynchronized(const record::daily::Usage& usage, const record::daily::Breaks& breaks, bool& marked)
{
    const core::TraceScope scope(log, "markSynchronized");
    // marked says whether the day was flagged. The return value only says whether the database
    // answered.
    marked = false;
    QMap<QDate, record::daily::Usage> storedUsage;
    QMap<QDate, record::daily::Breaks> storedBreaks;
    if (!selectDailyFigures(usage.Date, storedUsage, storedBreaks))
        return false;
    // A day sent without breaks goes as sent only while it still has none.
    const bool breaksSame =
        breaks.Date.isValid() ? storedBreaks.contains(usage.Date) && sameFigures(storedBreaks.value(usage.Date), breaks)
                              : !storedBreaks.contains(usage.Date);
    // A day that is missing, or whose stored figures differ from the ones sent, is left unflagged:
    // the call succeeds with marked false.
    if (!storedUsage.contains(usage.Date) || !sameFigures(storedUsage.value(usage.Date), usage) || !breaksSame)
        return true;
    const Parameters parameters{{QStringLiteral(":Date"), usage.Date}};
    // Both tables get the flag for that calendar day; if an update fails, the call returns false
    // and marked stays false.
    for (const char* table : {"DailyUsage", "DailyBreaks"}) {
        QSqlQuery query(connection());
        if (!execute(
                query,
                QStringLiteral("UPDATE %1 SET Synchronized = 1 WHERE date(`Date`) = :Date").arg(QLatin1String(table)),
                parameters))
            return false;
    }
    marked = true;
    return true;
}

namespace {
// Where the file notes up to which raw row the daily figures are made: the highest rowid of each
// raw table that has a day. Made by the first write that needs it, so that the file stays one
// that every version reads as its own.
const QString kFiguresMadeTable = QStringLiteral("DailyFiguresMade");
} // namespace

bool Database::markFiguresMade()
{
    const core::TraceScope scope(log, "markFiguresMade");
    // Creates the table if needed, empties it, then writes one row holding each raw table's
    // highest rowid, or 0 for an empty table. When all three statements succeed, the table holds
    // exactly that one row.
    for (const QString& statement :
         {QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (ComputerUse INTEGER NOT NULL, DeskUse INTEGER NOT NULL)"),
          QStringLiteral("DELETE FROM %1"),
          QStringLiteral("INSERT INTO %1 (ComputerUse, DeskUse) VALUES ((SELECT IFNULL(MAX(rowid), 0) FROM "
                         "ComputerUse), (SELECT IFNULL(MAX(rowid), 0) FROM DeskUse))")}) {
        QSqlQuery query(connection());
        if (!execute(query, statement.arg(kFiguresMadeTable)))
            return false;
    }
    return true;
}

bool Database::selectDaysOfNewRows(QList<QDate>& days)
{
    const core::TraceScope scope(log, "selectDaysOfNewRows");
    QSqlQuery exists(connection());
    if (!execute(exists, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = :Name"),
                 {{QStringLiteral(":Name"), kFiguresMadeTable}}))
        return false;
    // Only markFiguresMade() creates this table, so when it is absent no figures were ever noted
    // and every recorded day counts as new.
    const bool noted = exists.next() && exists.value(0).toInt() > 0;
    if (!walkEnded(exists))
        return false;
    Parameters marks;
    if (noted) {
        // A note above the rows there are (rows removed, the file compacted) is no note.
        QSqlQuery mark(connection());
        if (!execute(mark, QStringLiteral("SELECT ComputerUse, DeskUse FROM %1 WHERE ComputerUse <= (SELECT "
                                          "IFNULL(MAX(rowid), 0) FROM ComputerUse) AND DeskUse <= (SELECT "
                                          "IFNULL(MAX(rowid), 0) FROM DeskUse)")
                               .arg(kFiguresMadeTable)))
            return false;
        // No row here, because there is no note or the note lies above the rows that exist, leaves
        // marks empty, and every recorded day is then read below.
        if (mark.next()) {
            marks.insert(QStringLiteral(":ComputerUse"), mark.value(0));
            marks.insert(QStringLiteral(":DeskUse"), mark.value(1));
        }
        if (!walkEnded(mark))
            return false;
    }
    QSqlQuery query(connection());
    // Example: a note of ComputerUse 500 and DeskUse 80 returns the days of ComputerUse rows after
    // rowid 500 and of DeskUse rows after rowid 80. UNION gives a day that both tables have only
    // once.
    const bool read =
        marks.isEmpty()
            ? execute(query, kRecordedDays + QStringLiteral("SELECT Day FROM Days WHERE Day IS NOT NULL ORDER BY Day"))
            : execute(query,
                      QStringLiteral("SELECT date(DateStart) Day FROM ComputerUse WHERE rowid > :ComputerUse UNION "
                                     "SELECT date(Timestamp) FROM DeskUse WHERE rowid > :DeskUse ORDER BY Day"),
                      marks);
    if (!read)
        return false;
    while (query.next()) {
        const QDate day = query.value(0).toDate();
        // A NULL or malformed date is skipped, not added as an invalid day.
        if (day.isValid())
            days.append(day);
    }
    return walkEnded(query);
}

bool Database::selectDailyFigures(const QDate& date, QMap<QDate, record::daily::Usage>& usage,
                                  QMap<QDate, record::daily::Breaks>& breaks)
{
    const core::TraceScope scope(log, "selectDailyFigures");
    const Parameters parameters{{QStringLiteral(":Date"), date}};
    // Usage is read first, and breaks are not read when that fails. Rows are added to the caller's
    // maps, keyed by date, on top of whatever the maps already hold.
    return readDailyRows(QStringLiteral("SELECT * FROM DailyUsage WHERE date(`Date`) = :Date"), usage, readUsage,
                         parameters) &&
           readDailyRows(QStringLiteral("SELECT * FROM DailyBreaks WHERE date(`Date`) = :Date"), breaks, readBreaks,
                         parameters);
}

bool Database::hasSettingsChanges()
{
    const core::TraceScope scope(log, "hasSettingsChanges");
    QSqlQuery query(connection());
    if (!execute(query, QStringLiteral("SELECT COUNT(*) AS RowCount FROM SettingChanges")))
        return false;
    // Any row in the table counts; a failed statement also gives false.
    return query.next() && query.value(0).toUInt() != 0;
}

bool Database::selectComputerUse(const QDate& date, QVector<record::ComputerUse>& rows)
{
    const core::TraceScope scope(log, "selectComputerUse");
    QSqlQuery query(connection());
    // A range on the column itself, so the DateStart index finds the day.
    if (!execute(query,
                 QStringLiteral("SELECT * FROM ComputerUse WHERE DateStart >= :Date AND DateStart < :NextDate "
                                "ORDER BY DateStart"),
                 {{QStringLiteral(":Date"), date}, {QStringLiteral(":NextDate"), date.addDays(1)}}))
        return false;
    const Columns columns(query);
    const int dateStart = columns("DateStart");
    const int dateStop = columns("DateStop");
    const int deskPosition = columns("DeskPosition");
    // Rows are appended after whatever the vector already holds, in DateStart order.
    while (query.next()) {
        record::ComputerUse row;
        record::ComputerUseBuilder builder(&row);
        builder.setDateStart(query.value(dateStart).toDateTime());
        builder.setDateStop(query.value(dateStop).toDateTime());
        builder.setDeskPosition(query.value(deskPosition).toUInt());
        rows.append(row);
    }
    return walkEnded(query);
}

bool Database::selectComputerUse(QDate& firstDate, unsigned int& numberOfDays)
{
    const core::TraceScope scope(log, "selectComputerUse");
    QSqlQuery query(connection());
    // MIN and COUNT always give one row. With no recorded day, that row has a NULL first date,
    // which makes firstDate invalid, and 0 days.
    if (!execute(query, kRecordedDays + QStringLiteral("SELECT MIN(Day) FirstDate, COUNT(Day) NumberOfDays FROM Days")))
        return false;
    if (query.next()) {
        firstDate = query.value(0).toDate();
        numberOfDays = query.value(1).toUInt();
    }
    return walkEnded(query);
}

bool Database::selectComputerUseDates(QList<QDate>& dates)
{
    const core::TraceScope scope(log, "selectComputerUseDates");
    QSqlQuery query(connection());
    // Today, and the recorded days without their figures.
    if (!execute(query, kRecordedDays + QStringLiteral("SELECT Day Date FROM Days WHERE Day IS NOT NULL AND (Day = "
                                                       "date('now', 'localtime') OR NOT EXISTS (SELECT 1 FROM "
                                                       "DailyUsage WHERE Date = Day)) ORDER BY Day")))
        return false;
    while (query.next())
        dates.append(query.value(0).toDate());
    return walkEnded(query);
}

// A later row with the same date replaces an earlier one in the map, so each calendar date keeps
// the last row the query returned.
template <typename Row>
bool Database::readDailyRows(const QString& statement, QMap<QDate, Row>& rows, Row (*read)(const QSqlQuery&),
                             const Parameters& parameters)
{
    QSqlQuery query(connection());
    if (!execute(query, statement, parameters))
        return false;
    while (query.next()) {
        const Row row = read(query);
        rows.insert(row.Date, row);
    }
    return walkEnded(query);
}

bool Database::selectDailyUsage(unsigned int days, QMap<QDate, record::daily::Usage>& rows)
{
    const core::TraceScope scope(log, "selectDailyUsage");
    // days counts back from today in local time: 7 gives the rows from seven days ago through
    // today, eight calendar days in all.
    return readDailyRows(
        QStringLiteral(
            "SELECT * FROM DailyUsage WHERE date(`Date`) >= date('now', 'localtime', '-%1 day') ORDER BY `Date`")
            .arg(days),
        rows, readUsage);
}

bool Database::selectDailyUsageUnsynchronized(QMap<QDate, record::daily::Usage>& rows)
{
    const core::TraceScope scope(log, "selectDailyUsageUnsynchronized");
    return readDailyRows(QStringLiteral("SELECT * FROM DailyUsage WHERE Synchronized = 0 ORDER BY Date"), rows,
                         readUsage);
}

bool Database::selectDailyBreaks(unsigned int days, QMap<QDate, record::daily::Breaks>& rows)
{
    const core::TraceScope scope(log, "selectDailyBreaks");
    return readDailyRows(
        QStringLiteral(
            "SELECT * FROM DailyBreaks WHERE date(`Date`) >= date('now', 'localtime', '-%1 day') ORDER BY `Date`")
            .arg(days),
        rows, readBreaks);
}

bool Database::selectDailyBreaksUnsynchronized(QMap<QDate, record::daily::Breaks>& rows)
{
    const core::TraceScope scope(log, "selectDailyBreaksUnsynchronized");
    return readDailyRows(QStringLiteral("SELECT * FROM DailyBreaks WHERE Synchronized = 0 ORDER BY Date"), rows,
                         readBreaks);
}

bool Database::selectDeskUse(const QDate& date, QVector<record::DeskUse>& rows)
{
    const core::TraceScope scope(log, "selectDeskUse");
    QSqlQuery query(connection());
    // A range on the column itself, so the Timestamp index finds the day.
    if (!execute(query,
                 QStringLiteral("SELECT * FROM DeskUse WHERE Timestamp >= :Date AND Timestamp < :NextDate "
                                "ORDER BY Timestamp"),
                 {{QStringLiteral(":Date"), date}, {QStringLiteral(":NextDate"), date.addDays(1)}}))
        return false;
    const Columns columns(query);
    const int timestamp = columns("Timestamp");
    const int eventType = columns("EventType");
    const int controller = columns("Controller");
    const int method = columns("Method");
    const int position = columns("Position");
    const int positionHeight = columns("PositionHeight");
    while (query.next()) {
        record::DeskUse row;
        record::DeskUseBuilder builder(&row);
        builder.setTimestamp(query.value(timestamp).toDateTime());
        builder.setEventType(query.value(eventType).toUInt());
        builder.setController(query.value(controller).toUInt());
        builder.setMethod(query.value(method).toUInt());
        builder.setPosition(query.value(position).toUInt());
        builder.setPositionHeight(query.value(positionHeight).toUInt());
        rows.append(row);
    }
    return walkEnded(query);
}

bool Database::selectSettingChanges(const QDate& date, QVector<record::SettingChange>& rows)
{
    const core::TraceScope scope(log, "selectSettingChanges");
    QSqlQuery query(connection());
    if (!execute(query,
                 QStringLiteral("SELECT * FROM SettingChanges WHERE DATE(Timestamp) <= :Date GROUP BY Setting HAVING "
                                "MAX(ROWID) ORDER BY Timestamp"),
                 {{QStringLiteral(":Date"), date}}))
        return false;
    while (query.next()) {
        record::SettingChange row;
        record::SettingChangeBuilder builder(&row);
        builder.setTimestamp(query.value(QStringLiteral("Timestamp")).toDateTime());
        builder.setSetting(query.value(QStringLiteral("Setting")).toUInt());
        // OldValue and NewValue keep the raw QVariant of their column, which insertSettingChange()
        // wrote as text.
        builder.setOldValue(query.value(QStringLiteral("OldValue")));
        builder.setNewValue(query.value(QStringLiteral("NewValue")));
        rows.append(row);
    }
    return walkEnded(query);
}

bool Database::selectUserInformation(record::UserInformation& row)
{
    const core::TraceScope scope(log, "selectUserInformation");
    QSqlQuery query(connection());
    if (!execute(query, QStringLiteral("SELECT * FROM UserInformation")))
        return false;
    // Each row writes over the same record, so the last row wins; with no row, the record stays as
    // the caller passed it.
    while (query.next()) {
        record::UserInformationBuilder builder(&row);
        builder.setId(query.value(QStringLiteral("Id")).toString());
        builder.setName(query.value(QStringLiteral("Name")).toString());
        builder.setEMail(query.value(QStringLiteral("EMail")).toString());
        builder.setToken(query.value(QStringLiteral("Token")).toString());
    }
    return walkEnded(query);
}

} // namespace data
