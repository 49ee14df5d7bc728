#pragma once

#include <QRect>

class QMenu;

namespace desk {
class Controller_;
}
namespace recorder {
class Listener_;
}
namespace state::postura {
class MachineInterface;
}

namespace gui::dialog {

// What the prompt dialogs and the status panel ask of the program around them: the state machine
// they answer, the desk they show and move, the input recorder they listen to, and a few
// operations of the GUI controller. The controller that shows the dialogs installs itself; tests
// install their own.
class PromptHost
{
public:
    virtual ~PromptHost();

    virtual state::postura::MachineInterface& machine() = 0;
    virtual desk::Controller_& desk() = 0;
    virtual recorder::Listener_& recorder() = 0;
    // The tray's context menu; null without a tray icon.
    virtual QMenu* contextMenu() const = 0;
    // Where the tray icon is on the screen; empty without an icon or where the platform does not say.
    virtual QRect trayIconGeometry() const;
    // The panel of the notification area that holds the icon; empty while the icon is in none, or
    // where the platform does not say.
    virtual QRect notificationAreaPanel() const;
    // True once the desktop is known to have no notification area of either kind.
    virtual bool lacksNotificationArea() const { return false; }
    // Where the status panel shows, frame included; empty while it is hidden or where there is none.
    virtual QRect statusPanelFrame() const { return QRect(); }
    virtual void showDialogMainSettings() = 0;
    virtual void showDialogMainHistory() = 0;
    virtual void hideDialogMain() = 0;
    virtual void checkDeskPosition() = 0;
    virtual void suspendDeskTracking() = 0;
    virtual void resumeDeskTracking() = 0;
    // The automatic-adjust notice's result; 0 when the user cancelled.
    virtual int showDialogDeskAutoAdjustNotice() = 0;
    // The wizards that mend a lost desk connection; true when the desk is back and set up.
    virtual bool showDeskErrorWizard() = 0;
    // The first-run wizard, for a desk that was never set up.
    virtual bool showConfigurationWizardForDeskError() = 0;
};

// The fix buttons of the desk-error prompt and of the main window's Status tab: the whole set-up
// for a desk that was never set up, else the desk-error wizard. When that fails the machine waits
// in STATE_ERROR_STANDBY; on success the controller's desk reactions choose the state.
void fixDeskConnection(PromptHost& host);

// The installed host; without one, the program's controller (which installs its own).
PromptHost& promptHost();
// The host stays owned by the caller and must outlive the dialogs; null puts the program's own back.
void setPromptHost(PromptHost* host);

} // namespace gui::dialog
