/*
 * Implements the sit-stand machine on top of MachineBreak. doInitialize registers the states with
 * the host's slots, the allowed transitions and the timers, and the take, postpone and ignore
 * requests move between states through doSwitchTo. Switching into a posture runs the host's enter
 * rule, so code that must keep a period's count and limit reads them first and writes them back
 * after the switch. toByteArray and fromByteArray save and restore the posture, postpone count,
 * prompt flag, desk position and every timer as one base64 snapshot. A restore only resumes a
 * sitting or standing period, and only if the snapshot is younger than at least one of the two
 * durations.
 */
#include "state/postura/Machine.h"

#include "core/Clock.h"
#include "core/Log.h"
#include "state/postura/Names.h"
#include "state/postura/Types.h"

#include <limits>
#include <optional>

namespace state::postura {

namespace {
// Trace and request messages go to this category; saving and restoring a snapshot log under
// snapshotLog.
const core::Log log("state.postura.Machine");
const core::Log snapshotLog("state.Machine");

// The host's rules for one state; a null slot leaves that signal unconnected.
struct Handlers
{
    ushort state;
    // Each non-null slot is a SLOT() signature string naming one of the host's slots.
    const char* enter;
    const char* pulse;
    const char* leave;
};

// One source state and every state it may switch to; a target absent from its list is not
// registered as a transition.
struct Transitions
{
    ushort from;
    std::initializer_list<ushort> to;
};

// Every entry of a snapshot after the five leading fields is one timer.
constexpr int kTimerFieldsStart = 5;

// A posture's period timer and state.
struct Period
{
    ushort timer;
    ushort state;
};

// None for a desk position that names no posture.
std::optional<Period> periodOf(ushort deskPosition)
{
    // Any other desk position has no period, so postpone does nothing for it and ignore only
    // handles the wrong position.
    if (deskPosition == DESK_POSITION_SITTING)
        return Period{TIMER_SITTING, STATE_SITTING};
    if (deskPosition == DESK_POSITION_STANDING)
        return Period{TIMER_STANDING, STATE_STANDING};
    return std::nullopt;
}

// Switches to the period's posture and carries the period on with the given limit: the posture's
// enter rules would reset or stop it, and start it again from its full length.
void continuePeriod(Machine& machine, const Period& period, quint32 limit)
{
    const quint32 count = machine.timerValue(period.timer);
    machine.doSwitchTo(period.state);
    machine.setTimerValue(period.timer, count);
    // The limit is written last because the enter rule sets the period's limit to the posture's
    // full duration.
    machine.setTimerLimit(period.timer, limit);
}

// Decimal text of a value; every numeric snapshot field is written this way.
QByteArray number(quint64 value)
{
    return QByteArray::number(value);
}

// Seconds from an ISO timestamp to now, or 0 when the text does not parse.
quint32 secondsSince(const QByteArray& written)
{
    const QDateTime moment = QDateTime::fromString(QString::fromLatin1(written), Qt::ISODate);
    if (!moment.isValid())
        return 0;
    const qint64 seconds = moment.secsTo(core::Clock::currentDateTime());
    // A moment in the future, or one too far back to count, is as good as forever ago.
    if (seconds < 0 || seconds > std::numeric_limits<quint32>::max())
        return std::numeric_limits<quint32>::max();
    return static_cast<quint32>(seconds);
}
} // namespace

// A function-local static, built on the first call and shared by every later caller.
Machine& Machine::instance()
{
    static Machine machine;
    return machine;
}

Machine::Machine(QObject* parent)
    : MachineBreak(parent)
{
}

void Machine::doInitialize(QObject* host)
{
    log.trace("Entering doInitialize.");
    // No state has a branch rule.
    const Handlers handlers[] = {
        {STATE_START, nullptr, SLOT(onStartPulse()), nullptr},
        {STATE_SITTING, SLOT(onSittingEnter()), SLOT(onSittingPulse()), SLOT(onSittingLeave())},
        {STATE_STANDING, SLOT(onStandingEnter()), SLOT(onStandingPulse()), SLOT(onStandingLeave())},
        {STATE_WRONG, SLOT(onWrongEnter()), SLOT(onWrongPulse()), SLOT(onWrongLeave())},
        {STATE_WARNING, SLOT(onWarningEnter()), SLOT(onWarningPulse()), SLOT(onWarningLeave())},
        {STATE_TAKING, nullptr, nullptr, nullptr},
        {STATE_ERROR, nullptr, nullptr, nullptr},
        {STATE_WRONG_STANDBY, SLOT(onWrongStandbyEnter()), SLOT(onWrongStandbyPulse()), SLOT(onWrongStandbyLeave())},
        {STATE_ERROR_STANDBY, SLOT(onErrorStandbyEnter()), SLOT(onErrorStandbyPulse()), SLOT(onErrorStandbyLeave())},
        {STATE_REMOTE_DESKTOP, nullptr, nullptr, nullptr},
        {STATE_DESK_CONFIGURATION, nullptr, nullptr, nullptr},
    };
    for (const Handlers& entry : handlers)
        addState(entry.state, host, nullptr, entry.enter, entry.pulse, entry.leave);

    static const Transitions transitions[] = {
        {STATE_START,
         {STATE_SITTING, STATE_STANDING, STATE_TAKING, STATE_WRONG, STATE_ERROR, STATE_REMOTE_DESKTOP,
          STATE_DESK_CONFIGURATION}},
        {STATE_SITTING,
         {STATE_STANDING, STATE_WARNING, STATE_TAKING, STATE_WRONG, STATE_ERROR, STATE_REMOTE_DESKTOP,
          STATE_DESK_CONFIGURATION}},
        {STATE_STANDING,
         {STATE_SITTING, STATE_WARNING, STATE_TAKING, STATE_WRONG, STATE_ERROR, STATE_REMOTE_DESKTOP,
          STATE_DESK_CONFIGURATION}},
        {STATE_WRONG,
         {STATE_SITTING, STATE_STANDING, STATE_TAKING, STATE_WRONG_STANDBY, STATE_ERROR, STATE_REMOTE_DESKTOP,
          STATE_DESK_CONFIGURATION}},
        {STATE_WARNING,
         {STATE_TAKING, STATE_SITTING, STATE_STANDING, STATE_WRONG, STATE_ERROR, STATE_REMOTE_DESKTOP,
          STATE_DESK_CONFIGURATION}},
        {STATE_TAKING,
         {STATE_SITTING, STATE_STANDING, STATE_WRONG, STATE_ERROR, STATE_REMOTE_DESKTOP, STATE_DESK_CONFIGURATION}},
        {STATE_ERROR,
         {STATE_SITTING, STATE_STANDING, STATE_WARNING, STATE_TAKING, STATE_ERROR_STANDBY, STATE_REMOTE_DESKTOP,
          STATE_DESK_CONFIGURATION}},
        {STATE_WRONG_STANDBY,
         {STATE_SITTING, STATE_STANDING, STATE_WARNING, STATE_TAKING, STATE_ERROR, STATE_REMOTE_DESKTOP,
          STATE_DESK_CONFIGURATION}},
        {STATE_ERROR_STANDBY,
         {STATE_SITTING, STATE_STANDING, STATE_WARNING, STATE_TAKING, STATE_ERROR, STATE_REMOTE_DESKTOP,
          STATE_DESK_CONFIGURATION}},
        {STATE_REMOTE_DESKTOP, {STATE_START, STATE_DESK_CONFIGURATION}},
        {STATE_DESK_CONFIGURATION,
         {STATE_START, STATE_SITTING, STATE_STANDING, STATE_WARNING, STATE_TAKING, STATE_ERROR, STATE_WRONG,
          STATE_ERROR_STANDBY, STATE_WRONG_STANDBY, STATE_REMOTE_DESKTOP}},
    };
    // Each pair is registered separately, so a posture cannot switch back to STATE_START because
    // that state is not in the posture's list.
    for (const Transitions& entry : transitions)
        for (ushort to : entry.to)
            addTransition(entry.from, to);

    // TIMER_RESTORED is among these eleven timers; fromByteArray sets it to 1 after restoring a
    // period.
    for (ushort id :
         {TIMER_RESTORED, TIMER_SITTING, TIMER_SITTING_IDLE, TIMER_STANDING, TIMER_STANDING_IDLE, TIMER_WARING_IDLE,
          TIMER_RESERVED_7, TIMER_WRONG, TIMER_RESERVED_21, TIMER_RESERVED_30, TIMER_RESERVED_31})
        addTimer(id);

    setIdlePeriod(10);
    // The initial state is set only after every state, transition and timer has been added.
    setInitialState(STATE_START);
    log.trace("Leaving doInitialize.");
}

// Only the current posture's limits change and the counts stay as they are. A shortened duration
// can therefore leave a count already past its limit, which the next pulse treats as expired. Each
// idle limit is the other posture's duration, as in enterPosture.
void Machine::updateTimers()
{
    switch (currentState()) {
    case STATE_SITTING:
        setTimerLimit(TIMER_SITTING, sittingDuration());
        setTimerLimit(TIMER_SITTING_IDLE, standingDuration());
        break;
    case STATE_STANDING:
        setTimerLimit(TIMER_STANDING, standingDuration());
        // In elapsed-time mode the standing idle timer keeps its limit.
        if (m_timerMode == TIMER_MODE_COMPUTER_USE)
            setTimerLimit(TIMER_STANDING_IDLE, sittingDuration());
        break;
    default:
        break;
    }
}

bool Machine::canTake() const
{
    // Standby blocks a take in every state; each state that allows one lists STATE_TAKING among
    // its transitions.
    if (m_standby)
        return false;
    switch (currentState()) {
    case STATE_SITTING:
    case STATE_STANDING:
    case STATE_WRONG:
    case STATE_WARNING:
    case STATE_WRONG_STANDBY:
        return true;
    default:
        return false;
    }
}

void Machine::takeNow()
{
    if (!canTake())
        return;
    log.debug("Manual take request.");
    doSwitchTo(STATE_TAKING);
}

bool Machine::isPrompting() const
{
    // Both the reminder state and an active take count as a prompt.
    return currentState() == STATE_WARNING || currentState() == STATE_TAKING;
}

bool Machine::canPostpone() const
{
    // Example: with postpones() at 2, two postponements already counted make this false even while
    // prompting.
    return postponeCount() < postpones() && isPrompting();
}

void Machine::postpone()
{
    // The desk position, not the current state, picks the period that goes on.
    const std::optional<Period> period = periodOf(m_deskPosition);
    if (!period)
        return;
    log.debug("Postpone request.");
    quint32 limit = timerLimit(period->timer);
    // Only an expired period gets extra time and counts as a postponement; one that has not
    // expired just resumes with its limit. Example: limit 1800 reached at count 1800 with
    // postponeDuration 300 gives a limit of 2100, so the period runs 300 more seconds.
    if (isTimerExpired(period->timer)) {
        limit += static_cast<quint32>(postponeDuration());
        incrementPostponeCount();
    }
    continuePeriod(*this, *period, limit);
}

void Machine::ignore()
{
    if (!isPrompting())
        return;
    log.debug("Ignore request.");
    if (const std::optional<Period> period = periodOf(m_deskPosition)) {
        // The period restarts from zero in the posture the desk reports.
        resetTimer(period->timer);
        doSwitchTo(period->state);
    } else if (m_deskPosition == DESK_POSITION_WRONG) {
        // setDeskPosition stores no value other than the two postures and the wrong position, so
        // this is the only other case.
        doSwitchTo(STATE_WRONG);
    }
    // The postpone count is cleared even when no switch happened.
    resetPostponeCount();
}

void Machine::setDeskPosition(ushort position)
{
    // Positions above standing are stored as sitting: in-between (3) and error (10) both become 1,
    // while wrong (0) is kept.
    const ushort stored = position <= DESK_POSITION_STANDING ? position : ushort(DESK_POSITION_SITTING);
    // An unchanged position is neither stored again nor logged.
    if (stored == m_deskPosition)
        return;
    m_deskPosition = stored;
    log.debug("Desk position changed to %1.", deskPositionName(stored));
}

void Machine::setTimerMode(ushort mode)
{
    // Any mode other than computer use, unknown values included, becomes elapsed time.
    m_timerMode = mode == TIMER_MODE_COMPUTER_USE ? mode : ushort(TIMER_MODE_ELAPSED_TIME);
}

// The fields are an ISO timestamp, the current state, the postpone count, the prompt flag (1 or
// 0), the desk position, then one field per timer. A timer field is the base64 of text such as
// {2,1,120,1800}, meaning id, active flag, count and limit. Encoding each timer field keeps its
// commas from splitting the outer list, which is itself base64-encoded after joining.
QByteArray Machine::toByteArray() const
{
    snapshotLog.debug("Creating state machine byte array data.");
    QList<QByteArray> fields;
    fields << core::Clock::currentDateTime().toString(Qt::ISODate).toLatin1() << number(currentState())
           << number(postponeCount()) << number(isPromptShown() ? 1 : 0) << number(m_deskPosition);
    for (int id : timerIds()) {
        const auto timer = static_cast<ushort>(id);
        const QByteArray entry = "{" + number(timer) + "," + number(isTimerActive(timer) ? 1 : 0) + "," +
                                 number(timerValue(timer)) + "," + number(timerLimit(timer)) + "}";
        fields << entry.toBase64();
    }
    return fields.join(',').toBase64();
}

void Machine::fromByteArray(const QByteArray& data)
{
    // This is cleared first, so an empty, stale or invalid snapshot leaves enterPosture treating
    // the start as fresh.
    setTimerValue(TIMER_RESTORED, 0);
    if (data.isEmpty()) {
        snapshotLog.debug("No byte array data specified.");
        return;
    }
    snapshotLog.debug("Updating internal state from byte array data.");
    // A decoding error gives an empty field list, which then fails the size check below.
    const auto decoded = QByteArray::fromBase64Encoding(data, QByteArray::AbortOnBase64DecodingErrors);
    const QList<QByteArray> fields = decoded ? decoded.decoded.split(',') : QList<QByteArray>();
    // At least one timer entry must follow the five leading fields; anything shorter is invalid
    // data, and every timer is reset.
    if (fields.size() <= kTimerFieldsStart) {
        clearAfterInvalidData();
        return;
    }

    const quint32 elapsed = secondsSince(fields.at(0));
    const ushort savedState = fields.at(1).toUShort();
    const ushort savedPostponeCount = fields.at(2).toUShort();
    // Any nonzero number counts as shown.
    const bool savedPromptShown = fields.at(3).toLongLong() != 0;
    const ushort savedDeskPosition = fields.at(4).toUShort();
    // This returns before anything changes, so the machine stays in its current state. Example:
    // with durations of 1800 and 3600, a snapshot 2000 seconds old is restored and one 4000
    // seconds old is ignored.
    if (elapsed >= static_cast<qint64>(standingDuration()) && elapsed >= static_cast<qint64>(sittingDuration()))
        return;

    snapshotLog.debug("Checking internal state.");
    // Only a posture is resumed; a snapshot taken in any other state goes to the else branch.
    if (savedState == STATE_SITTING || savedState == STATE_STANDING) {
        snapshotLog.debug("Restoring internal state.");
        // A malformed timer entry ends the restore with the entries before it already applied, and
        // then every timer is reset.
        if (!restoreTimers(fields)) {
            clearAfterInvalidData();
            return;
        }
        // The count is rebuilt by increments from zero, so a saved value of 3 ends at 3.
        resetPostponeCount();
        for (ushort i = 0; i < savedPostponeCount; ++i)
            incrementPostponeCount();
        setPromptShown(savedPromptShown);
        setDeskPosition(savedDeskPosition);
        // Setting this before the switch keeps enterPosture from applying the start-position
        // shortcut to a resumed period.
        setTimerValue(TIMER_RESTORED, 1);
        // The stored period goes on where it was, a postponement's longer limit included.
        const Period period =
            savedState == STATE_SITTING ? Period{TIMER_SITTING, STATE_SITTING} : Period{TIMER_STANDING, STATE_STANDING};
        // This is the limit restoreTimers wrote, so the saved limit replaces the full duration the
        // enter rule sets.
        continuePeriod(*this, period, timerLimit(period.timer));
    } else {
        snapshotLog.debug("Resetting internal state.");
        setTimerValue(TIMER_RESTORED, 0);
        // This uses the desk position already held, not the saved one; any value other than
        // sitting, wrong included, leads to standing.
        doSwitchTo(m_deskPosition == DESK_POSITION_SITTING ? STATE_SITTING : STATE_STANDING);
    }
}

// Applies the timer entries in order; false at the first malformed one, whose predecessors stay applied.
bool Machine::restoreTimers(const QList<QByteArray>& fields)
{
    for (int i = kTimerFieldsStart; i < fields.size(); ++i) {
        const QByteArray entry = QByteArray::fromBase64(fields.at(i));
        // The shortest entry that passes, {a,b,c,d} with one-digit values, has 9 bytes.
        if (entry.size() < 9 || !entry.startsWith('{') || !entry.endsWith('}') || !entry.contains(','))
            return false;
        QByteArray inner = entry;
        // Braces are removed wherever they occur before the split, so {2,1,120,1800} gives the
        // four parts 2, 1, 120 and 1800.
        inner.replace('{', QByteArray()).replace('}', QByteArray());
        const QList<QByteArray> parts = inner.split(',');
        if (parts.size() != 4)
            return false;
        // Text that does not parse converts to 0, and the id is not checked against the registered
        // timers.
        const ushort id = parts.at(0).toUShort();
        setTimerValue(id, parts.at(2).toUInt());
        setTimerLimit(id, parts.at(3).toUInt());
        // Only an active flag of exactly 1 activates a timer; nothing here deactivates one.
        if (parts.at(1).toInt() == 1)
            activateTimer(id);
    }
    return true;
}

void Machine::clearAfterInvalidData()
{
    // This resets every registered timer, the postpone count and the prompt flag, and assumes
    // sitting; the current state is not switched.
    snapshotLog.error("State machine byte array data is invalid.");
    for (int id : timerIds())
        resetTimer(static_cast<ushort>(id));
    resetPostponeCount();
    setPromptShown(false);
    setDeskPosition(DESK_POSITION_SITTING);
}

} // namespace state::postura
