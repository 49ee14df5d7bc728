#pragma once

#include "state/MachineInterface.h"

namespace state {

// A break-reminder machine: period durations, postpones, idle counting and its own suspension.
class MachineBreakInterface : public virtual MachineInterface
{
public:
    virtual bool canTake() const = 0;
    virtual void takeNow() = 0;
    virtual bool canPostpone() const = 0;
    virtual void postpone() = 0;
    virtual bool isPrompting() const = 0;
    virtual void ignore() = 0;
    // Returns whether the machine was enabled (and is now suspended).
    virtual bool suspend() = 0;
    virtual void resume() = 0;

    virtual int sittingDuration() const = 0;
    virtual void setSittingDuration(int seconds) = 0;
    virtual int standingDuration() const = 0;
    virtual void setStandingDuration(int seconds) = 0;
    virtual int postponeDuration() const = 0;
    virtual void setPostponeDuration(int seconds) = 0;
    virtual bool isPromptShown() const = 0;
    virtual void setPromptShown(bool shown) = 0;
    virtual ushort postpones() const = 0;
    virtual void setPostpones(ushort postpones) = 0;
    virtual ushort postponeCount() const = 0;
    virtual void incrementPostponeCount() = 0;
    virtual bool isPostponeLimitReached() const = 0;
    virtual void resetPostponeCount() = 0;
    virtual ushort idlePeriod() const = 0;
    virtual void setIdlePeriod(ushort pulses) = 0;
    // One pulse without activity; true on every idle-period-th call in a row.
    virtual bool idleTick() = 0;
    virtual bool isSuspended() const = 0;
};

} // namespace state
