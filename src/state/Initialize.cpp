/*
 * Builds the single posture machine only once per process: it installs its rules through a new
 * host, then sets computer-use timer mode.
 */
#include "state/Initialize.h"

#include "state/postura/Machine.h"
#include "state/postura/StateHost.h"
#include "state/postura/Types.h"

namespace state {

void initialize()
{
    static bool initialized = false;
    if (initialized)
        return;
    initialized = true;
    postura::Machine& machine = postura::Machine::instance();
    auto* host = new postura::StateHost(&machine);
    machine.doInitialize(host);
    machine.setTimerMode(postura::TIMER_MODE_COMPUTER_USE);
}

} // namespace state
