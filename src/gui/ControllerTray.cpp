// The tray icon, its menu's actions and what its clicks and the global shortcut do.

#include "gui/Controller.h"

#include "data/ConfigurationDataStore.h"
#include "data/SettingsDataStore.h"
#include "desk/Controller.h"
#include "gui/Actions.h"
#include "gui/Application.h"
#include "gui/Links.h"
#include "gui/Resources.h"
#include "gui/SystemTrayIcon.h"
#include "gui/TrayMessages.h"
#include "gui/dialog/About.h"
#include "gui/dialog/StatusPanel.h"
#include "gui/dialog/Taking.h"
#include "state/postura/MachineInterface.h"
#include "state/postura/Types.h"

#include <QAction>
#include <QUrl>

using namespace state::postura;

namespace gui {

namespace {
// The maker's pages; build settings of the program, not of an installation.
const char* const kFeedbackUrl = "https://www.korvane.com/postura/feedback";
} // namespace

// Keeps the tray icon, its tooltip and the tray menu's actions in step with the posture state
// machine, the desk connection, remote-desktop sessions and the baseline period, and routes the
// tray's clicks, the global shortcut and the menu's entries to the machine and the dialogs.
// updateActions and updateSystemTray read the same flags, so both have to run again whenever one
// of those flags changes. Warning balloons go through m_trayMessages and appear only while
// m_trayWanted is set.
void Controller_::updateActions()
{
    const bool remote = m_remoteDesktop;
    const bool configuring = machine().currentState() == STATE_DESK_CONFIGURATION;
    const bool connected = desk().isConnected();
    const bool baseline = isMonitorOnly();
    const bool panelVisible = m_statusPanel && m_statusPanel->isVisible();
    // Ids that have no registered action are skipped, as they are by enableAction.
    const auto show = [](ActionId id, bool visible) {
        if (QAction* found = action(id))
            found->setVisible(visible);
    };
    // Take needs every condition at once. For example, in the baseline period with the desk
    // connected and no remote session, Take and Standby are disabled, the status panel entry is
    // hidden and Settings is disabled, while History and Exit stay enabled.
    enableAction(ActionTake, !remote && !configuring && machine().canTake() && connected && !baseline);
    enableAction(ActionStandby, !remote && !configuring && connected && !baseline);
    // Hidden rather than disabled while the panel is on screen, so the entry comes back only when
    // updateActions runs after the panel closes.
    show(ActionDisplayStatusPanel, !remote && !configuring && !panelVisible && !baseline);
    enableAction(ActionHistory, !configuring);
    enableAction(ActionSettings, !configuring && !baseline);
    // Shown only when synchronisation is configured, and it is the one entry that desk
    // configuration does not affect.
    show(ActionSynchronize, data::configuration().isSynchronizeConfigured());
    enableAction(ActionExit, !configuring);
}

void Controller_::updateSystemTray()
{
    if (!m_trayIcon)
        return;
    // Branch order sets priority: a remote session beats standby, which beats the connection
    // check. Only a connected desk that is not on standby gets the logo icon; every other case
    // shows the resume icon.
    if (m_remoteDesktop) {
        m_trayIcon->setIcon(icon(ResourceResume16));
        m_trayIcon->setToolTip(tr("On standby because this is a remote desktop connection"));
    } else if (machine().isSuspended()) {
        m_trayIcon->setIcon(icon(ResourceResume16));
        m_trayIcon->setToolTip(tr("On standby. Right click and select Resume to continue."));
    } else if (desk().isConnected()) {
        m_trayIcon->setIcon(icon(ResourceLogo16));
        m_trayIcon->setToolTip(connectedToolTip());
    } else {
        m_trayIcon->setIcon(icon(ResourceResume16));
        m_trayIcon->setToolTip(tr("No desk connection"));
    }
}

QString Controller_::connectedToolTip() const
{
    // The machine stands still in the baseline period.
    if (isMonitorOnly())
        return tr("%1: Recording baseline statistics").arg(applicationTitle());
    // States not listed, including any added later, fall back to the Starting text.
    switch (machine().currentState()) {
    case STATE_SITTING:
        return tr("%1: Sitting").arg(applicationTitle());
    case STATE_STANDING:
        return tr("%1: Standing").arg(applicationTitle());
    case STATE_WRONG:
    case STATE_WRONG_STANDBY:
        return tr("%1: The desk is at neither height").arg(applicationTitle());
    case STATE_WARNING:
    case STATE_TAKING:
        return tr("%1: Time to change your posture").arg(applicationTitle());
    case STATE_DESK_CONFIGURATION:
        return tr("%1: Setting up").arg(applicationTitle());
    default:
        return tr("%1: Starting").arg(applicationTitle());
    }
}

void Controller_::setStandbyAction(bool onStandby)
{
    QAction* standbyAction = action(ActionStandby);
    if (!standbyAction)
        return;
    standbyAction->setText(standbyActionText(onStandby));
    // On standby the entry offers Resume, otherwise Standby, each with both the 16 and the 21 icon
    // sizes.
    standbyAction->setIcon(onStandby ? icon(QList<ResourceId>{ResourceResume16, ResourceResume21})
                                     : icon(QList<ResourceId>{ResourceStandby16, ResourceStandby21}));
}

void Controller_::onShowMain()
{
    showDialogMain(0);
}

void Controller_::onShowMainHistory()
{
    showDialogMainHistory();
}

void Controller_::onShowMainSettings()
{
    showDialogMainSettings();
}

void Controller_::onShowMainLogs()
{
    showDialogMainLogs();
}

void Controller_::onSystemTrayIconClicked()
{
    // A single click acts like the Take menu entry, so it follows that action's enabled state. A
    // double click opens the main dialog at page 0.
    triggerAction(ActionTake, false);
}

void Controller_::onSystemTrayIconDoubleClicked()
{
    showDialogMain(0);
}

void Controller_::onUsageNotSaved(const QString& reason)
{
    if (!m_trayWanted)
        return;
    m_trayMessages->showMessage(applicationTitle(),
                                tr("Your usage could not be saved for a while. %1 It is kept and saved as soon as that "
                                   "works again.")
                                    .arg(reason),
                                QSystemTrayIcon::Warning);
}

void Controller_::onCollectedFileRefused(const QString& message)
{
    if (!m_trayWanted)
        return;
    m_trayMessages->showMessage(applicationTitle(), message, QSystemTrayIcon::Warning);
}

void Controller_::tellInstanceCheckOff()
{
    // Nothing is shown when the application object is missing or its failure text is empty, which
    // means the check was set up.
    if (!m_trayWanted || !m_application || m_application->instanceCheckFailure().isEmpty())
        return;
    m_trayMessages->showMessage(applicationTitle(),
                                tr("%1 could not set up its check for a second start: another start will run beside "
                                   "this one, and a quit from the command line will not reach it. The log says why.")
                                    .arg(applicationTitle()),
                                QSystemTrayIcon::Warning);
}

void Controller_::onDisplayStatusPanel()
{
    // A panel closed for good (by its window, not by the program) is made again.
    if (m_started && !m_statusPanel)
        m_statusPanel = new dialog::StatusPanel();
    if (m_statusPanel)
        m_statusPanel->show();
    // Hidden here directly, without waiting for the next updateActions.
    hideAction(ActionDisplayStatusPanel);
    // The choice is stored so that the panel's visibility is remembered: copy the settings, change
    // one field and write the copy back.
    data::Settings settings = data::settings();
    settings.setDisplayStatusPanel(true);
    data::setSettings(settings, false);
}

void Controller_::onFeedback()
{
    openLink(QUrl(QString::fromLatin1(kFeedbackUrl)));
}

void Controller_::onAbout()
{
    // Made anew each time; it deletes itself when it closes.
    QPointer<dialog::About> about = new dialog::About();
    about->exec();
    // The QPointer turns null if the dialog has already deleted itself, and deleting a null
    // pointer does nothing, so neither path frees it twice.
    delete about.data();
}

void Controller_::onHotkey()
{
    // Ignored while a break is already under way, so pressing the shortcut again does not restart
    // it.
    if (machine().currentState() == STATE_TAKING)
        return;
    // Only a DeskAutoAdjust value of exactly 1 picks the auto-adjust variant; any other value
    // takes a plain break.
    triggerAction(data::settings().DeskAutoAdjust == 1 ? ActionTakeAutoAdjust : ActionTake, false);
}

void Controller_::onTake()
{
    machine().takeNow();
}

void Controller_::onTakeAutoAdjust()
{
    machine().takeNow();
    // takeNow runs first. If no taking dialog exists at that point, the result is a plain take
    // without the desk moving.
    if (m_dialogTaking)
        m_dialogTaking->startAutoAdjust();
}
} // namespace gui
