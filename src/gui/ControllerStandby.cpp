// Standby and resume, application messages, restart and quit.

#include "gui/Controller.h"

#include "analysis/Listener.h"
#include "analysis/Producers.h"
#include "core/Clock.h"
#include "core/Executor.h"
#include "core/TraceScope.h"
#include "data/ConfigurationDataStore.h"
#include "data/Database.h"
#include "data/SettingsDataStore.h"
#include "data/record/UserInformation.h"
#include "desk/Controller.h"
#include "gui/Actions.h"
#include "gui/Application.h"
#include "gui/ControllerLog.h"
#include "gui/MessageBox.h"
#include "gui/SystemTrayIcon.h"
#include "gui/TrayMessages.h"
#include "state/postura/MachineInterface.h"
#include "state/postura/Types.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMenu>
#include <QProcess>
#include <QTimer>

#include <exception>

using namespace state::postura;

namespace gui {

namespace {
const core::Log& log = detail::controllerLog;
} // namespace

void Controller_::standby()
{
    log.debug("Standing by.");
    const QDateTime now = core::Clock::currentDateTime();
    m_standbyEnd = QDateTime(now.date(), QTime(2, 0));
    if (m_standbyEnd < now)
        m_standbyEnd = QDateTime(now.date().addDays(1), QTime(2, 0));
    machine().connectUpdated(this, SLOT(onStateUpdated()));
    setStandbyAction(true);
    hideDialogs();
    m_seams->reloadMainWindow();
}

void Controller_::resume()
{
    log.debug("Resuming.");
    if (auto* machineObject = dynamic_cast<QObject*>(m_machine))
        disconnect(machineObject, SIGNAL(updated()), this, SLOT(onStateUpdated()));
    setStandbyAction(false);
    const ushort current = machine().currentState();
    if (!desk().isConnected()) {
        if (current == STATE_ERROR)
            showDialogDeskError();
        else
            switchTo(STATE_ERROR);
    } else if (desk().isManual()) {
        checkDeskPosition();
    } else if (current == STATE_WRONG) {
        showDialogWrongPosition();
    } else if (current == STATE_WARNING) {
        showDialogWarning();
    } else {
        checkDeskPosition();
    }
    m_seams->reloadMainWindow();
}

void Controller_::onStandbyResume()
{
    if (machine().isSuspended()) {
        machine().setStandby(false);
        resume();
    } else {
        machine().setStandby(true);
        standby();
    }
    updateStatusPanel();
    updateActions();
    updateSystemTray();
}

void Controller_::onStateUpdated()
{
    if (machine().isSuspended() && m_standbyEnd < core::Clock::currentDateTime())
        onStandbyResume();
}

void Controller_::onApplicationMessageReceived(const ushort message)
{
    if (message == Application::MessageQuit) {
        log.debug("Application quit message received.");
        triggerAction(ActionExitApplication, false);
    } else if (message == Application::MessageUninstall) {
        log.debug("Application uninstall message received.");
        onAboutToUninstall();
    } else if (message == Application::MessageShow && m_started && !m_trayMessages->holdsIcon()) {
        // Without the icon another start is the user's way back to the program.
        log.debug("Another start opens the main window.");
        showDialogMain(0);
    } else if (message == Application::MessageShow && m_trayWanted && m_trayWaiting && !m_trayMessages->holdsIcon()) {
        log.debug("Another start shows the wait for the desk.");
        waitForConfigurationReached();
    }
}

void Controller_::onAboutToUninstall()
{
    // The package manager removes the program; nothing of the user's is touched.
    log.debug("About to uninstall.");
}

void Controller_::onQuit()
{
    const core::TraceScope trace(log, "onQuit");
    m_quitting = true;
    // The start's checks (a wait for a held data file, a refusal box) still run: nothing has run
    // that needs saving.
    if (m_checkingFiles) {
        onQuitApplication();
        return;
    }
    data::setSettings(data::settings(), true);
    if (!data::configuration().isSynchronizeConfigured()) {
        onQuitApplication();
        return;
    }
    // The last upload gets a bounded time: Exit always quits. The bound holds from here, since the
    // account is read off the GUI thread, from a data file that may lie on a share that hangs.
    QTimer::singleShot(m_quitSynchronizationWaitMs, this, SLOT(onQuitApplication()));
    const auto user = std::make_shared<data::record::UserInformation>();
    core::runThenCallback(
        core::Location::Data,
        [path = data::Database::dataFilePath(), user]() {
            data::Database::withHandle(path, [user](data::Database& database) {
                if (database.open())
                    database.selectUserInformation(*user);
            });
        },
        this,
        [this, user]() {
            if (user->Token.isEmpty()) {
                onQuitApplication();
                return;
            }
            m_seams->quitAfterServerSynchronization(this);
            triggerAction(ActionSynchronize, true);
        });
}

void Controller_::onQuitApplication()
{
    // Also ends the start's wait for a held data file.
    m_quitAsked = true;
    // Queued: a quit asked for while start-up still runs (before the main event loop) would
    // otherwise be lost, and the program would keep running.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

void Controller_::onRestart()
{
    log.debug("Launching another instance of the application.");
    const QString program = m_restartProgram.isEmpty() ? QCoreApplication::applicationFilePath() : m_restartProgram;
    QString failure;
    try {
        if (QProcess::startDetached(program, {QStringLiteral("-m")})) {
            // Only now: quitting before the new instance runs would leave the user with none.
            triggerAction(ActionExit, false);
            return;
        }
        failure = QStringLiteral("%1 could not be started.").arg(program);
    } catch (const std::exception& e) {
        failure = QString::fromLocal8Bit(e.what());
    } catch (...) {
        failure = QStringLiteral("Unknown Error.");
    }
    log.error(QStringLiteral("Error launching another instance of the application. ") + failure);
    MessageBox::warning(nullptr, tr("Korvane Postura could not be restarted and keeps running. Please exit it and "
                                    "start it again yourself to apply the change."));
}

void Controller_::onAboutToQuit()
{
    const core::TraceScope trace(log, "onAboutToQuit");
    // One bound for the whole quit: every location writes what it is handed side by side, so a
    // share that does not answer costs the quit this once, however many locations lie on it.
    const QDeadlineTimer deadline(kQuitWaitMs);
    m_takeOverTimer->stop();
    analysis::recordDeskUse(m_quitting ? analysis::DeskEvent::Quit : analysis::DeskEvent::Exit);
    log.debug("Persisting state machine.");
    data::SettingsDataStore_& settings = data::SettingsDataStore_::instance();
    // A settings lock held elsewhere is waited for once in the quit, not at each of its writes.
    settings.beginQuit();
    settings.setStateMachineState(machine().toByteArray());
    // On their way before the persist, so that the settings and the data file are written at once.
    settings.handOverWrites();
    log.debug("Persisting analysis data.");
    m_analysis->persistAtQuit();
    log.debug("Stopping state machine.");
    machine().setEnabled(false);
    log.debug("Closing all dialogs.");
    closeDialogs();
    log.debug("Closing main and status dialogs.");
    closeStatusPanel();
    m_seams->closeMainWindows();
    log.debug("Closing the system tray.");
    // Deleted now: after the event loop the platform's tray connection is gone.
    removeTrayIcon();
    delete m_contextMenu;
    log.debug("Deactivating desk controller.");
    desk().deactivate();
    // The windows' places are among the last writes. A share that does not answer holds the quit
    // no longer than the bound; the log names what is lost.
    settings.handOverWrites();
    const QVector<core::Location> busy = core::waitForAll(int(qMax<qint64>(0, deadline.remainingTime())));
    settings.reportUnwritten(!busy.contains(core::Location::Settings));
    for (const core::Location location : busy) {
        if (location != core::Location::Settings)
            log.error("The quit waited %1 s for the %2 location, which has not answered; what it was still to write "
                      "there is lost.",
                      kQuitWaitMs / 1000, QString::fromLatin1(core::locationName(location)));
    }
}
} // namespace gui
