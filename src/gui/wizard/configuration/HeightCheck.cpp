#include "gui/wizard/configuration/HeightCheck.h"

#include "desk/Controller.h"
#include "gui/MessageBox.h"
#include "gui/wizard/Conditions.h"

#include <QCoreApplication>

namespace gui::wizard::configuration {

int readableDeskPosition(QWidget* parent)
{
    const int position = deskController().position();
    // A desk at its lowest reads 0; only a missing reading (-1) is no height.
    if (isDeskConnected() && position >= 0)
        return position;
    MessageBox::warning(parent, QCoreApplication::translate("gui::wizard::configuration::HeightCheck",
                                                            "The height of the desk cannot be read. Check that the "
                                                            "desk is connected and try again."));
    return -1;
}

} // namespace gui::wizard::configuration
