/*
 * Shows the desk-side plugging instruction with a picture pushed below it by a stretch, then
 * always sends the wizard on to the computer-side USB page.
 */
#include "gui/wizard/configuration/CableNotConnected.h"

#include "gui/Resources.h"
#include "gui/wizard/Types.h"

#include <QVBoxLayout>

namespace gui::wizard::configuration {

CableNotConnected::CableNotConnected(QWidget* parent)
    : PageBase(parent)
{
    QVBoxLayout* layout = createPageLayout();
    addText(layout, tr("Plug the clear plug into the desk control unit you'll find attached under your desk."));
    layout->addStretch(1);
    addPicture(layout, ResourceConfigurationWizardCableNotConnected);
}

int CableNotConnected::nextId() const
{
    // The USB step always follows, whatever happened before this page.
    return PAGE_CABLE_NOT_CONNECTED_USB;
}

} // namespace gui::wizard::configuration
