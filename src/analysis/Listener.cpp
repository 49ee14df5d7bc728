#include "analysis/Listener.h"

#include "analysis/DailyFigures.h"
#include "analysis/event/ComputerUse.h"
#include "analysis/event/DeskUse.h"
#include "analysis/event/SettingChange.h"
#include "analysis/handler/ComputerUse.h"
#include "analysis/handler/DeskUse.h"
#include "analysis/handler/SettingChange.h"
#include "core/Clock.h"
#include "core/Environment.h"
#include "core/Executor.h"
#include "core/FileCheck.h"
#include "core/Log.h"
#include "core/Logger.h"
#include "data/Database.h"
#include "data/SettingsDataStore.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QThreadPool>
#include <QTimer>
#include <QVector>
#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace analysis {

namespace {
const core::Log log("analysis.Listener");

QString heldFile()
{
    return QCoreApplication::translate("analysis::Listener_", "Another program is using the file.");
}

// Why a file that opened could not be written, in words for the user: what SQLite and the
// system said, and only then what a look at the file and its folder shows.
QString writeFailure(const data::Database& database)
{
    using Failure = data::Database::Failure;
    const QString path = database.path();
    const QString folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
    const int error = database.failureSystemError();
    if (database.failure() == Failure::Held)
        return heldFile();
    if (database.failure() == Failure::Damaged)
        return QCoreApplication::translate("analysis::Listener_", "The file is damaged.");
    if (database.failure() == Failure::Full || error == ENOSPC)
        return QCoreApplication::translate("analysis::Listener_", "The disk that holds the folder %1 is full.")
            .arg(folder);
    if (error == EDQUOT)
        return QCoreApplication::translate("analysis::Listener_",
                                           "This user's disk quota on the disk that holds the folder %1 is used up.")
            .arg(folder);
    // The file itself, or its folder, in which SQLite makes its journal: a right this user lacks,
    // or a disk mounted read-only.
    const core::FileCheck check(path, core::kDataFileLimit, true);
    if (check.isUnusable())
        return check.translatedSentence();
    if (database.failure() == Failure::Disk && error != 0)
        return QCoreApplication::translate("analysis::Listener_",
                                           "The disk reported an error while the file was written: %1.")
            .arg(qt_error_string(error));
    if (database.failure() == Failure::Disk)
        return QCoreApplication::translate("analysis::Listener_",
                                           "The disk reported an error while the file was written.");
    const QString text = database.failureText().trimmed();
    return text.isEmpty()
               ? QCoreApplication::translate("analysis::Listener_", "The file could not be written.")
               : QCoreApplication::translate("analysis::Listener_", "The file could not be written: %1.").arg(text);
}

// Whether the log file took the line: it lies in the same folder as the data file, so what
// keeps the data from being written often keeps the log from it too.
bool logTook()
{
    return log.accepts(core::LogLevel::Error) && core::Logger_::instance().flush();
}

// To the log, or to standard error where the log could not take it.
void reportFailure(const QString& message)
{
    log.error(message);
    if (!logTook()) {
        std::fputs(QStringLiteral("postura: %1\n").arg(message).toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
    }
}

template <typename Handler>
std::shared_ptr<Handler> handlerOf(const std::map<int, std::shared_ptr<handler::Base>>& handlers, event::Type type)
{
    const auto found = handlers.find(static_cast<int>(type));
    return found == handlers.end() ? nullptr : std::dynamic_pointer_cast<Handler>(found->second);
}

// Appends the rows a handler of the type has collected; none without such a handler.
template <typename Handler, typename Row>
void takeRowsOf(const std::map<int, std::shared_ptr<handler::Base>>& handlers, event::Type type, QVector<Row>& rows)
{
    if (const std::shared_ptr<Handler> handler = handlerOf<Handler>(handlers, type))
        handler->takeUsageData(rows);
}

// What a persist writes, taken on the GUI thread, and what it did.
struct PersistInput
{
    QString path;
    int busyTimeoutMs = 0;
    QString userId;
    QString userHash;
    QVector<data::record::ComputerUse> computerUse;
    QVector<data::record::DeskUse> deskUse;
    QVector<data::record::SettingChange> settingChanges;
};

using detail::PersistResult;

bool persistUserInformation(data::Database& database, const PersistInput& input)
{
    log.debug("Persisting user information.");
    data::record::UserInformation user;
    // Without the stored record the name and token would be written over.
    if (!database.selectUserInformation(user))
        return false;
    data::record::UserInformationBuilder builder(&user);
    builder.setId(input.userId);
    if (user.Name.isEmpty())
        builder.setName(input.userHash);
    return database.insertUserInformation(user);
}

// Inserts the unwritten rows, stopping at the first failure.
bool persistRows(data::Database& database, const PersistInput& input)
{
    log.debug("Persisting computer use usageData.");
    for (const data::record::ComputerUse& row : input.computerUse) {
        if (!database.insertComputerUse(row))
            return false;
    }

    log.debug("Persisting desk use usageData.");
    for (const data::record::DeskUse& row : input.deskUse) {
        if (!database.insertDeskUse(row))
            return false;
    }

    log.debug("Persisting setting change usageData.");
    for (const data::record::SettingChange& row : input.settingChanges) {
        if (!database.insertSettingChange(row))
            return false;
    }
    return true;
}

PersistResult persistNow(const PersistInput& input)
{
    PersistResult result;
    data::Database database(input.path);
    database.setBusyTimeout(input.busyTimeoutMs);
    // A failed persist says its fault itself, once, with what it keeps: the knock-ons of the
    // fault (a savepoint, a rollback) and its return at the next persist say nothing new.
    database.setFailuresTold(true);
    if (!database.open()) {
        // A file held while it is opened is said as a held file is at a write.
        result.held = database.isLocked();
        result.reason = result.held ? heldFile() : database.openFailure();
        return result;
    }
    // The rows and the figures they change are committed together, or neither is.
    QList<QDate> dates;
    bool ok = database.transaction();
    if (ok) {
        ok = persistUserInformation(database, input) && persistRows(database, input) &&
             database.selectComputerUseDates(dates);
        log.debug("Persisting daily usage usageData.");
        ok = ok && remakeDailyFigures(database, dates) && database.commit();
        if (!ok)
            database.rollback();
    }
    result.ok = ok;
    if (!ok) {
        result.reason = writeFailure(database);
        result.held = database.isLocked();
    }
    database.close();
    return result;
}
} // namespace

Listener_& Listener_::instance()
{
    static Listener_ listener;
    return listener;
}

Listener_::Listener_(const QString& dataFilePath)
    : m_persistTimer(new QTimer(this))
    , m_heldTimer(new QTimer(this))
    , m_jobWatcher(new QFutureWatcher<detail::PersistResult>(this))
    , m_dataFilePath(dataFilePath)
{
    m_persistTimer->setObjectName(QStringLiteral("persistTimer"));
    connect(m_persistTimer, SIGNAL(timeout()), this, SLOT(onPersistTimerTimeout()));
    m_heldTimer->setSingleShot(true);
    m_heldTimer->setInterval(kHeldPersistMs);
    connect(m_heldTimer, &QTimer::timeout, this, &Listener_::onPersistHeld);
    connect(m_jobWatcher, &QFutureWatcherBase::finished, this, &Listener_::onPersistJobFinished);
}

Listener_::~Listener_()
{
    // A persist that still waits for its folder is left to end on its own.
    if (isPersisting())
        log.error("A persist of the usage data to %1 has not ended; what it writes is lost.", dataFilePath());
}

void Listener_::setHandler(int type, std::shared_ptr<handler::Base> handler)
{
    m_handlers[type] = std::move(handler);
}

std::shared_ptr<handler::Base> Listener_::handler(int type) const
{
    const auto found = m_handlers.find(type);
    return found == m_handlers.end() ? nullptr : found->second;
}

void Listener_::setPersistInterval(int seconds)
{
    m_persistTimer->stop();
    m_persistTimer->start(std::clamp(seconds, kMinimumPersistSeconds, kMaximumPersistSeconds) * 1000);
}

void Listener_::setPersistIntervalMs(int milliseconds)
{
    m_persistTimer->stop();
    m_persistTimer->start(milliseconds);
}

int Listener_::persistInterval() const
{
    return m_persistTimer->interval() / 1000;
}

void Listener_::computerUse(int deskPosition)
{
    onEvent(std::make_shared<event::ComputerUse>(deskPosition));
}

void Listener_::deskUse(int eventType, int controller, int method, int position, int positionHeight)
{
    onEvent(std::make_shared<event::DeskUse>(eventType, controller, method, position, positionHeight));
}

void Listener_::settingChanged(int setting, const QString& oldValue, const QString& newValue)
{
    onEvent(std::make_shared<event::SettingChange>(setting, QVariant(oldValue), QVariant(newValue)));
}

void Listener_::settingChanged(int setting, int oldValue, int newValue)
{
    onEvent(std::make_shared<event::SettingChange>(setting, QVariant(oldValue), QVariant(newValue)));
}

void Listener_::onEvent(const EventPtr& event)
{
    if (!event)
        return;
    m_recording = true;
    if (const std::shared_ptr<handler::Base> handler = this->handler(event->type()))
        handler->handle(event);
}

void Listener_::onPersistTimerTimeout()
{
    // Nothing has been recorded yet: a start refused at its checks (its box waits meanwhile)
    // writes nothing to the data file, nor says it could not.
    if (!m_recording)
        return;
    log.debug("Automatically persisting analysis usageData.");
    persist();
}

void Listener_::onRowsCollected(const QList<QDate>&)
{
    // The persist finds the days of the rows that came in itself, from the file.
    persist();
}

void Listener_::healDailyFigures()
{
    const QString path = dataFilePath();
    core::runThenCallback(
        core::Location::Data,
        [path]() {
            bool ok = false;
            {
                data::Database database(path);
                database.setFailuresTold(true);
                ok = database.open() && database.transaction();
                if (ok) {
                    ok = remakeDailyFigures(database, {}) && database.commit();
                    if (!ok)
                        database.rollback();
                }
                database.close();
            }
            data::Database::releaseConnection(path);
            return ok;
        },
        this,
        [path](bool ok) {
            // What keeps the file from being written is said by the persist that meets it, with
            // what it keeps.
            if (!ok)
                log.debug("The daily figures in %1 could not be checked against their rows; the next persist "
                          "makes them again.",
                          path);
        });
}

QString Listener_::dataFilePath() const
{
    return m_dataFilePath.isEmpty() ? data::Database::dataFilePath() : m_dataFilePath;
}

std::shared_ptr<data::Database> Listener_::openDataFile(int busyTimeoutMs, QString* failure) const
{
    auto database = std::make_shared<data::Database>(dataFilePath());
    database->setBusyTimeout(busyTimeoutMs);
    // A failed persist says its fault itself, once, with what it keeps: the knock-ons of the
    // fault (a savepoint, a rollback) and its return at the next persist say nothing new.
    database->setFailuresTold(true);
    if (!database->open()) {
        // A file held while it is opened is said as a held file is at a write.
        if (failure)
            *failure = database->isLocked() ? heldFile() : database->openFailure();
        return nullptr;
    }
    return database;
}

void Listener_::persist()
{
    runPersist(kPersistBusyTimeoutMs, false);
}

void Listener_::persistAtQuit()
{
    runPersist(kQuitPersistBusyTimeoutMs, true);
}

void Listener_::runPersist(int busyTimeoutMs, bool last)
{
    if (isPersisting() && !last) {
        log.debug("A persist is running already; the new rows wait for the next one.");
        return;
    }
    log.trace("Entering persist.");
    const QString path = dataFilePath();
    const QString notAnswering =
        QStringLiteral("the folder of the file did not answer within %1 s").arg(kQuitPersistWaitMs / 1000);
    // The persist still running and the last one share the quit's one bound.
    const QDeadlineTimer deadline(kQuitPersistWaitMs);
    const auto remainingMs = [&deadline]() { return int(qMax<qint64>(0, deadline.remainingTime())); };
    if (isPersisting() && !finishJob(remainingMs())) {
        takeRows();
        persistFailed(path, notAnswering, true, false);
        log.trace("Leaving persist.");
        return;
    }
    takeRows();
    PersistInput input;
    input.path = path;
    input.busyTimeoutMs = busyTimeoutMs;
    input.userId = data::settings().UserId;
    input.userHash = core::Environment_::instance().userHash();
    input.computerUse = m_unwritten.computerUse;
    input.deskUse = m_unwritten.deskUse;
    input.settingChanges = m_unwritten.settingChanges;
    m_jobPath = path;
    m_jobLast = last;
    m_job = core::run(core::Location::Data, [input = std::move(input)]() {
        const detail::PersistResult result = persistNow(input);
        data::Database::releaseConnection(input.path);
        return result;
    });
    m_persisting = true;
    m_jobWatcher->setFuture(m_job);
    m_heldTimer->start();
    if (last && !finishJob(remainingMs()))
        persistFailed(path, notAnswering, true, false);
    log.trace("Leaving persist.");
}

bool Listener_::isPersisting() const
{
    return m_persisting;
}

bool Listener_::finishJob(int waitMs)
{
    // The quit: what else waits for the data location is waited for within the same bound; the
    // other locations are the quit's own last wait.
    core::executor(core::Location::Data).waitForDone(waitMs);
    if (!m_job.isFinished())
        return false;
    onPersistJobFinished();
    return true;
}

void Listener_::onPersistHeld()
{
    // A persist takes a fraction of a second; one that has not ended by now waits for a folder that
    // does not answer. Said once, at once: the user may want to save elsewhere meanwhile.
    if (!isPersisting() || m_userTold)
        return;
    log.error("The folder of the data file %1 does not answer; the usage data waits in memory.", m_jobPath);
    m_failing = true;
    m_failingSince = core::Clock::currentDateTime();
    m_userTold = true;
    emit usageNotSaved(
        QCoreApplication::translate("analysis::Listener_", "The folder of the data file does not answer."));
}

void Listener_::onPersistJobFinished()
{
    // Taken already by the quit's wait, before its watcher said so.
    if (!m_persisting || !m_job.isFinished())
        return;
    m_persisting = false;
    const detail::PersistResult result = m_job.result();
    m_heldTimer->stop();
    if (result.ok) {
        // Nothing takes rows while a persist runs: what is unwritten is what it was given.
        m_unwritten.computerUse.clear();
        m_unwritten.deskUse.clear();
        m_unwritten.settingChanges.clear();
    }
    if (result.ok && m_failing) {
        log.debug("The usage data kept after a failed persist has been written.");
        m_failing = false;
        m_userTold = false;
    } else if (!result.ok) {
        persistFailed(m_jobPath, result.reason, m_jobLast, result.held);
    }
}

void Listener_::persistFailed(const QString& path, const QString& reason, bool last, bool held)
{
    const qsizetype rows =
        m_unwritten.computerUse.size() + m_unwritten.deskUse.size() + m_unwritten.settingChanges.size();
    const QString failure = QStringLiteral("The usage data could not be written to %1 (%2); ").arg(path, reason);
    if (last) {
        // No later persist comes: whatever an earlier failure promised, these rows are gone.
        reportFailure(failure + QStringLiteral("%1 rows are lost.").arg(rows));
        return;
    }
    const QDateTime now = core::Clock::currentDateTime();
    if (m_failing) {
        log.debug("Persisting to %1 failed again; %2 rows are kept.", path, rows);
        // One failed timer run could be a passing lock; a whole interval of them is worth a word.
        if (!m_userTold && m_failingSince.msecsTo(now) >= m_persistTimer->interval()) {
            m_userTold = true;
            emit usageNotSaved(reason);
        }
        return;
    }
    m_failing = true;
    m_failingSince = now;
    reportFailure(failure + QStringLiteral("%1 rows are kept and written at the next persist.").arg(rows));
    // Anything but another program's lock (a file made read-only, a full disk) stays until
    // somebody acts: the user is told at once.
    if (!held) {
        m_userTold = true;
        emit usageNotSaved(reason);
    }
}

void Listener_::takeRows()
{
    takeRowsOf<handler::ComputerUse>(m_handlers, event::Type::ComputerUse, m_unwritten.computerUse);
    takeRowsOf<handler::DeskUse>(m_handlers, event::Type::DeskUse, m_unwritten.deskUse);
    takeRowsOf<handler::SettingChange>(m_handlers, event::Type::SettingChange, m_unwritten.settingChanges);
}

bool Listener_::hasSettingsChanges() const
{
    log.trace("Entering hasSettingsChanges.");
    const std::shared_ptr<data::Database> database = openDataFile();
    const bool result = database && database->hasSettingsChanges();
    if (database)
        database->close();
    log.trace("Leaving hasSettingsChanges.");
    return result;
}

} // namespace analysis
