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
#include "sync/DataPush.h"
#include "sync/FileCopy.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace sync {

namespace {
const core::Log log("sync.Controller");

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

Controller_& Controller_::instance()
{
    static Controller_ controller;
    return controller;
}

Controller_::Controller_(QObject* parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    connect(m_timer, SIGNAL(timeout()), this, SLOT(onTimerTimeout()));
    qRegisterMetaType<QList<QDate>>("QList<QDate>");
}

Controller_::~Controller_()
{
    onAboutToQuit();
}

void Controller_::onAboutToQuit()
{
    // At the quit, while the log is still written; a controller that ends later says it then.
    if (!m_push)
        return;
    disconnect(m_push, nullptr, this, nullptr);
    if (m_push->isFinished()) {
        m_push->wait();
        delete m_push;
        m_push = nullptr;
        return;
    }
    // A push that waits for a share that does not answer holds up no quit: it is left to end on
    // its own, and its temporary file is gone with it.
    log.error("The push of the data file to the collection folder %1 has not ended; the collection folder keeps "
              "what it held, and the data file keeps every row.",
              m_push->remoteLocation());
    connect(m_push, &QThread::finished, m_push, &QObject::deleteLater);
    m_push = nullptr;
}

void Controller_::initialize()
{
    bool set = false;
    const int testMs = qEnvironmentVariableIntValue("POSTURA_TEST_FOLDER_SYNC_MS", &set);
    m_testIntervalMs = set && testMs > 0 ? testMs : 0;
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &Controller_::onAboutToQuit,
                Qt::UniqueConnection);
    const core::Environment_& environment = core::Environment_::instance();
    if (environment.hasRemoteConfigurationLocation() || environment.hasRemotePresetsLocation() ||
        environment.hasRemoteSurveysLocation() || !data::configuration().RemoteDataLocation.isEmpty())
        // At once: the start goes on to read the copies.
        runPass(false);
}

void Controller_::onTimerTimeout()
{
    const core::TraceScope trace(log, "onTimerTimeout");
    runPass(m_location.has_value());
}

void Controller_::runPass(bool offThread)
{
    m_timer->stop();
    const auto copy = []() {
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
    core::runThenCallback(*m_location, copy, this, [this](bool copied) { finishPass(copied, true); });
}

void Controller_::finishPass(bool changed, bool offThread)
{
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
    core::runThenCallback(
        *m_location, []() {}, this, [this, changed]() { endPass(changed); });
}

void Controller_::endPass(bool changed)
{
    m_copying = false;
    if (changed) {
        log.debug("Synchronize completed.");
        emit synchronized();
    }
    const int interval = int(data::configuration().SynchronizeInterval) * 60000;
    m_timer->start(m_testIntervalMs > 0 ? m_testIntervalMs : interval);
}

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
    if (!pushTaken && m_passCount < kPassesPerDataCopy - 1) {
        ++m_passCount;
        return false;
    }
    m_passCount = 0;
    m_pushAtNextPass = false;
    if (m_push) {
        log.debug("The last push of the data file has not ended; this pass pushes nothing.");
        return false;
    }
    const QString userId = data::settings().UserId;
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
    m_push = new DataPush(data::Database::dataFilePath(), remoteLocation, userId, pushTaken);
    connect(m_push, &QThread::finished, this, &Controller_::onDataPushFinished);
    m_push->start();
}

void Controller_::onDataPushFinished()
{
    DataPush* push = m_push;
    m_push = nullptr;
    if (!push)
        return;
    // Its thread has done its work: only its own end is left to wait for.
    push->wait();
    const std::unique_ptr<DataPush> ended(push);
    if (!push->succeeded()) {
        log.error("Local data file synchronize to remote location failed.");
        log.error(push->error());
        return;
    }
    const file::Collected& collected = push->collected();
    if (collected.rows > 0) {
        log.debug("%1 rows that another computer put in %2 were taken into the data file.", collected.rows,
                  push->target());
        QList<QDate> days = collected.days.values();
        std::sort(days.begin(), days.end());
        emit rowsCollected(days);
    }
    // The days that received rows have their figures made again before the file goes out.
    if (!push->pushed()) {
        m_pushAtNextPass = true;
        return;
    }
    log.debug("Local data file synchronized to remote location.");
    emit synchronized();
}

} // namespace sync
