/*
 * Stands in for the main window's host in tests. It extends the prompt host with the MainHost
 * calls, so one object serves both the prompts and the main window. Desk-tracking, apply, persist
 * and wizard calls append a name to the inherited calls list, and the wizards then return
 * wizardResult. The other questions are answered from the plain fields below. useDriver hands a
 * driver to the inherited deskController before a window is built on the host.
 */
#pragma once

// The main window tests' host: the prompt host's recorded calls and answers, with what the main
// window and its Settings page ask beyond them, written down or answered from its fields.

#include "gui/dialog/MainHost.h"
#include "test_dialog_rig.h"

#include <memory>

namespace mainwindowtest {

class Host : public dialogtest::Host, public gui::dialog::MainHost
{
public:
    // Both bases reach one machine: the override forwards to the prompt host's.
    state::postura::MachineInterface& machine() override { return dialogtest::Host::machine(); }
    desk::Controller_& desk() override { return deskController; }
    recorder::Listener_& recorder() override { return listener; }
    QMenu* contextMenu() const override { return nullptr; }
    // Showing and hiding the window are no-ops here; a test drives the tabs itself through
    // setCurrentTab.
    void showDialogMainSettings() override {}
    void showDialogMainHistory() override {}
    void hideDialogMain() override {}
    void checkDeskPosition() override { calls << QStringLiteral("checkDeskPosition"); }
    void suspendDeskTracking() override { calls << QStringLiteral("suspendDeskTracking"); }
    void resumeDeskTracking() override { calls << QStringLiteral("resumeDeskTracking"); }
    // Answers 1 whatever the notice would show.
    int showDialogDeskAutoAdjustNotice() override { return 1; }
    // The two desk-error wizards go through the prompt host, which records them under their own
    // method names; the paths test expects exactly that one name in calls after a click.
    bool showDeskErrorWizard() override { return dialogtest::Host::showDeskErrorWizard(); }
    bool showConfigurationWizardForDeskError() override
    {
        return dialogtest::Host::showConfigurationWizardForDeskError();
    }

    bool isMonitorOnly() const override { return monitorOnly; }
    bool isRemoteDesktop() const override { return remote; }
    bool isQuitting() const override { return quitting; }
    void applyStateMachineSettings(const data::Settings&) override { calls << QStringLiteral("apply"); }
    void onDeskPositionChanged() override { calls << QStringLiteral("onDeskPositionChanged"); }
    bool showDeskAutoAdjustWizard() override
    {
        calls << QStringLiteral("autoAdjustWizard");
        return wizardResult;
    }
    bool runSittingPositionWizard() override { return wizard(QStringLiteral("sittingWizard")); }
    bool runStandingPositionWizard() override { return wizard(QStringLiteral("standingWizard")); }
    bool runHotkeyWizard() override { return wizard(QStringLiteral("hotkeyWizard")); }
    bool runCalibrateDeskWizard() override { return wizard(QStringLiteral("calibrateWizard")); }
    void persistUsage() override { calls << QStringLiteral("persist"); }
    void setSynchronizationEnabled(bool enabled) override { syncEnabled = enabled; }
    void connectSynchronization(QObject*) override {}
    QRect statusPanelFrame() const override { return statusPanel; }

    // Records the given name and answers with wizardResult, so one field sets the outcome of every
    // position, hotkey and calibration wizard.
    bool wizard(const QString& name)
    {
        calls << name;
        return wizardResult;
    }

    // Keeps d alive in driver, sets the connection signal delay to zero, then registers d under
    // its own type and selects it.
    void useDriver(std::shared_ptr<desk::driver::Base> d)
    {
        driver = std::move(d);
        deskController.setConnectionSignalDelay(0);
        deskController.addDriver(driver->type(), driver);
        deskController.setDriver(driver, QString());
    }

    std::shared_ptr<desk::driver::Base> driver;
    bool monitorOnly = false;
    bool remote = false;
    bool quitting = false;
    // Starts true, so a test can see the Settings page turn synchronisation off and History turn
    // it back on.
    bool syncEnabled = true;
    // Where the status panel shows; empty while it is hidden.
    QRect statusPanel;
};

} // namespace mainwindowtest
