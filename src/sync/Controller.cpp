/*
 * Runs synchronisation passes on a single-shot timer. Each pass copies the configuration, presets
 * and surveys files from their remote folders when the remote one is newer. Then, every sixth pass
 * or when a push asks for it, the pass starts a push of the data file to the collection folder.
 * With a location set, the three copies run on that executor and the pass goes on in the callback;
 * without one they run at once. The push is a chain of asynchronous steps (fetch, merge, put the
 * snapshot), each started from the previous step's callback and each dropped once m_pushing is
 * cleared.
 */
#include "sync/Controller.h"

#include "core/Environment.h"
#include "core/Executor.h"
#include "core/FileCheck.h"
#include "core/Log.h"
#include "core/TraceScope.h"
#include "data/ConfigurationDataStore.h"
#include "data/Database.h"
#include "data/SettingsDataStore.h"
#include "data/UserId.h"
#include "sync/FileCopy.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace sync {

namespace {
const core::Log log("sync.Controller");

// The four log messages of one remote file, so that one synchronizeFile serves all three files.
struct Texts
{
    const char* changeDetected;
    const char* copied;
    const char* copyFailed;
    const char* remoteMissing;
};

constexpr Texts kConfigurationTexts = {
    "Remote configuration file change detected.", "Remote configuration file synchronized.",
    "Remote configuration file synchronize failed.", "Remote configuration file not found."};
constexpr Texts kPresetsTexts = {"Remote presets file change detected.", "Remote presets file synchronized.",
                                 "Remote presets file synchronize failed.", "Remote presets file not found."};
constexpr Texts kSurveysTexts = {"Remote surveys file change detected.", "Remote surveys file synchronized.",
                                 "Remote surveys file synchronize failed.", "Remote surveys file not found."};

// Returns true only when the local file was replaced. No remote location, a missing or unusable
// remote file, a local file that is not older, or a failed replace all give false; only the
// missing, unusable and failed cases are logged as errors.
bool synchronizeFile(bool hasRemote, const QString& remotePath, const QString& localPath, file::Kind kind,
                     const Texts& texts)
{
    if (!hasRemote)
        return false;
    // Only a look: the copy opens the file again, and checks what it opened.
    const core::FileCheck remote(remotePath, file::kMaximumSize);
    if (remote.isMissing()) {
        log.error(texts.remoteMissing);
        return false;
    }
    if (remote.isUnusable()) {
        log.error(texts.copyFailed);
        log.error("%1: %2", remotePath, remote.reason());
        return false;
    }
    // A missing local file has no time and counts as older.
    const QFileInfo local(localPath);
    // Only a strictly older local file is replaced: local and remote both at 10:05 are left alone,
    // while local 10:00 and remote 10:05 give a copy.
    if (local.exists() && !(local.lastModified() < QFileInfo(remotePath).lastModified()))
        return false;
    log.debug(texts.changeDetected);
    QString error;
    if (file::replace(remotePath, localPath, kind, error)) {
        log.debug(texts.copied);
        return true;
    }
    log.error(texts.copyFailed);
    log.error(error);
    return false;
}
} // namespace

// A function-local static, made on the first call and destroyed at program exit, when the
// destructor runs the quit handling once more.
Controller_& Controller_::instance()
{
    static Controller_ controller;
    return controller;
}

