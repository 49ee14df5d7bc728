#include "gui/dialog/PromptHost.h"

#include "core/Log.h"
#include "recorder/Listener.h"
#include "state/postura/Machine.h"

namespace gui::dialog {

namespace {
const core::Log log("gui.dialog.PromptHost");

PromptHost*& installedHost()
{
    static PromptHost* host = nullptr;
    return host;
}
} // namespace

PromptHost::~PromptHost() = default;

state::postura::MachineInterface& PromptHost::machine()
{
    return state::postura::Machine::instance();
}

recorder::Listener_& PromptHost::recorder()
{
    return recorder::Listener_::instance();
}

QMenu* PromptHost::contextMenu() const
{
    return nullptr;
}

void PromptHost::showDialogMainSettings()
{
    log.debug("No main window to show.");
}

void PromptHost::hideDialogMain() {}

void PromptHost::checkDeskPosition() {}

void PromptHost::suspendDeskTracking() {}

void PromptHost::resumeDeskTracking() {}

int PromptHost::showDialogDeskAutoAdjustNotice()
{
    return 1;
}

PromptHost& promptHost()
{
    static PromptHost programHost;
    PromptHost* host = installedHost();
    return host ? *host : programHost;
}

void setPromptHost(PromptHost* host)
{
    installedHost() = host;
}

} // namespace gui::dialog
