#include "state/postura/StateHost.h"

#include "core/Log.h"
#include "state/postura/MachineInterface.h"
#include "state/postura/Types.h"

namespace state::postura {

namespace {
const core::Log log("state.postura.Host");

// A period that had run this long before a break counts the break as one worth reporting.
constexpr quint32 kBreakMinimumPeriod = 600;

// Logs the entry and the exit of a rule.
class Trace
{
public:
    explicit Trace(const char* slot)
        : m_slot(slot)
    {
        log.trace("Entering %1.", QLatin1String(m_slot));
    }
    ~Trace() { log.trace("Leaving %1.", QLatin1String(m_slot)); }
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

private:
    const char* m_slot;
};

using Duration = int (MachineBreakInterface::*)() const;
} // namespace

// The two postures differ only in their timers, durations and which start preference ends them.
struct Posture
{
    ushort periodTimer;
    ushort idleTimer;
    ushort otherPeriodTimer;
    ushort otherIdleTimer;
    ushort deskPosition;
    ushort otherStartPosition; // the start preference that cuts this posture's period short
    Duration duration;
    Duration otherDuration;
    // After a break with the other posture preferred, the period is left this short of its end.
    quint32 shortOfLimit;
};

namespace {
const Posture kSitting{TIMER_SITTING,
                       TIMER_SITTING_IDLE,
                       TIMER_STANDING,
                       TIMER_STANDING_IDLE,
                       DESK_POSITION_SITTING,
                       START_POSITION_STAND,
                       &MachineBreakInterface::sittingDuration,
                       &MachineBreakInterface::standingDuration,
                       0};
const Posture kStanding{TIMER_STANDING,
                        TIMER_STANDING_IDLE,
                        TIMER_SITTING,
                        TIMER_SITTING_IDLE,
                        DESK_POSITION_STANDING,
                        START_POSITION_SIT,
                        &MachineBreakInterface::standingDuration,
                        &MachineBreakInterface::sittingDuration,
                        1};
} // namespace

StateHost::StateHost(QObject* machine)
    : QObject(machine)
    , m_machine(dynamic_cast<MachineInterface*>(machine))
{
    Q_ASSERT(m_machine);
}

void StateHost::onStartPulse()
{
    Trace trace("onStartPulse");
}

void StateHost::onSittingEnter()
{
    Trace trace("onSittingEnter");
    enterPosture(kSitting);
}

void StateHost::onSittingPulse()
{
    Trace trace("onSittingPulse");
    pulsePosture(kSitting);
}

void StateHost::onSittingLeave()
{
    Trace trace("onSittingLeave");
    leavePosture(kSitting);
}

void StateHost::onStandingEnter()
{
    Trace trace("onStandingEnter");
    enterPosture(kStanding);
}

void StateHost::onStandingPulse()
{
    Trace trace("onStandingPulse");
    pulsePosture(kStanding);
}

void StateHost::onStandingLeave()
{
    Trace trace("onStandingLeave");
    leavePosture(kStanding);
}

void StateHost::enterPosture(const Posture& posture)
{
    MachineInterface& m = *m_machine;
    m.setDeskPosition(posture.deskPosition);
    m.resetTimer(posture.otherPeriodTimer);
    m.setTimerLimit(posture.periodTimer, static_cast<quint32>((m.*posture.duration)()));
    if (m.timerMode() != TIMER_MODE_COMPUTER_USE) {
        m.deactivateTimer(posture.idleTimer);
        m.resetTimer(posture.idleTimer);
        m.activateTimer(posture.periodTimer);
        return;
    }
    // With computer use the period runs only while the user works (see the pulse).
    if (m.isTimerExpired(posture.periodTimer))
        m.resetTimer(posture.periodTimer);
    m.deactivateTimer(posture.periodTimer);
    m.setTimerLimit(posture.idleTimer, static_cast<quint32>((m.*posture.otherDuration)()));
    m.resetTimer(posture.idleTimer);
    m.deactivateTimer(posture.idleTimer);
    // Starting fresh in the posture the user prefers not to start in: the first pulse sees a
    // completed break and ends the period.
    if (m.previousState() == STATE_START && m.timerValue(TIMER_RESTORED) != 1 &&
        m.startPosition() == posture.otherStartPosition)
        m.setTimerValue(posture.idleTimer, m.timerLimit(posture.idleTimer));
}

void StateHost::pulsePosture(const Posture& posture)
{
    MachineInterface& m = *m_machine;
    if (m.timerMode() != TIMER_MODE_COMPUTER_USE) {
        if (m.isTimerExpired(posture.periodTimer) && !m.isSuspended())
            m.doSwitchTo(STATE_WARNING);
        return;
    }
    if (m.isTimerExpired(posture.idleTimer))
        takeBreak(posture);
    if (m.isTimerExpired(posture.periodTimer) && !m.isSuspended()) {
        m.doSwitchTo(STATE_WARNING);
        return;
    }
    if (m.hasActivity()) {
        creditPause(posture);
        return;
    }
    if (m.isTimerActive(posture.periodTimer))
        m.activateTimer(posture.idleTimer);
    // The period goes on counting through the first idle seconds, then waits for the user.
    if (m.idleTick())
        m.deactivateTimer(posture.periodTimer);
}

void StateHost::takeBreak(const Posture& posture)
{
    MachineInterface& m = *m_machine;
    const quint32 count = m.timerValue(posture.periodTimer);
    if (count >= kBreakMinimumPeriod && count >= (m.timerLimit(posture.periodTimer) >> 1))
        m.customSignal(SIGNAL_BREAK);
    m.setTimerLimit(posture.periodTimer, static_cast<quint32>((m.*posture.duration)()));
    m.resetTimer(posture.periodTimer);
    m.resetTimer(posture.idleTimer);
    m.resetTimer(posture.otherPeriodTimer);
    m.resetTimer(posture.otherIdleTimer);
    m.deactivateTimer(posture.idleTimer);
    m.resetPostponeCount();
    m.setPromptShown(false);
    if (m.startPosition() == posture.otherStartPosition) {
        const quint32 limit = m.timerLimit(posture.periodTimer);
        m.setTimerValue(posture.periodTimer, limit > posture.shortOfLimit ? limit - posture.shortOfLimit : 0);
    }
}

// Back from a pause shorter than a break: at least as much of the period is left as the pause lasted.
void StateHost::creditPause(const Posture& posture)
{
    MachineInterface& m = *m_machine;
    const quint32 pause = m.timerValue(posture.idleTimer);
    const quint32 limit = m.timerLimit(posture.periodTimer);
    const quint32 remaining = limit - m.timerValue(posture.periodTimer);
    if (pause > 0 && remaining < pause)
        m.setTimerValue(posture.periodTimer, pause >= limit ? 0 : limit - pause);
    m.activateTimer(posture.periodTimer);
    m.resetTimer(posture.idleTimer);
    m.deactivateTimer(posture.idleTimer);
}

void StateHost::leavePosture(const Posture& posture)
{
    m_machine->deactivateTimer(posture.periodTimer);
    m_machine->deactivateTimer(posture.idleTimer);
}

void StateHost::onWarningEnter()
{
    Trace trace("onWarningEnter");
    MachineInterface& m = *m_machine;
    const int limit = m.deskPosition() == DESK_POSITION_SITTING ? m.standingDuration() : m.sittingDuration();
    m.setTimerLimit(TIMER_WARING_IDLE, static_cast<quint32>(limit));
    m.resetTimer(TIMER_WARING_IDLE);
    m.activateTimer(TIMER_WARING_IDLE);
}

void StateHost::onWarningPulse()
{
    Trace trace("onWarningPulse");
    MachineInterface& m = *m_machine;
    if (m.hasActivity()) {
        m.resetTimer(TIMER_WARING_IDLE);
        return;
    }
    if (!m.isTimerExpired(TIMER_WARING_IDLE))
        return;
    // The user was away as long as a break while the reminder was up: it was a break.
    log.debug("TIMER_WARING_IDLE timeout reached.");
    m.customSignal(SIGNAL_WARNING_IDLE_TIMEOUT);
    m.setPromptShown(false);
    for (ushort timer : {TIMER_STANDING, TIMER_STANDING_IDLE, TIMER_SITTING, TIMER_SITTING_IDLE})
        m.resetTimer(timer);
    if (m.deskPosition() == DESK_POSITION_SITTING)
        m.doSwitchTo(STATE_SITTING);
    else if (m.deskPosition() == DESK_POSITION_STANDING)
        m.doSwitchTo(STATE_STANDING);
}

void StateHost::onWarningLeave()
{
    Trace trace("onWarningLeave");
    m_machine->deactivateTimer(TIMER_WARING_IDLE);
}

void StateHost::onWrongEnter()
{
    Trace trace("onWrongEnter");
    m_machine->setTimerLimit(TIMER_WRONG, 60);
    m_machine->resetTimer(TIMER_WRONG);
    m_machine->activateTimer(TIMER_WRONG);
}

void StateHost::onWrongPulse()
{
    Trace trace("onWrongPulse");
    if (m_machine->isTimerExpired(TIMER_WRONG))
        m_machine->doSwitchTo(STATE_WRONG_STANDBY);
}

void StateHost::onWrongLeave()
{
    Trace trace("onWrongLeave");
    m_machine->deactivateTimer(TIMER_WRONG);
}

void StateHost::onWrongStandbyEnter()
{
    Trace trace("onWrongStandbyEnter");
    // Only passed through: after a minute at a wrong height the last posture's period resumes.
    m_machine->doSwitchTo(m_machine->deskPosition() == DESK_POSITION_STANDING ? STATE_STANDING : STATE_SITTING);
}

void StateHost::onWrongStandbyPulse()
{
    Trace trace("onWrongStandbyPulse");
}

void StateHost::onWrongStandbyLeave()
{
    Trace trace("onWrongStandbyLeave");
}

void StateHost::onErrorStandbyEnter()
{
    Trace trace("onErrorStandbyEnter");
    m_machine->setDeskPosition(DESK_POSITION_ERROR);
}

void StateHost::onErrorStandbyPulse()
{
    Trace trace("onErrorStandbyPulse");
}

void StateHost::onErrorStandbyLeave()
{
    Trace trace("onErrorStandbyLeave");
}

} // namespace state::postura
