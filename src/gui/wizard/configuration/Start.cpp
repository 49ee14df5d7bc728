/*
 * The setup's welcome page. Its nextId stores in the settings whether a desk is connected and
 * which features it lacks, then chooses the next page. An upgrade keeps the stored connection and
 * skips ahead; a new setup goes by the connection, the control panel and calibration.
 */
#include "gui/wizard/configuration/Start.h"

#include "data/ConfigurationDataStore.h"
#include "data/SettingsDataStore.h"
#include "desk/driver/Base.h"
#include "gui/Application.h"
#include "gui/Resources.h"
#include "gui/wizard/Conditions.h"
#include "gui/wizard/Configuration.h"
#include "gui/wizard/Types.h"

#include <QVBoxLayout>

namespace gui::wizard::configuration {

Start::Start(QWidget* parent)
    : PageBase(parent)
{
    QVBoxLayout* layout = createPageLayout();
    addText(layout,
            tr("%1 will now be configured for use with your workstation.").arg(Application::applicationTitle()));
    layout->addStretch(1);
    addPicture(layout, ResourceConfigurationWizardStart);
}

int Start::nextId() const
{
    const data::Configuration configuration = data::configuration();
    data::Settings settings = data::settings();
    const bool upgrade = wizardValue(Configuration::upgradeKey()).toBool();
    if (upgrade) {
        // An earlier setup stands: a desk unplugged just now must not turn this user standalone.
        settings.setConfigurationConnectedDesk(settings.ConnectedDesk);
        data::setSettings(settings, false);
        // Settings from version 1 go to the presets page first. Later ones go straight to
        // auto-adjust or hotkeys.
        if (settings.ConfigurationVersion == 1)
            return PAGE_SETTINGS_PRESETS;
        if (deskHasCapability(desk::driver::CanMove) && configuration.AllowDeskAutoAdjust)
            return PAGE_DESK_AUTO_ADJUST;
        return PAGE_HOTKEY_OPTIONS;
    }

    const bool connected = isDeskConnected();
    settings.setConfigurationConnectedDesk(connected);
    // Display and presets are only ever switched off here. A desk lacking the capability cannot
    // have them, and one that has it keeps the stored choice.
    if (!deskHasCapability(desk::driver::HasControlPanel))
        settings.setDeskHasDisplay(false);
    if (!deskHasCapability(desk::driver::CanMove))
        settings.setDeskHasPresets(false);
    data::setSettings(settings, false);

    // An unplugged desk goes to the cable page. The remaining checks wait until TestConnection's
    // nextId repeats them.
    if (!connected)
        return PAGE_CONNECT_CABLE;
    if (deskHasCapability(desk::driver::HasControlPanel))
        return PAGE_CONTROL_HAS_DISPLAY;
    if (configuration.AllowDeskCalibration)
        return PAGE_CALIBRATE_DESK;
    return PAGE_SITTING_POSITION;
}

} // namespace gui::wizard::configuration