Controller_::Controller_(QObject* parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
{
    // Single-shot: the timer does not repeat on its own, and each pass schedules the next one in
    // endPass.
    m_timer->setSingleShot(true);
    connect(m_timer, SIGNAL(timeout()), this, SLOT(onTimerTimeout()));
    // QList<QDate> is registered so that rowsCollected can carry its days over queued connections.
    qRegisterMetaType<QList<QDate>>("QList<QDate>");
}

Controller_::~Controller_()
{
    // After aboutToQuit has already run, this finds m_pushing cleared and only sets the quit flag
    // again.
    onAboutToQuit();
}

void Controller_::onAboutToQuit()
{
    // At the quit, while the log is still written; a controller that ends later says it then.
    m_quitting->store(true);
    // Only a push on its way has anything to report.
    if (!m_pushing)
        return;
    // With m_pushing cleared, the callbacks still to come from startPush and mergeCollected return
    // without acting, and endPush does nothing.
    m_pushing = false;
    // A push that waits for a share that does not answer holds up no quit: it is left to end on
    // its own, and its answer goes nowhere.
    log.error("The push of the data file to the collection folder %1 has not ended; the collection folder keeps "
              "what it held, and the data file keeps every row.",
              m_pushLocation);
}

void Controller_::setFiguresRemaker(std::function<bool(data::Database&, const QList<QDate>&)> remaker)
{
    // Each mergeCollected takes its own copy, so a remaker set later applies from the next merge
    // on.
    m_figuresRemaker = std::move(remaker);
}

void Controller_::initialize()
{
    bool set = false;
    // The variable overrides the configured interval: "500" gives a pass every 500 ms. An unset,
    // unreadable, zero or negative value leaves 0, and the configured minutes apply.
    const int testMs = qEnvironmentVariableIntValue("POSTURA_TEST_FOLDER_SYNC_MS", &set);
    m_testIntervalMs = set && testMs > 0 ? testMs : 0;
    // UniqueConnection keeps a second initialize from connecting the quit handler twice; without
    // an application object only the destructor runs it.
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &Controller_::onAboutToQuit,
                Qt::UniqueConnection);
    const core::Environment_& environment = core::Environment_::instance();
    // When none of the four locations is set, no pass runs here and the timer is not started, so
    // nothing is scheduled.
    if (environment.hasRemoteConfigurationLocation() || environment.hasRemotePresetsLocation() ||
        environment.hasRemoteSurveysLocation() || !data::configuration().RemoteDataLocation.isEmpty())
        // At once: the start goes on to read the copies.
        runPass(false);
}

void Controller_::onTimerTimeout()
{
    const core::TraceScope trace(log, "onTimerTimeout");
    // The copies leave the calling thread only when setLocation gave an executor.
    runPass(m_location.has_value());
}

void Controller_::runPass(bool offThread)
{
    // A pass started from initialize or by a direct call stops a tick already scheduled; endPass
    // schedules the next.
    m_timer->stop();
    const auto copy = []() {
        // Each call stands to the left of ||, so every file is synchronised even after an earlier
        // one changed something.
        bool copied = synchronizeConfigurationFile();
        copied = synchronizePresetsFile() || copied;
        return synchronizeSurveysFile() || copied;
    };
    if (!offThread) {
        finishPass(copy(), false);
        return;
    }
    // A share that does not answer holds the executor: the pass already on its way ends it.
    if (m_copying)
        return;
    m_copying = true;
    // The callback, given this as its context, continues the pass with what the copies returned.
    core::runThenCallback(*m_location, copy, this, [this](bool copied) { finishPass(copied, true); });
}

void Controller_::finishPass(bool changed, bool offThread)
{
    // synchronizeDataFile returns false on each path and is called first, so || never skips it; a
    // push reports on its own through endPush.
    changed = synchronizeDataFile() || changed;
    // During the baseline period every pass lets the controller check whether it has ended.
    if (!changed)
        changed = data::settings(true).ReminderLevel == 0;
    if (!offThread) {
        endPass(changed);
        return;
    }
    // Read again on the executor after the copies: its answer comes before this one, so those who
    // hear of the pass find what it brought.
    data::configuration(true);
    // An empty task queued after the reload: endPass runs only once the executor has worked
    // through both.
    core::runThenCallback(
        *m_location, []() {}, this, [this, changed]() { endPass(changed); });
}

void Controller_::endPass(bool changed)
{
    // Clearing m_copying here lets the next off-thread pass start.
    m_copying = false;
    if (changed) {
        log.debug("Synchronize completed.");
        emit synchronized();
    }
    // SynchronizeInterval is in minutes: 5 gives 5 × 60000 = 300000 ms, and a test interval above
    // 0 replaces it.
    const int interval = int(data::configuration().SynchronizeInterval) * 60000;
    m_timer->start(m_testIntervalMs > 0 ? m_testIntervalMs : interval);
}

// The kind picks the check that replace applies to the remote content before writing: INI for the
// configuration, XML for presets and surveys.
bool Controller_::synchronizeConfigurationFile()
{
    const core::Environment_& environment = core::Environment_::instance();
    return synchronizeFile(environment.hasRemoteConfigurationLocation(), environment.remoteConfigurationFilePath(),
                           environment.configurationFilePath(), file::Kind::Ini, kConfigurationTexts);
}

