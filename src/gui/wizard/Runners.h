#pragma once

namespace gui::wizard {

// Each runs its wizard modally and says whether it was finished. Parking the state machine and
// the desk tracking around a run is the caller's part.
bool runConfiguration();
bool runSittingPosition();
bool runStandingPosition();
bool runCalibrateDesk();
bool runHotkey();
bool runDeskAutoAdjust();
bool runDeskError();

} // namespace gui::wizard
