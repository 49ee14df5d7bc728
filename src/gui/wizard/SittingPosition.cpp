/*
 * Builds the sitting-height wizard from the setup's two sitting pages. It starts at the
 * sitting-position page, the lower id, and keeps Cancel on its last page.
 */
#include "gui/wizard/SittingPosition.h"

#include "gui/wizard/Types.h"
#include "gui/wizard/configuration/SittingPosition.h"
#include "gui/wizard/configuration/SittingPositionDeskControl.h"

namespace gui::wizard {

SittingPosition::SittingPosition(QWidget* parent)
    : Base(WIZARD_SITTING_POSITION, parent)
{
    setOption(QWizard::NoCancelButtonOnLastPage, false);
    setPage(PAGE_SITTING_POSITION, new configuration::SittingPosition(this));
    setPage(PAGE_SITTING_POSITION_DESK_CONTROL, new configuration::SittingPositionDeskControl(this));
}

} // namespace gui::wizard
