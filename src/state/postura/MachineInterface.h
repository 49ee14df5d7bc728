#pragma once

#include "state/MachineBreakInterface.h"

namespace state::postura {

// The sit-stand machine's own settings: the posture it assumes, the preferred start posture,
// the timer mode and the user's standby.
class MachineInterface : public virtual MachineBreakInterface
{
public:
    virtual ushort deskPosition() const = 0;
    virtual void setDeskPosition(ushort position) = 0;
    virtual ushort startPosition() const = 0;
    virtual void setStartPosition(ushort position) = 0;
    virtual ushort timerMode() const = 0;
    virtual void setTimerMode(ushort mode) = 0;
    virtual void setStandby(bool standby) = 0;
};

} // namespace state::postura
