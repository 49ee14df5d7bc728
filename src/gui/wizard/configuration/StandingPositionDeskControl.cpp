/*
 * An instruction page with text on storing the standing height as a preset on the desk's own
 * control, and a picture of such a control. In the setup wizard it leads to the weight page; in
 * any other wizard it is the last page.
 */
#include "gui/wizard/configuration/StandingPositionDeskControl.h"

#include "gui/Resources.h"
#include "gui/wizard/Types.h"

#include <QVBoxLayout>

namespace gui::wizard::configuration {

StandingPositionDeskControl::StandingPositionDeskControl(QWidget* parent)
    : PageBase(parent)
{
    QVBoxLayout* layout = createPageLayout();
    addText(layout, tr("You can store your stand height as a preset in your height control."));
    addText(layout, tr("If you have a control like the one below first press S, then press the double dot button to "
                       "store the height."));
    addText(layout, tr("Press and hold the double dot button at any time to move your workstation back to this "
                       "height."));
    layout->addSpacing(25);
    addPicture(layout, ResourceConfigurationWizardStandingDeskControl);
    layout->addStretch(1);
}

int StandingPositionDeskControl::nextId() const
{
    // Returning -1 makes this the last page whenever the page is shown outside the setup.
    return isWizard(WIZARD_CONFIGURATION) ? PAGE_USER_WEIGHT : -1;
}

} // namespace gui::wizard::configuration
