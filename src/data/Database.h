#pragma once

#include "data/record/ComputerUse.h"
#include "data/record/DeskUse.h"
#include "data/record/SettingChange.h"
#include "data/record/SynchronizeLog.h"
#include "data/record/UserInformation.h"
#include "data/record/daily/Breaks.h"
#include "data/record/daily/Usage.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>

#include <functional>

class QSqlDatabase;
class QSqlError;
class QSqlQuery;

namespace data {

// A short-lived handle on the user's data file: open it for one piece of work, close it after.
// All handles on one path in one thread share one named SQLite connection. Failures are logged and reported
// as false (readers then leave their container as it was); nothing throws.
class Database
{
public:
    // The schema version this program works with.
    static constexpr unsigned int kVersion = 1;
    // A new data file is made under its name with this added, then renamed into place.
    static constexpr const char* kCreationSuffix = ".new";
    // How long a statement waits for another program's lock before it fails. Handles are opened on
    // the GUI thread: no longer than a persist waits, so the window never stalls for seconds.
    static constexpr int kBusyTimeoutMs = 200;

    explicit Database(const QString& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // The data location followed by the user id and ".ptad".
    static QString dataFilePath();
    // A handle on dataFilePath() that has been opened, or null with the reason when it cannot be.
    static std::shared_ptr<Database> openDataFile(QString* failure = nullptr);

    // Runs work with a handle of its own on path, not yet opened, and then removes the calling
    // thread's connection: for work on the data location's executor, whose thread may end or
    // serve the next file.
    static void withHandle(const QString& path, const std::function<void(Database&)>& work);

    const QString& path() const { return m_path; }
    // Removes the calling thread's connection on the path once no handle on it is left, so that a
    // thread that ends leaves none behind.
    static void releaseConnection(const QString& path);
    unsigned int version() const { return m_version; }

    // Applies to the shared connection from the next open() on, and at once when it is open.
    void setBusyTimeout(int milliseconds);
    // For a caller that waits for a held file and says so itself: a statement that fails only
    // because another connection holds the file is not logged.
    void setHoldExpected(bool expected) { m_holdExpected = expected; }
    // For a caller that says every failure of its work itself, once, with its reason (failure(),
    // openFailure()): nothing that fails on this handle is logged here, not even a knock-on.
    void setFailuresTold(bool told) { m_failuresTold = told; }
    bool open();
    // Why the last open() failed, in words for the user; empty after a successful one.
    const QString& openFailure() const { return m_openFailure; }
    // The last open() failed because the file's content is not a sound data file.
    bool isDamaged() const { return m_damaged; }
    // The last open() or integrityCheck() failed because another connection holds the file.
    bool isLocked() const;
    // What the last failed statement ran into.
    enum class Failure
    {
        None,
        Held,    // another connection holds the file
        Damaged, // the file is no sound data file
        Full,    // the disk is full
        Disk,    // the disk reported an error
        Other
    };
    Failure failure() const;
    // The system's error number behind the last failure where SQLite kept one, else 0.
    int failureSystemError() const { return m_lastFailure.systemError; }
    // SQLite's text of the last failure.
    const QString& failureText() const { return m_lastFailure.text; }
    bool create();
    unsigned int selectVersion();
    bool upgrade(unsigned int currentVersion);
    bool integrityCheck();
    bool close();

    // Groups many writes into one commit (one disk sync instead of one per row); it holds the
    // file's write lock until its end.
    bool transaction();
    bool commit();
    bool rollback();

    // The handle's connection, opened, for statements of a caller's own that must run in this
    // handle's transaction (a merge that attaches another file); they are not logged here.
    QSqlDatabase sqlConnection() const;

    bool insert(const QString& statement, const QMap<QString, QVariant>& parameters);
    bool insertComputerUse(const record::ComputerUse& row);
    bool insertDeskUse(const record::DeskUse& row);
    bool insertSettingChange(const record::SettingChange& row);
    bool insertSynchronizeLog(const record::SynchronizeLog& row);
    bool insertDailyUsage(const record::daily::Usage& row);
    bool insertDailyBreaks(const record::daily::Breaks& row);
    bool insertUserInformation(const record::UserInformation& row);
    bool resetSynchronized(const QDate& date);
    // Marks the day of usage as sent, with breaks (a row without a date when none was sent), only
    // where the stored rows still hold the figures that were sent; marked tells whether they did.
    // A day whose figures were made again meanwhile stays unsent.
    bool markSynchronized(const record::daily::Usage& usage, const record::daily::Breaks& breaks, bool& marked);
    // Notes that the daily figures are made from every raw row now in the file.
    bool markFiguresMade();

    bool hasSettingsChanges();
    bool selectComputerUse(const QDate& date, QVector<record::ComputerUse>& rows);
    bool selectComputerUse(QDate& firstDate, unsigned int& numberOfDays);
    bool selectComputerUseDates(QList<QDate>& dates);
    bool selectDailyUsage(unsigned int days, QMap<QDate, record::daily::Usage>& rows);
    bool selectDailyUsageUnsynchronized(QMap<QDate, record::daily::Usage>& rows);
    bool selectDailyBreaks(unsigned int days, QMap<QDate, record::daily::Breaks>& rows);
    bool selectDailyBreaksUnsynchronized(QMap<QDate, record::daily::Breaks>& rows);
    // The stored figures of one day, keyed by their date: none when the day has none.
    bool selectDailyFigures(const QDate& date, QMap<QDate, record::daily::Usage>& usage,
                            QMap<QDate, record::daily::Breaks>& breaks);
    // The days whose figures may be older than their rows: the days of the computer-use and desk-use
    // rows written since markFiguresMade(), or every day with computer use when the file holds no
    // such note (a file made or last written by a version that kept none), in date order.
    bool selectDaysOfNewRows(QList<QDate>& days);
    bool selectDeskUse(const QDate& date, QVector<record::DeskUse>& rows);
    bool selectSettingChanges(const QDate& date, QVector<record::SettingChange>& rows);
    bool selectUserInformation(record::UserInformation& row);

private:
    // The connection's name: the path, with the thread where that is not the GUI thread, since a
    // connection serves only the thread that made it.
    static QString connectionName(const QString& path);
    // The shared connection named by the path, added on first use; reopened when asked and closed.
    QSqlDatabase connection(bool reopen = true) const;
    bool runScript(QSqlDatabase& db, const QString& resource, bool trimmed);
    bool execute(QSqlQuery& query, const QString& statement, const QMap<QString, QVariant>& parameters = {});
    bool readVersion(unsigned int& version, QSqlError* error = nullptr);
    void applyBusyTimeout(QSqlDatabase& db);
    // Logs a failed statement and keeps its result code.
    void noteFailure(const QSqlError& error);
    void logError(const QSqlError& error) const;
    // Logs a failure unless the caller tells it, it is a knock-on, or it is an open's failure of this
    // file that has been said since the file last opened.
    void logFailure(const QString& message) const;
    bool walkEnded(const QSqlQuery& query) const;
    // Keeps the result code, and the system's error behind it.
    void keepFailure(const QSqlError& error);
    QString describeOpenFailure(const QString& driverText) const;
    // Deletes and inserts as one step: a failed insert keeps the rows the delete would have removed.
    bool replaceRows(const QString& deleteStatement, const QMap<QString, QVariant>& deleteParameters,
                     const QString& insertStatement, const QMap<QString, QVariant>& insertParameters);
    // The daily rows the statement selects, keyed by their date.
    template <typename Row>
    bool readDailyRows(const QString& statement, QMap<QDate, Row>& rows, Row (*read)(const QSqlQuery&),
                       const QMap<QString, QVariant>& parameters = {});

    const unsigned int m_version = kVersion;
    const QString m_path;
    int m_busyTimeoutMs = kBusyTimeoutMs;
    QString m_openFailure;
    // Why the last create() failed: the driver's text, or why the new file could not be renamed.
    QString m_creationError;
    bool m_damaged = false;
    bool m_holdExpected = false;
    bool m_failuresTold = false;
    bool m_opening = false;
    bool m_knockOn = false;
    // The last failed statement: SQLite's result code (0 when none failed), the system's error
    // number behind it where SQLite kept one, and SQLite's text.
    struct StatementFailure
    {
        int code = 0;
        int systemError = 0;
        QString text;
    };
    StatementFailure m_lastFailure;
};

} // namespace data
