#pragma once

class QMenu;

namespace recorder {
class Listener_;
}
namespace state::postura {
class MachineInterface;
}

namespace gui::dialog {

// What the reminder pop-up and the adjust-workstation dialog ask of the program around them:
// the state machine they answer, the input recorder they listen to, and a few operations of the
// GUI controller. The program's own are used unless another host is installed (by a controller
// that runs on other services, or by a test).
class PromptHost
{
public:
    virtual ~PromptHost();

    virtual state::postura::MachineInterface& machine();
    virtual recorder::Listener_& recorder();
    // The tray's context menu; null without a tray icon.
    virtual QMenu* contextMenu() const;
    virtual void showDialogMainSettings();
    virtual void hideDialogMain();
    virtual void checkDeskPosition();
    virtual void suspendDeskTracking();
    virtual void resumeDeskTracking();
    // The automatic-adjust notice's result; 0 when the user cancelled.
    virtual int showDialogDeskAutoAdjustNotice();
};

PromptHost& promptHost();
// The host stays owned by the caller and must outlive the dialogs; null puts the program's own back.
void setPromptHost(PromptHost* host);

} // namespace gui::dialog
