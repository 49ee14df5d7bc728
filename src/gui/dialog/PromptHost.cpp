#include "gui/dialog/PromptHost.h"

#include "gui/Controller.h"

namespace gui::dialog {

namespace {
PromptHost*& installedHost()
{
    static PromptHost* host = nullptr;
    return host;
}
} // namespace

PromptHost::~PromptHost() = default;

PromptHost& promptHost()
{
    if (!installedHost())
        Controller_::instance();
    PromptHost* host = installedHost();
    if (!host)
        qFatal("The prompt dialogs have no host.");
    return *host;
}

void setPromptHost(PromptHost* host)
{
    installedHost() = host;
}

} // namespace gui::dialog
