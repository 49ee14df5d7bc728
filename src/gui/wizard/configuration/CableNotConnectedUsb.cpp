/*
 * Shows the computer-side USB plugging instruction and its picture; the wizard then always goes on
 * to the connection test, which ends the plugging steps begun on the desk-side page.
 */
#include "gui/wizard/configuration/CableNotConnectedUsb.h"

#include "gui/Resources.h"
#include "gui/wizard/Types.h"

#include <QVBoxLayout>

namespace gui::wizard::configuration {

CableNotConnectedUsb::CableNotConnectedUsb(QWidget* parent)
    : PageBase(parent)
{
    QVBoxLayout* layout = createPageLayout();
    addText(layout, tr("Now plug the USB plug into one of the USB ports on your computer, laptop or docking station."));
    layout->addStretch(1);
    addPicture(layout, ResourceConfigurationWizardCableNotConnectedUsb);
}

int CableNotConnectedUsb::nextId() const
{
    return PAGE_TEST_CONNECTION;
}

} // namespace gui::wizard::configuration
