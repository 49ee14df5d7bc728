/*
 * Adapts the controller to the dialog::MainHost interface that the prompt dialogs and the main
 * window call. It holds only a reference to the controller, so the controller must outlive it. Its
 * one piece of state is a display desktop, made lazily for the two geometry queries.
 */
#pragma once

#include "gui/dialog/MainHost.h"

#include <memory>

namespace platform {
class DisplayDesktop;
}

namespace gui {

class Controller_;

// Lets the prompt dialogs and the main window reach the controller that shows them and the
// services it drives.
class ControllerPromptHost : public dialog::MainHost
{
public:
    // Stores the reference and creates nothing; the display desktop waits until a geometry is
    // first asked for.
    explicit ControllerPromptHost(Controller_& controller);
    ~ControllerPromptHost() override;

    state::postura::MachineInterface& machine() override;
    desk::Controller_& desk() override;
    recorder::Listener_& recorder() override;
    QMenu* contextMenu() const override;
    QRect trayIconGeometry() const override;
    QRect notificationAreaPanel() const override;
    bool lacksNotificationArea() const override;
    QRect statusPanelFrame() const override;
    void showDialogMainSettings() override;
    void showDialogMainHistory() override;
    void hideDialogMain() override;
    void checkDeskPosition() override;
    void suspendDeskTracking() override;
    void resumeDeskTracking() override;
    int showDialogDeskAutoAdjustNotice() override;
    bool showDeskErrorWizard() override;
    bool showConfigurationWizardForDeskError() override;

    bool isMonitorOnly() const override;
    bool isRemoteDesktop() const override;
    bool isQuitting() const override;
    void applyStateMachineSettings(const data::Settings& settings) override;
    void onDeskPositionChanged() override;
    bool showDeskAutoAdjustWizard() override;
    bool runSittingPositionWizard() override;
    bool runStandingPositionWizard() override;
    bool runHotkeyWizard() override;
    bool runCalibrateDeskWizard() override;
    void persistUsage() override;
    void setSynchronizationEnabled(bool enabled) override;
    void connectSynchronization(QObject* window) override;

private:
    Controller_& m_controller;
    // Asked only when a window is placed by the icon.
    mutable std::unique_ptr<platform::DisplayDesktop> m_desktop;
};

} // namespace gui
