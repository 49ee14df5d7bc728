/*
 * The generic engine keeps its states, allowed transitions and timers in maps keyed by id. Setup
 * code calls addState, addTimer, addTransition and setInitialState, then enables the machine and
 * calls doStart. doStart starts a Qt timer, and each timerEvent calls onPulse. While enabled, a
 * pulse ticks every timer, emits the current state's pulse and branch signals, then emits updated.
 * State changes go through doSwitchTo, which checks that the machine is enabled, that the target
 * is registered and that the transition is allowed.
 */
#include "state/Machine.h"

#include "core/Log.h"
#include "state/detail/State.h"
#include "state/detail/Timer.h"
#include "state/postura/Names.h"

#include <QTimerEvent>

namespace state {

namespace {
const core::Log log("state.Machine");
// Milliseconds between pulses, passed to startTimer.
constexpr int kPulseInterval = 1000;
} // namespace

Machine::Machine(QObject* parent)
    : QObject(parent)
{
}

Machine::~Machine() = default;

void Machine::doStart()
{
    log.trace("Entering doStart.");
    log.debug("Starting state machine.");
    // Kills any earlier pulse timer, so a second doStart call never leaves two of them running.
    if (m_pulseTimerId != 0)
        killTimer(m_pulseTimerId);
    m_pulseTimerId = startTimer(kPulseInterval, Qt::PreciseTimer);
    // The first pulse runs at once instead of one interval later.
    onPulse();
    log.trace("Leaving doStart.");
}

void Machine::doSwitchTo(ushort state)
{
    log.trace("Entering doSwitchTo.");
    const auto target = m_states.find(state);
    // A disabled machine or an unregistered target makes the call do nothing. With no current
    // state, the transition check is skipped and any registered state can be entered.
    if (m_enabled && target != m_states.end()) {
        bool allowed = true;
        if (m_current) {
            allowed = isTransitionAllowed(m_current->id(), state);
            if (!allowed) {
                log.debug("Invalid state transition request from %1 to %2.", stateName(m_current->id()),
                          stateName(state));
            } else {
                // The order is leave on the old state, then enter on the new one, then
                // stateChanged.
                emit m_current->leave();
                m_previous = m_current;
                log.debug("Switching state from %1 to %2.", stateName(m_current->id()), stateName(state));
            }
        }
        if (allowed) {
            m_current = target->second;
            emit m_current->enter();
            emit stateChanged();
        }
    }
    log.trace("Leaving doSwitchTo.");
}

void Machine::doSwitchBack()
{
    log.trace("Entering doSwitchBack.");
    if (m_previous) {
        doSwitchTo(m_previous->id());
        // Cleared after switching back, because doSwitchTo recorded the state just left. A second
        // doSwitchBack therefore does nothing instead of bouncing between two states.
        m_previous = nullptr;
    }
    log.trace("Leaving doSwitchBack.");
}

void Machine::setEnabled(bool enabled)
{
    m_enabled = enabled;
}

ushort Machine::currentState() const
{
    return m_current ? m_current->id() : 0;
}

ushort Machine::previousState() const
{
    return m_previous ? m_previous->id() : 0;
}

std::vector<int> Machine::timerIds() const
{
    std::vector<int> ids;
    ids.reserve(m_timers.size());
    // std::map yields the ids in ascending order.
    for (const auto& entry : m_timers)
        ids.push_back(entry.first);
    return ids;
}

detail::Timer* Machine::timer(ushort id) const
{
    const auto found = m_timers.find(id);
    return found == m_timers.end() ? nullptr : found->second;
}

quint32 Machine::timerValue(ushort id) const
{
    const detail::Timer* t = timer(id);
    return t ? t->count() : 0;
}

void Machine::setTimerValue(ushort id, quint32 count)
{
    if (detail::Timer* t = timer(id))
        t->setCount(count);
}

bool Machine::isTimerActive(ushort id) const
{
    const detail::Timer* t = timer(id);
    return t && t->isActive();
}

void Machine::deactivateTimer(ushort id)
{
    if (detail::Timer* t = timer(id))
        t->setActive(false);
}

void Machine::activateTimer(ushort id)
{
    if (detail::Timer* t = timer(id))
        t->setActive(true);
}

void Machine::resetTimer(ushort id)
{
    if (detail::Timer* t = timer(id))
        t->setCount(0);
}

quint32 Machine::timerLimit(ushort id) const
{
    const detail::Timer* t = timer(id);
    return t ? t->limit() : 0;
}

void Machine::setTimerLimit(ushort id, quint32 limit)
{
    if (detail::Timer* t = timer(id))
        t->setLimit(limit);
}

bool Machine::isTimerExpired(ushort id) const
{
    const detail::Timer* t = timer(id);
    return t && t->isExpired();
}

bool Machine::isTransitionAllowed(ushort from, ushort to) const
{
    // A state never transitions to itself; addTransition never stores such a pair either.
    if (from == to)
        return false;
    const auto targets = m_transitions.find(from);
    return targets != m_transitions.end() && targets->second.count(to) > 0;
}

bool Machine::connectStateChanged(QObject* receiver, const char* slot)
{
    return connect(this, SIGNAL(stateChanged()), receiver, slot);
}

bool Machine::connectUpdated(QObject* receiver, const char* slot)
{
    return connect(this, SIGNAL(updated()), receiver, slot);
}

bool Machine::connectCustomSignal(QObject* receiver, const char* slot)
{
    return connect(this, SIGNAL(customSignal(ushort)), receiver, slot);
}

void Machine::addState(ushort id, QObject* host, const char* branch, const char* enter, const char* pulse,
                       const char* leave)
{
    auto* state = new detail::State(id, this);
    const auto link = [state, host](const char* signal, const char* slot) {
        // A failed connect is logged, but the state is still registered without that handler.
        if (slot && !connect(state, signal, host, slot))
            log.error("State %1 cannot reach its handler %2.", stateName(state->id()), QString::fromLatin1(slot));
    };
    link(SIGNAL(branch()), branch);
    link(SIGNAL(enter()), enter);
    link(SIGNAL(pulse()), pulse);
    link(SIGNAL(leave()), leave);
    const auto existing = m_states.find(id);
    // Registering an id again replaces the old object. The current and previous pointers are moved
    // to the new one first, so neither points at the deleted state.
    if (existing != m_states.end()) {
        if (m_current == existing->second)
            m_current = state;
        if (m_previous == existing->second)
            m_previous = state;
        delete existing->second;
        existing->second = state;
    } else {
        m_states.emplace(id, state);
    }
}

void Machine::addTimer(ushort id)
{
    // A repeated id keeps the existing timer and its count.
    if (m_timers.find(id) == m_timers.end())
        m_timers.emplace(id, new detail::Timer(id, this));
}

void Machine::addTransition(ushort from, ushort to)
{
    if (from != to)
        m_transitions[from].insert(to);
}

void Machine::setInitialState(ushort id)
{
    const auto found = m_states.find(id);
    if (found != m_states.end())
        m_current = found->second;
}

void Machine::onPulse()
{
    if (m_enabled) {
        // Timers tick before the state rules run, so the rules see this pulse's counts.
        for (const auto& entry : m_timers)
            entry.second->tick();
        if (m_current) {
            // The pulse rules may switch state; the branch belongs to the state that just pulsed.
            detail::State* pulsed = m_current;
            emit pulsed->pulse();
            emit pulsed->branch();
        }
        emit updated();
    }
    // Cleared on every pulse, even while disabled, so hasActivity reports only activity since the
    // last pulse.
    m_activity = false;
}

void Machine::onActivity()
{
    m_activity = true;
}

void Machine::timerEvent(QTimerEvent* event)
{
    // Other Qt timers on this object are ignored.
    if (event->timerId() == m_pulseTimerId && m_pulseTimerId != 0)
        onPulse();
}

} // namespace state
