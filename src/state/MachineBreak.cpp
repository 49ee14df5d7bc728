/*
 * Adds suspension and idle counting to the engine. While suspended, setEnabled is ignored, so only
 * resume enables the machine again. idleTick counts pulses without activity, and onActivity
 * restarts that count before recording the activity.
 */
#include "state/MachineBreak.h"

namespace state {

MachineBreak::MachineBreak(QObject* parent)
    : Machine(parent)
{
}

void MachineBreak::setEnabled(bool enabled)
{
    if (!m_suspended)
        Machine::setEnabled(enabled);
}

bool MachineBreak::suspend()
{
    if (!isEnabled())
        return false;
    m_suspended = true;
    Machine::setEnabled(false);
    return true;
}

void MachineBreak::resume()
{
    if (!m_suspended)
        return;
    m_suspended = false;
    Machine::setEnabled(true);
}

void MachineBreak::setIdlePeriod(ushort pulses)
{
    m_idlePeriod = pulses;
    m_idleCounter = 0;
}

bool MachineBreak::idleTick()
{
    const int counter = m_idleCounter;
    const int period = m_idlePeriod;
    // With period 3 the calls return false, false, true and then repeat. A period of 0 or 1
    // returns true on every call.
    if (counter < period - 1) {
        m_idleCounter = static_cast<ushort>(counter + 1);
        return false;
    }
    m_idleCounter = 0;
    return true;
}

void MachineBreak::onActivity()
{
    m_idleCounter = 0;
    Machine::onActivity();
}

} // namespace state
