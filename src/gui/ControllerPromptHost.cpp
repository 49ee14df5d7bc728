#include "gui/ControllerPromptHost.h"

#include "gui/Controller.h"

namespace gui {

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

} // namespace gui
