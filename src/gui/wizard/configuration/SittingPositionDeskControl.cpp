/*
 * Shows fixed instructions for saving the sitting height on the desk's own control. The page
 * stores nothing and only routes onward: to the standing height in the configuration wizard, or to
 * the end of the run elsewhere.
 */
#include "gui/wizard/configuration/SittingPositionDeskControl.h"

#include "gui/Resources.h"
#include "gui/wizard/Types.h"

#include <QVBoxLayout>

namespace gui::wizard::configuration {

SittingPositionDeskControl::SittingPositionDeskControl(QWidget* parent)
    : PageBase(parent)
{
    QVBoxLayout* layout = createPageLayout();
    addText(layout, tr("You can store your sit height as a preset in your height control."));
    addText(layout, tr("If you have a control like the one below first press S, then press the single dot button to "
                       "store the height."));
    addText(layout, tr("Press and hold the single dot button at any time to move your workstation back to this "
                       "height."));
    layout->addSpacing(25);
    addPicture(layout, ResourceConfigurationWizardSittingDeskControl);
    layout->addStretch(1);
}

int SittingPositionDeskControl::nextId() const
{
    // Any other wizard ends here with -1.
    return isWizard(WIZARD_CONFIGURATION) ? PAGE_STANDING_POSITION : -1;
}

} // namespace gui::wizard::configuration
