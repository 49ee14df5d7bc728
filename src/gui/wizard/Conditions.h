#pragma once

#include <QString>

namespace desk {
class Controller_;
}

namespace gui::wizard {

// The desk the wizards show and move: the one the controller around them drives.
desk::Controller_& deskController();

// A usable electric desk: a driver is connected and it is not the manual one.
bool isDeskConnected();
bool deskHasCapability(int mask);
// The desktop is known to have no notification area, so the program has no icon.
bool lacksNotificationArea();
// The baseline period: the configuration's reminder level 0 until its end date.
bool isMonitorOnly();
// A user whose setup an earlier version completed, who sees only the steps that are new to them.
bool isConfigurationUpgrade();
// Fills a rich text's %1 with the configured support contact and %2 with its address (and %3 with
// the extra text), each escaped, in one pass so that a placeholder inside them stays as it is.
QString withSupportLink(const QString& text, const QString& extra = QString());

} // namespace gui::wizard
