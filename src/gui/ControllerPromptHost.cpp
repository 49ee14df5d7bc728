/*
 * Puts the dialog::MainHost interface onto the controller. Most overrides forward directly to
 * Controller_ or to the services it exposes (state machine, desk, input recorder, analysis
 * listener). The four position, hotkey and calibration wizards go straight to the wizard runners,
 * and synchronisation goes to the sync client's singleton. Only the two screen-geometry queries
 * need a display desktop, which is created on first use and kept for later calls.
 */
#include "gui/ControllerPromptHost.h"

#include "analysis/Listener.h"
#include "gui/Controller.h"
#include "gui/SystemTrayIcon.h"
#include "gui/dialog/Background.h"
#include "gui/dialog/StatusPanel.h"
#include "gui/wizard/Runners.h"
#include "platform/display/Display.h"
#include "sync/ClientController.h"

namespace gui {

ControllerPromptHost::ControllerPromptHost(Controller_& controller)
    : m_controller(controller)
{
}

ControllerPromptHost::~ControllerPromptHost() = default;

state::postura::MachineInterface& ControllerPromptHost::machine()
{
    return m_controller.stateMachine();
}

desk::Controller_& ControllerPromptHost::desk()
{
    return m_controller.deskController();
}

recorder::Listener_& ControllerPromptHost::recorder()
{
    return m_controller.inputRecorder();
}

QMenu* ControllerPromptHost::contextMenu() const
{
    return m_controller.contextMenu();
}

QRect ControllerPromptHost::trayIconGeometry() const
{
    const widget::SystemTrayIcon* icon = m_controller.trayIcon();
    // An empty QRect means there is no tray icon to place a window by.
    return icon ? icon->geometry() : QRect();
}

QRect ControllerPromptHost::notificationAreaPanel() const
{
    // Without a tray icon, the rectangle is empty and no display desktop is created.
    if (!m_controller.trayIcon())
        return QRect();
    // Created on the first geometry query and cached in the mutable member, so const queries can
    // fill it.
    if (!m_desktop)
        m_desktop = platform::createDisplayDesktop();
    return dialog::panelOnScreen(*m_desktop);
}

bool ControllerPromptHost::lacksNotificationArea() const
{
    return m_controller.lacksNotificationArea();
}

QRect ControllerPromptHost::statusPanelFrame() const
{
    const dialog::StatusPanel* panel = m_controller.statusPanel();
    // A missing or hidden panel gives an empty rectangle.
    if (!panel || !panel->isVisible())
        return QRect();
    // Just shown or moved, the panel may already stand where Qt has not heard of yet.
    if (!m_desktop)
        m_desktop = platform::createDisplayDesktop();
    // Asks the display desktop rather than the widget's own geometry.
    return dialog::frameOnScreen(*panel, *m_desktop);
}

void ControllerPromptHost::showDialogMainSettings()
{
    m_controller.showDialogMainSettings();
}

void ControllerPromptHost::showDialogMainHistory()
{
    m_controller.showDialogMainHistory();
}

void ControllerPromptHost::hideDialogMain()
{
    m_controller.hideDialogMain();
}

void ControllerPromptHost::checkDeskPosition()
{
    m_controller.checkDeskPosition();
}

void ControllerPromptHost::suspendDeskTracking()
{
    m_controller.suspendDeskTracking();
}

void ControllerPromptHost::resumeDeskTracking()
{
    m_controller.resumeDeskTracking();
}

int ControllerPromptHost::showDialogDeskAutoAdjustNotice()
{
    return m_controller.showDialogDeskAutoAdjustNotice();
}

bool ControllerPromptHost::showDeskErrorWizard()
{
    return m_controller.showDeskErrorWizard();
}

bool ControllerPromptHost::showConfigurationWizardForDeskError()
{
    return m_controller.showConfigurationWizardForDeskError();
}

bool ControllerPromptHost::isMonitorOnly() const
{
    return m_controller.isMonitorOnly();
}

bool ControllerPromptHost::isRemoteDesktop() const
{
    return m_controller.isRemoteDesktop();
}

bool ControllerPromptHost::isQuitting() const
{
    return m_controller.isQuitting();
}

void ControllerPromptHost::applyStateMachineSettings(const data::Settings& settings)
{
    m_controller.applyStateMachineSettings(settings);
}

void ControllerPromptHost::onDeskPositionChanged()
{
    m_controller.onDeskPositionChanged();
}

bool ControllerPromptHost::showDeskAutoAdjustWizard()
{
    return m_controller.showDeskAutoAdjustWizard();
}

bool ControllerPromptHost::runSittingPositionWizard()
{
    // These runners are called directly; they do not pass through the controller's wizard guard or
    // its machine parking.
    return wizard::runSittingPosition();
}

bool ControllerPromptHost::runStandingPositionWizard()
{
    return wizard::runStandingPosition();
}

bool ControllerPromptHost::runHotkeyWizard()
{
    return wizard::runHotkey();
}

bool ControllerPromptHost::runCalibrateDeskWizard()
{
    return wizard::runCalibrateDesk();
}

void ControllerPromptHost::persistUsage()
{
    // Persists the analysis listener's usage record on demand.
    m_controller.analysisListener().persist();
}

void ControllerPromptHost::setSynchronizationEnabled(bool enabled)
{
    // Toggles the sync client singleton; the controller is not involved.
    if (enabled)
        sync::ClientController_::instance().enable();
    else
        sync::ClientController_::instance().disable();
}

void ControllerPromptHost::connectSynchronization(QObject* window)
{
    const sync::ClientController_* client = &sync::ClientController_::instance();
    // String-based SIGNAL/SLOT connections are resolved at run time. The window must declare slots
    // with exactly these names and signatures, or Qt only logs a warning and the connection is not
    // made.
    QObject::connect(client, SIGNAL(synchronizing()), window, SLOT(onVantorSynchronizing()));
    QObject::connect(client, SIGNAL(synchronized()), window, SLOT(onVantorSynchronized()));
    QObject::connect(client, SIGNAL(progress(QString)), window, SLOT(onVantorSyncProgress(QString)));
}

} // namespace gui
