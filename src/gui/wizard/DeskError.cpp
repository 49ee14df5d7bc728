/*
 * Builds the reconnection wizard from the setup's five cable and connection pages, told apart from
 * the setup by the wizard type given to Base. It starts at the connect-cable page, the lowest
 * registered id, and keeps Cancel on its last page.
 */
#include "gui/wizard/DeskError.h"

#include "gui/wizard/Types.h"
#include "gui/wizard/configuration/CableNotConnected.h"
#include "gui/wizard/configuration/CableNotConnectedUsb.h"
#include "gui/wizard/configuration/ConnectCable.h"
#include "gui/wizard/configuration/NoCable.h"
#include "gui/wizard/configuration/TestConnection.h"

namespace gui::wizard {

DeskError::DeskError(QWidget* parent)
    : Base(WIZARD_DESK_ERROR, parent)
{
    setOption(QWizard::NoCancelButtonOnLastPage, false);
    setPage(PAGE_CONNECT_CABLE, new configuration::ConnectCable(this));
    setPage(PAGE_NO_CABLE, new configuration::NoCable(this));
    setPage(PAGE_CABLE_NOT_CONNECTED, new configuration::CableNotConnected(this));
    setPage(PAGE_CABLE_NOT_CONNECTED_USB, new configuration::CableNotConnectedUsb(this));
    setPage(PAGE_TEST_CONNECTION, new configuration::TestConnection(this));
}

} // namespace gui::wizard
