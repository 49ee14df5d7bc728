/*
 * Builds a state machine given a StateHost, sets the fixture's durations and two postpones,
 * enables it, and spies on its stateChanged and customSignal signals. pulse feeds ticks, each
 * optionally preceded by activity. takeCustomSignals drains the recorded signal ids.
 */
#include "support/state/SitStandMachine.h"

namespace support::state {

SitStandMachine::SitStandMachine(ushort timerMode, ushort startPosition)
    : m_machine(std::make_unique<::state::postura::Machine>())
{
    ::state::postura::Machine& m = *m_machine;
    m.doInitialize(new ::state::postura::StateHost(&m));
    m.setTimerMode(timerMode);
    m.setStartPosition(startPosition);
    m.setSittingDuration(kSitting);
    m.setStandingDuration(kStanding);
    m.setPostponeDuration(kPostpone);
    m.setPostpones(2);
    m.setEnabled(true);
    // The spies are attached after configuration, so they do not record signals emitted while the
    // machine was being set up.
    m_stateChanged = std::make_unique<QSignalSpy>(&m, SIGNAL(stateChanged()));
    m_customSignals = std::make_unique<QSignalSpy>(&m, SIGNAL(customSignal(ushort)));
}

void SitStandMachine::pulse(int n, int activityEvery)
{
    for (int i = 0; i < n; ++i) {
        // Example: n 5 and activityEvery 2 give activity before pulses 0, 2 and 4; activityEvery 0
        // gives none.
        if (activityEvery > 0 && i % activityEvery == 0)
            m_machine->onActivity();
        m_machine->onPulse();
    }
}

void SitStandMachine::switchTo(std::initializer_list<ushort> path)
{
    for (ushort state : path)
        m_machine->doSwitchTo(state);
}

QList<ushort> SitStandMachine::takeCustomSignals()
{
    QList<ushort> ids;
    for (const QList<QVariant>& arguments : *m_customSignals)
        ids << arguments.at(0).value<ushort>();
    // Clearing the spy means each call returns only the signals since the previous call.
    m_customSignals->clear();
    return ids;
}

} // namespace support::state
