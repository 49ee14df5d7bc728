/*
 * Keeps one process-wide prompt host in a function-local static pointer. setPromptHost writes it
 * and promptHost reads it; promptHost falls back to the controller singleton and stops the program
 * when even that leaves no host installed.
 */
#include "gui/dialog/PromptHost.h"

#include "data/SettingsDataStore.h"
#include "gui/Controller.h"
#include "state/postura/MachineInterface.h"
#include "state/postura/Types.h"

#include <QRect>

namespace gui::dialog {

namespace {
PromptHost*& installedHost()
{
    static PromptHost* host = nullptr;
    return host;
}
} // namespace

PromptHost::~PromptHost() = default;

QRect PromptHost::trayIconGeometry() const
{
    return QRect();
}

QRect PromptHost::notificationAreaPanel() const
{
    return QRect();
}

PromptHost& promptHost()
{
    // Building the controller's instance installs it as the host, so the pointer is read again
    // after this call.
    if (!installedHost())
        Controller_::instance();
    PromptHost* host = installedHost();
    if (!host)
        qFatal("The prompt dialogs have no host.");
    return *host;
}

void fixDeskConnection(PromptHost& host)
{
    // A standing position of zero means the desk was never set up, so the first-run wizard runs
    // instead of the desk-error wizard.
    const bool fixed = data::settings().StandingPosition == 0 ? host.showConfigurationWizardForDeskError()
                                                              : host.showDeskErrorWizard();
    if (!fixed)
        host.machine().doSwitchTo(state::postura::STATE_ERROR_STANDBY);
}

void setPromptHost(PromptHost* host)
{
    installedHost() = host;
}

} // namespace gui::dialog
