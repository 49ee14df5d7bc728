/*
 * Builds the standing-height wizard from the setup's two standing pages. It starts at the
 * standing-position page, the lower id, and keeps Cancel on its last page.
 */
#include "gui/wizard/StandingPosition.h"

#include "gui/wizard/Types.h"
#include "gui/wizard/configuration/StandingPosition.h"
#include "gui/wizard/configuration/StandingPositionDeskControl.h"

namespace gui::wizard {

StandingPosition::StandingPosition(QWidget* parent)
    : Base(WIZARD_STANDING_POSITION, parent)
{
    setOption(QWizard::NoCancelButtonOnLastPage, false);
    setPage(PAGE_STANDING_POSITION, new configuration::StandingPosition(this));
    setPage(PAGE_STANDING_POSITION_DESK_CONTROL, new configuration::StandingPositionDeskControl(this));
}

} // namespace gui::wizard
