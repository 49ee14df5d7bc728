/*
 * Builds the two-page wizard of safety questions for automatic movement from the setup's own
 * pages. It starts at the piezo page, the lower id, and keeps Cancel on its last page.
 */
#include "gui/wizard/DeskAutoAdjust.h"

#include "gui/wizard/Types.h"
#include "gui/wizard/configuration/DeskAutoAdjustPiezo.h"
#include "gui/wizard/configuration/DeskAutoAdjustWarning.h"

namespace gui::wizard {

DeskAutoAdjust::DeskAutoAdjust(QWidget* parent)
    : Base(WIZARD_DESK_AUTO_ADJUST, parent)
{
    setOption(QWizard::NoCancelButtonOnLastPage, false);
    setPage(PAGE_DESK_AUTO_ADJUST_PIEZO, new configuration::DeskAutoAdjustPiezo(this));
    setPage(PAGE_DESK_AUTO_ADJUST_WARNING, new configuration::DeskAutoAdjustWarning(this));
}

} // namespace gui::wizard
