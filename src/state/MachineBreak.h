/*
 * Keeps the break settings in plain fields with inline accessors. Taking, postponing, prompting
 * and ignoring are no-ops here that report false, ready to be overridden. Suspension and idle
 * counting are implemented in the source file.
 */
#pragma once

#include "state/Machine.h"
#include "state/MachineBreakInterface.h"

namespace state {

// The engine plus what any break reminder needs; the requests get their meaning in a subclass.
class MachineBreak : public Machine, public virtual MachineBreakInterface
{
    Q_OBJECT

public:
    explicit MachineBreak(QObject* parent = nullptr);

    void setEnabled(bool enabled) override;

    bool canTake() const override { return false; }
    void takeNow() override {}
    bool canPostpone() const override { return false; }
    void postpone() override {}
    bool isPrompting() const override { return false; }
    void ignore() override {}
    bool suspend() override;
    void resume() override;

    int sittingDuration() const override { return m_sittingDuration; }
    void setSittingDuration(int seconds) override { m_sittingDuration = seconds; }
    int standingDuration() const override { return m_standingDuration; }
    void setStandingDuration(int seconds) override { m_standingDuration = seconds; }
    int postponeDuration() const override { return m_postponeDuration; }
    void setPostponeDuration(int seconds) override { m_postponeDuration = seconds; }
    bool isPromptShown() const override { return m_promptShown; }
    void setPromptShown(bool shown) override { m_promptShown = shown; }
    ushort postpones() const override { return m_postpones; }
    void setPostpones(ushort postpones) override { m_postpones = postpones; }
    ushort postponeCount() const override { return m_postponeCount; }
    void incrementPostponeCount() override { ++m_postponeCount; }
    // With postpones at 0 the limit counts as reached straight away.
    bool isPostponeLimitReached() const override { return m_postponeCount >= m_postpones; }
    void resetPostponeCount() override { m_postponeCount = 0; }
    ushort idlePeriod() const override { return m_idlePeriod; }
    void setIdlePeriod(ushort pulses) override;
    bool idleTick() override;
    bool isSuspended() const override { return m_suspended; }

public slots:
    void onActivity() override;

private:
    int m_sittingDuration = 0;
    int m_standingDuration = 0;
    int m_postponeDuration = 0;
    bool m_promptShown = false;
    ushort m_postpones = 0;
    ushort m_postponeCount = 0;
    ushort m_idlePeriod = 0;
    // Pulses since the last activity or the last change of the period; idleTick wraps it back to
    // 0.
    ushort m_idleCounter = 0;
    // Set only by a successful suspend and cleared only by resume; while set, setEnabled has no
    // effect.
    bool m_suspended = false;
};

} // namespace state