bool Controller_::synchronizePresetsFile()
{
    const core::Environment_& environment = core::Environment_::instance();
    return synchronizeFile(environment.hasRemotePresetsLocation(), environment.remotePresetsFilePath(),
                           environment.presetsFilePath(), file::Kind::Xml, kPresetsTexts);
}

bool Controller_::synchronizeSurveysFile()
{
    const core::Environment_& environment = core::Environment_::instance();
    return synchronizeFile(environment.hasRemoteSurveysLocation(), environment.remoteSurveysFilePath(),
                           environment.surveysFilePath(), file::Kind::Xml, kSurveysTexts);
}

bool Controller_::synchronizeDataFile()
{
    const QString remoteLocation = data::configuration().RemoteDataLocation;
    if (remoteLocation.isEmpty())
        return false;
    // A push that took in rows goes out again at the next pass, once their days' figures are made.
    const bool pushTaken = m_pushAtNextPass;
    // With kPassesPerDataCopy at 6, passes one to five raise m_passCount from 0 to 5, and the
    // sixth, finding 5, pushes. A push waiting from the last merge goes at once.
    if (!pushTaken && m_passCount < kPassesPerDataCopy - 1) {
        ++m_passCount;
        return false;
    }
    // The count starts again even when this pass then pushes nothing, because a push is still
    // running or the user id is not valid.
    m_passCount = 0;
    m_pushAtNextPass = false;
    if (m_pushing) {
        log.debug("The last push of the data file has not ended; this pass pushes nothing.");
        return false;
    }
    const QString userId = data::settings().UserId;
    // The user id names the collected file, <id>.ptad, in the collection folder.
    if (!data::isUserId(userId)) {
        log.error("Local data file synchronize to remote location failed.");
        log.error("The user id is not valid and names no file.");
        return false;
    }
    // What the push changed is said when it ends.
    startPush(remoteLocation, userId, pushTaken);
    return false;
}

void Controller_::startPush(const QString& remoteLocation, const QString& userId, bool pushTaken)
{
    // m_pushing stays set until endPush, or until the merge leaves the file for the next pass; the
    // quit clears it too.
    m_pushing = true;
    m_pushLocation = remoteLocation;
    // Carries the target along so that an error names the file it concerns.
    struct Fetched
    {
        QString target;
        file::Fetched fetched;
    };
    // The path is read here, on the calling thread, and handed into the task by value.
    const QString dataFile = data::Database::dataFilePath();
    core::runThenCallback(
        core::Location::Collection,
        [dataFile, remoteLocation, userId]() {
            Fetched answer;
            const QString folder = core::Environment_::instance().resolveNetworkPath(remoteLocation);
            // An unresolved share is not touched at all; the error names the file by the location
            // as configured.
            if (folder.isEmpty()) {
                // Folder and id are joined with nothing between them: folder "X/" and id "u1" give
                // "X/u1.ptad".
                answer.target = QStringLiteral("%1%2.ptad").arg(remoteLocation, userId);
                answer.fetched.error =
                    QStringLiteral("%1: not found; the share is not mounted on this computer.").arg(answer.target);
                return answer;
            }
            answer.target = QStringLiteral("%1%2.ptad").arg(folder, userId);
            answer.fetched = file::fetchCollected(dataFile, answer.target);
            return answer;
        },
        this,
        [this, pushTaken](const Fetched& answer) {
            // After the quit, the push ends where it is.
            if (!m_pushing)
                return;
            // No error and no copy, which a missing or empty collected file gives, still goes on
            // to the merge, which then only makes the snapshot.
            if (!answer.fetched.error.isEmpty())
                endPush(QStringLiteral("%1: %2").arg(answer.target, answer.fetched.error), answer.fetched.refusal);
            else
                mergeCollected(answer.target, answer.fetched.copy, pushTaken);
        });
}

