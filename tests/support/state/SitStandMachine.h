#pragma once

#include "state/postura/Machine.h"
#include "state/postura/StateHost.h"
#include "state/postura/Types.h"

#include <QSignalSpy>
#include <memory>

namespace support::state {

// A fresh, initialised and enabled sit-stand machine with its rules and the usual durations
// (45 min sitting, 15 min standing, 5 min postpone, two postpones), never started: the test pulses it.
class SitStandMachine
{
public:
    static constexpr int kSitting = 2700;
    static constexpr int kStanding = 900;
    static constexpr int kPostpone = 300;

    explicit SitStandMachine(ushort timerMode = ::state::postura::TIMER_MODE_COMPUTER_USE,
                             ushort startPosition = ::state::postura::START_POSITION_LAST);

    ::state::postura::Machine& machine() { return *m_machine; }
    ::state::postura::Machine* operator->() { return m_machine.get(); }

    // n pulses; with activity before every one of them, or before every activityEvery-th (0: none).
    void pulse(int n, int activityEvery = 0);
    void active(int n) { pulse(n, 1); }
    void idle(int n) { pulse(n, 0); }
    // Switches along a path of states, in order.
    void switchTo(std::initializer_list<ushort> path);

    QSignalSpy& stateChanged() { return *m_stateChanged; }
    QSignalSpy& customSignals() { return *m_customSignals; }
    QList<ushort> takeCustomSignals();

private:
    std::unique_ptr<::state::postura::Machine> m_machine;
    std::unique_ptr<QSignalSpy> m_stateChanged;
    std::unique_ptr<QSignalSpy> m_customSignals;
};

} // namespace support::state
