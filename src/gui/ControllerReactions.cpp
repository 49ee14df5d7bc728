// Reactions to the services: the state machine, the desk, the desktop session and synchronisation.

#include "gui/Controller.h"

#include "analysis/Listener.h"
#include "analysis/Producers.h"
#include "core/Clock.h"
#include "core/TraceScope.h"
#include "data/ConfigurationDataStore.h"
#include "data/SettingsDataStore.h"
#include "desk/Controller.h"
#include "gui/Actions.h"
#include "gui/ControllerLog.h"
#include "gui/MessageBox.h"
#include "gui/dialog/StatusPanel.h"
#include "state/postura/MachineInterface.h"
#include "state/postura/Types.h"

#include <QDialog>
#include <QTimer>

using namespace state::postura;

namespace gui {

namespace {
// Uses the shared category, so these reactions log under the controller's name.
const core::Log& log = detail::controllerLog;
} // namespace

void Controller_::onSynchronized()
{
    // When the reminder level did not change, or the program only monitors, the new settings are
    // applied live and the windows reloaded. Otherwise the user is told that reminders begin, and
    // the program restarts.
    const core::TraceScope trace(log, "onSynchronized");
    data::Settings settings;
    loadSettings(settings);
    const bool changed = updateReminderLevel();
    const bool monitorOnly = isMonitorOnly();
    if (!changed || monitorOnly) {
        applyStateMachineSettings(settings);
        applyDeskSettings(settings);
        if (m_seams->isMainWindowVisible())
            m_seams->reloadMainWindow();
        // In monitor-only mode no prompt may stay up, so the prompts, the status panel and its
        // menu action are all hidden.
        if (m_statusPanel && monitorOnly) {
            hideDialogs();
            m_statusPanel->hide();
            hideAction(ActionDisplayStatusPanel);
        }
        updateActions();
        updateSystemTray();
        m_seams->reloadSurveys();
        return;
    }
    MessageBox::information(
        nullptr, tr("%3 will now begin reminding you to sit and stand at regular intervals. By default you'll be "
                    "prompted to stand for around %1 minutes every %2 minutes, which is the level recommended by "
                    "experts. However, you can adjust your sitting and standing time if you wish in the software's "
                    "settings.")
                     .arg(QString::number(settings.StandingDuration),
                          QString::number(settings.SittingDuration + settings.StandingDuration), applicationTitle()));
    triggerAction(ActionRestart, false);
}

void Controller_::onComputerUse()
{
    analysis::recordComputerUse();
}

void Controller_::onStateSignal(const ushort id)
{
    // Only these two machine signals are recorded; every other id is ignored.
    if (id == SIGNAL_BREAK)
        analysis::recordDeskUse(analysis::DeskEvent::Break);
    else if (id == SIGNAL_WARNING_IDLE_TIMEOUT)
        analysis::recordDeskUse(analysis::DeskEvent::WarningIdle);
}

void Controller_::onSurveyTake(const QString& id)
{
    const ushort current = machine().currentState();
    // While the machine is enabled and in any state other than sitting or standing, the survey is
    // offered again 60 seconds later. A disabled machine, or a settled posture, shows it at once.
    if (machine().isEnabled() && current != STATE_SITTING && current != STATE_STANDING) {
        m_seams->offerSurveyAgainAt(core::Clock::currentDateTime().addSecs(60));
        return;
    }
    log.debug("Displaying survey %1.", id);
    m_seams->runSurvey(id);
}

void Controller_::onVantorSynchronize()
{
    m_seams->synchronizeWithServer();
}

void Controller_::onVantorSynchronizing()
{
    m_analysis->persist();
}

void Controller_::onVantorAuthenticating()
{
    const QMessageBox::StandardButton answer = MessageBox::information(
        nullptr,
        tr("%1 needs to be authenticated against your Korvane account. A browser window will be opened to do "
           "this. You can close the window once complete.")
            .arg(applicationTitle()),
        QMessageBox::Ok | QMessageBox::Cancel);
    // Any answer other than Ok cancels the synchronisation.
    if (answer == QMessageBox::Ok)
        m_seams->openServerAuthorizationPage();
    else
        m_seams->cancelServerSynchronization();
}

void Controller_::onVantorSynchronized()
{
    if (m_seams->isMainWindowVisible())
        m_seams->reloadMainWindow();
}

void Controller_::switchTo(ushort state)
{
    machine().doSwitchTo(state);
}

ushort Controller_::deskPostureState() const
{
    // Sitting is checked first, so a desk reported at both heights counts as sitting.
    if (desk().isAtSittingPosition())
        return STATE_SITTING;
    if (desk().isAtStandingPosition())
        return STATE_STANDING;
    return 0;
}

void Controller_::switchToDeskPosture(ushort otherwise)
{
    const ushort posture = deskPostureState();
    // For example, a desk at neither height switches to the given fallback state.
    switchTo(posture ? posture : otherwise);
}

void Controller_::onStateChanged()
{
    const core::TraceScope trace(log, "onStateChanged");
    // Every change first hides all prompts, then shows only the one the new state needs. While
    // suspended, the wrong-position, warning and error states show nothing.
    hideDialogs();
    if (machine().isEnabled()) {
        const bool onStandby = machine().isSuspended();
        switch (machine().currentState()) {
        case STATE_WRONG:
            if (!onStandby) {
                // The nearer height is recorded for the machine. A manual desk cannot be moved by
                // the program, so it goes straight to the Taking prompt instead of the
                // wrong-position dialog.
                machine().setDeskPosition(desk().isNearerStandingPosition() ? DESK_POSITION_STANDING
                                                                            : DESK_POSITION_SITTING);
                if (desk().isManual())
                    switchTo(STATE_TAKING);
                else
                    showDialogWrongPosition();
            }
            break;
        case STATE_WARNING:
            if (!onStandby)
                showDialogWarning();
            break;
        case STATE_TAKING:
            // Desk settings are reapplied from the current settings before the Taking dialog
            // opens.
            applyDeskSettings(data::settings());
            showDialogTaking();
            break;
        case STATE_ERROR:
            if (!onStandby) {
                // With AlwaysIgnoreDeskError set, the error goes straight to STATE_ERROR_STANDBY
                // without a dialog.
                if (data::settings().AlwaysIgnoreDeskError)
                    switchTo(STATE_ERROR_STANDBY);
                else
                    showDialogDeskError();
            }
            break;
        default:
            break;
        }
    }
    updateActions();
    updateSystemTray();
}

void Controller_::checkDeskPosition()
{
    const core::TraceScope trace(log, "checkDeskPosition");
    const ushort current = machine().currentState();
    const ushort startPosition = machine().startPosition();
    // The start-position rule applies only in STATE_START, and only when the rule is not
    // START_POSITION_LAST; in every other case the state simply follows the desk's posture.
    if (current == STATE_START && startPosition != START_POSITION_LAST) {
        // In computer-use mode the machine's own start rule lets the period run out; presetting
        // the timer as well would make the first pulse count a break that never was.
        const bool preset = machine().timerMode() == TIMER_MODE_ELAPSED_TIME;
        if (startPosition == START_POSITION_SIT) {
            // For example, with the sit rule and the desk at standing height, the state becomes
            // STANDING. In elapsed-time mode the standing timer then starts at its limit.
            if (desk().isAtSittingPosition()) {
                switchTo(STATE_SITTING);
            } else {
                switchTo(STATE_STANDING);
                if (preset)
                    machine().setTimerValue(TIMER_STANDING, machine().timerLimit(TIMER_STANDING));
            }
        } else if (startPosition == START_POSITION_STAND) {
            // With the stand rule, the state passes through SITTING first. It stays there, with
            // the sitting timer at its limit in elapsed-time mode, unless the desk is already at
            // standing height.
            switchTo(STATE_SITTING);
            if (desk().isAtStandingPosition())
                switchTo(STATE_STANDING);
            else if (preset)
                machine().setTimerValue(TIMER_SITTING, machine().timerLimit(TIMER_SITTING));
        }
        return;
    }
    const ushort posture = deskPostureState();
    // A desk at neither height means the wrong position. A desk at the posture already current
    // changes nothing.
    if (!posture)
        switchTo(STATE_WRONG);
    else if (posture != current)
        switchTo(posture);
}

void Controller_::onDeskPositionChanged()
{
    // Until the start has read the stored state and matched it to the desk, a report (or the
    // first look at the session) would open a dialog that the start then closes again.
    if (!m_deskTracking || !m_startCompleted)
        return;
    // Each report restarts the single-shot-like tracker. Only when reports stop for a whole
    // interval does the timeout record one voluntary change, so one movement of many reports
    // counts once.
    if (isMonitorOnly()) {
        m_monitorOnlyDeskTracker->stop();
        m_monitorOnlyDeskTracker->start();
        return;
    }
    const ushort current = machine().currentState();
    const ushort posture = deskPostureState();
    if (posture) {
        if (posture != current)
            switchTo(posture);
    } else {
        // A desk moving between heights in these states opens the Taking prompt; states not listed
        // here are left as they are.
        switch (current) {
        case STATE_START:
        case STATE_SITTING:
        case STATE_STANDING:
        case STATE_WRONG:
        case STATE_WARNING:
        case STATE_ERROR:
        case STATE_WRONG_STANDBY:
        case STATE_ERROR_STANDBY:
            switchTo(STATE_TAKING);
            break;
        default:
            break;
        }
    }
}

void Controller_::onTimerMonitorOnlyDeskTrackerTimeout()
{
    m_monitorOnlyDeskTracker->stop();
    analysis::recordDeskUse(analysis::DeskEvent::ChangeVoluntary);
}

void Controller_::onDeskConnected()
{
    const core::TraceScope trace(log, "onDeskConnected");
    // In monitor-only mode a connection is only recorded. Otherwise the desk is stopped, and only
    // a recovery from an error state is recorded and switched to the desk's posture, falling back
    // to Taking.
    if (isMonitorOnly()) {
        analysis::recordDeskUse(analysis::DeskEvent::DeskConnected);
    } else {
        desk().stop();
        const ushort current = machine().currentState();
        if (current == STATE_ERROR || current == STATE_ERROR_STANDBY) {
            analysis::recordDeskUse(analysis::DeskEvent::DeskConnected);
            switchToDeskPosture(STATE_TAKING);
        }
    }
    updateActions();
    updateSystemTray();
}

void Controller_::onDeskDisconnected()
{
    const core::TraceScope trace(log, "onDeskDisconnected");
    // During a remote session a disconnection is ignored entirely: no state change and no record.
    if (m_remoteDesktop)
        return;
    // An open wizard has the machine parked until its starter ends the run; the error state
    // follows after that (queued), if the desk is still gone then.
    if (QDialog* wizard = m_seams->runningWizard())
        connect(wizard, &QDialog::finished, this, &Controller_::onWizardEndedWithoutDesk,
                static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::UniqueConnection));
    else
        switchToDeskError();
    analysis::recordDeskUse(analysis::DeskEvent::DeskDisconnected);
    updateActions();
    updateSystemTray();
}