void Controller_::mergeCollected(const QString& target, const QString& copy, bool pushTaken)
{
    const QString dataFile = data::Database::dataFilePath();
    // The remaker and the quit flag are copied into the task; the shared pointer keeps the flag
    // alive for as long as the task runs, whatever becomes of the controller.
    const FiguresRemaker remaker = m_figuresRemaker;
    const std::shared_ptr<std::atomic<bool>> quitting = m_quitting;
    core::runThenCallback(
        core::Location::Data,
        [dataFile, target, copy, remaker, pushTaken, quitting]() {
            return file::mergeCollected(dataFile, target, copy, remaker, pushTaken, quitting.get());
        },
        this,
        [this, target](const file::Merged& merged) {
            if (!m_pushing)
                return;
            if (!merged.error.isEmpty()) {
                endPush(QStringLiteral("%1: %2").arg(target, merged.error), merged.refusal);
                return;
            }
            const Collected& collected = merged.collected;
            // Rows the file holds that this program cannot have written are skipped and counted;
            // the push goes on with the rest.
            if (collected.refusedRows > 0)
                log.error("%1 rows of the collected file %2 are left out, as this program cannot have written them; "
                          "the first: %3",
                          collected.refusedRows, target, collected.firstRefused);
            if (collected.rows > 0) {
                log.debug("%1 rows that another computer put in %2 were taken into the data file.", collected.rows,
                          target);
                // With a remaker the merge has already made the figures again. Without one,
                // listeners are asked, with the days sorted into date order as the signal
                // promises.
                if (!m_figuresRemaker) {
                    QList<QDate> days = collected.days.values();
                    std::sort(days.begin(), days.end());
                    emit rowsCollected(days);
                }
            }
            // The days that received rows have their figures made again before the file goes out.
            if (merged.snapshot.isEmpty()) {
                // Rows were taken in but their figures are not yet made. The push ends here
                // without endPush and without synchronized(), and the next pass pushes regardless
                // of the count.
                m_pushAtNextPass = true;
                m_pushing = false;
                return;
            }
            putSnapshot(target, merged.snapshot);
        });
}

// The last step, on the collection folder's executor: an empty error string stands for success,
// which endPush turns into synchronized().
void Controller_::putSnapshot(const QString& target, const QString& snapshot)
{
    const QString dataFile = data::Database::dataFilePath();
    core::runThenCallback(
        core::Location::Collection,
        [dataFile, target, snapshot]() {
            QString error;
            if (!file::putSnapshot(dataFile, target, snapshot, error))
                return QStringLiteral("%1: %2").arg(target, error);
            return QString();
        },
        this, [this](const QString& error) { endPush(error); });
}

void Controller_::endPush(const QString& error, Refusal refusal)
{
    // Runs once per push: a second call, or one after the quit, finds m_pushing cleared.
    if (!m_pushing)
        return;
    m_pushing = false;
    if (error.isEmpty()) {
        // Success clears the refusal already told, so the next refusal reaches the user again.
        m_toldRefusal = Refusal::None;
        log.debug("Local data file synchronized to remote location.");
        emit synchronized();
        return;
    }
    // A refused file stays refused until someone moves it: said once, not at every pass.
    if (refusal != Refusal::None && refusal == m_toldRefusal) {
        log.debug("Local data file synchronize to remote location failed.");
        log.debug(error);
        return;
    }
    log.error("Local data file synchronize to remote location failed.");
    log.error(error);
    // A plain failure, with no refusal, reaches only the log.
    if (refusal == Refusal::None)
        return;
    m_toldRefusal = refusal;
    emit collectedFileRefused(refusalMessage(refusal));
}

QString Controller_::refusalMessage(Refusal refusal) const
{
    // Names the file by the collection folder as configured, not by its resolved mount.
    const QString file = QStringLiteral("%1%2.ptad").arg(m_pushLocation, data::settings().UserId);
    if (refusal == Refusal::OtherAccount)
        return tr("The file %1 in the collection folder holds the usage of another account. It is kept as it is, "
                  "and this computer's usage is not put there until the file is moved away: ask whoever looks "
                  "after the collection folder to move it.")
            .arg(file);
    // Any refusal other than OtherAccount gets this wording.
    return tr("The file %1 in the collection folder cannot be read as a data file of this version. It is kept as it "
              "is, and this computer's usage is not put there until the file is moved away or this computer runs "
              "the version that wrote it: ask whoever looks after the collection folder.")
        .arg(file);
}

} // namespace sync
