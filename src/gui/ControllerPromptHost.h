#pragma once

#include "gui/dialog/PromptHost.h"

namespace gui {

class Controller_;

// Lets the reminder pop-up and the adjust-workstation dialog reach the controller that shows
// them and the services it drives.
class ControllerPromptHost : public dialog::PromptHost
{
public:
    explicit ControllerPromptHost(Controller_& controller)
        : m_controller(controller)
    {
    }

    state::postura::MachineInterface& machine() override;
    desk::Controller_& desk() override;
    recorder::Listener_& recorder() override;
    QMenu* contextMenu() const override;
    void showDialogMainSettings() override;
    void showDialogMainHistory() override;
    void hideDialogMain() override;
    void checkDeskPosition() override;
    void suspendDeskTracking() override;
    void resumeDeskTracking() override;
    int showDialogDeskAutoAdjustNotice() override;
    bool showDeskErrorWizard() override;
    bool showConfigurationWizardForDeskError() override;

private:
    Controller_& m_controller;
};

} // namespace gui
