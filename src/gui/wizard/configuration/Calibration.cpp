/*
 * Applies a calibration in a fixed order: first the controller gets the new offset, then, in the
 * calibrate-desk wizard only, the changes are recorded, and last the settings are saved. Both
 * display-reading calibration and tape-measure calibration end their validation here.
 */
#include "gui/wizard/configuration/Calibration.h"

#include "analysis/Producers.h"
#include "data/SettingsDataStore.h"
#include "desk/Controller.h"
#include "gui/wizard/Conditions.h"
#include "gui/wizard/PageBase.h"
#include "gui/wizard/Types.h"

namespace gui::wizard::configuration {

void storeCalibration(const PageBase& page, const data::Settings& settings)
{
    deskController().setHeightOffset(int(settings.DeskBaseHeight));
    if (page.isWizard(WIZARD_CALIBRATE_DESK))
        analysis::recordSettingChanges(settings, false);
    data::setSettings(settings, false);
}

} // namespace gui::wizard::configuration