// Only for a user who works with a connected desk; the baseline period records and never prompts.
void Controller_::switchToDeskError()
{
    // The error state is entered only for a user with a connected desk who is not in monitor-only
    // mode; otherwise nothing changes.
    if (!isMonitorOnly() && data::settings().ConnectedDesk)
        switchTo(STATE_ERROR);
}

void Controller_::onWizardEndedWithoutDesk()
{
    const ushort current = machine().currentState();
    // Nothing happens after the wizard if a remote session took over, if the desk came back, or if
    // an error state was already entered.
    if (m_remoteDesktop || desk().isConnected() || current == STATE_ERROR || current == STATE_ERROR_STANDBY)
        return;
    switchToDeskError();
}

void Controller_::onDeskDriverChanged()
{
    const core::TraceScope trace(log, "onDeskDriverChanged");
    // The settings are copied into a local, so every check below reads the same values.
    const data::Settings settings = data::settings();
    applyDeskSettings(settings);
    if (desk().isManual()) {
        // During the start the stored state is read first; the start asks the question itself
        // when that holds no posture.
        if (m_startCompleted)
            triggerAction(ActionTake, false);
    } else if (desk().isConnected() && settings.StandingPosition == 0 && machine().currentState() != STATE_ERROR)
        showConfigurationWizard();
    log.debug("Desk driver switched to %1.", desk().driverName());
    if (m_seams->hasMainWindow())
        m_seams->reloadMainWindow();
}

void Controller_::onDesktopRemote()
{
    log.debug("Remote desktop detected.");
    m_remoteDesktop = true;
    analysis::recordDeskUse(analysis::DeskEvent::DesktopRemote);
    // The desk is stopped and the state moved to STATE_REMOTE_DESKTOP; the wizard endings do not
    // switch back out of it.
    desk().stop();
    switchTo(STATE_REMOTE_DESKTOP);
    updateActions();
    updateSystemTray();
}

void Controller_::onDesktopLocal()
{
    log.debug("Local desktop detected.");
    m_remoteDesktop = false;
    analysis::recordDeskUse(analysis::DeskEvent::DesktopLocal);
    desk().stop();
    // The state restarts from STATE_START. When the machine is not suspended and the desk is gone,
    // this is handled as a disconnection. Otherwise the position is re-evaluated, which does
    // nothing until the start has completed and while tracking is suspended.
    switchTo(STATE_START);
    if (!machine().isSuspended() && !desk().isConnected()) {
        onDeskDisconnected();
    } else {
        onDeskPositionChanged();
        updateActions();
        updateSystemTray();
    }
}
} // namespace gui
