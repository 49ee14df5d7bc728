/*
 * Each runner builds its wizard on the stack without a parent, runs it modally and returns true
 * only when it was accepted. A wizard refused because another one is running counts as not
 * finished.
 */
#include "gui/wizard/Runners.h"

#include "gui/wizard/CalibrateDesk.h"
#include "gui/wizard/Configuration.h"
#include "gui/wizard/DeskAutoAdjust.h"
#include "gui/wizard/DeskError.h"
#include "gui/wizard/Hotkey.h"
#include "gui/wizard/SittingPosition.h"
#include "gui/wizard/StandingPosition.h"

namespace gui::wizard {

namespace {
template <typename Wizard>
bool run()
{
    // The wizard is destroyed when run returns, which also clears the running-wizard pointer if it
    // still names it.
    Wizard wizard;
    return wizard.exec() == QDialog::Accepted;
}
} // namespace

bool runConfiguration()
{
    return run<Configuration>();
}

bool runSittingPosition()
{
    return run<SittingPosition>();
}

bool runStandingPosition()
{
    return run<StandingPosition>();
}

bool runCalibrateDesk()
{
    return run<CalibrateDesk>();
}

bool runHotkey()
{
    return run<Hotkey>();
}

bool runDeskAutoAdjust()
{
    return run<DeskAutoAdjust>();
}

bool runDeskError()
{
    return run<DeskError>();
}

} // namespace gui::wizard
