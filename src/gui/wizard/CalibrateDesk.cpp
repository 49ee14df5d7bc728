/*
 * Builds the calibration wizard from the setup's own pages. A desk with a display gets the
 * current-position and other-position pages. Any other desk gets the single calibration page,
 * whose Finish reads OK. Cancel stays on the last page.
 */
#include "gui/wizard/CalibrateDesk.h"

#include "data/SettingsDataStore.h"
#include "gui/wizard/Types.h"
#include "gui/wizard/configuration/CalibrateDesk.h"
#include "gui/wizard/configuration/CalibrateDeskCurrentPosition.h"
#include "gui/wizard/configuration/CalibrateDeskOtherPosition.h"

namespace gui::wizard {

CalibrateDesk::CalibrateDesk(QWidget* parent)
    : Base(WIZARD_CALIBRATE_DESK, parent)
{
    setOption(QWizard::NoCancelButtonOnLastPage, false);
    if (data::settings().DeskHasDisplay) {
        setPage(PAGE_CALIBRATE_DESK_CURRENT_POSITION, new configuration::CalibrateDeskCurrentPosition(this));
        setPage(PAGE_CALIBRATE_DESK_OTHER_POSITION, new configuration::CalibrateDeskOtherPosition(this));
    } else {
        setPage(PAGE_CALIBRATE_DESK, new configuration::CalibrateDesk(this));
        setButtonText(QWizard::FinishButton, tr("OK"));
    }
}

} // namespace gui::wizard
