#pragma once

#include "state/MachineInterface.h"

#include <QObject>
#include <map>
#include <set>

namespace state {

namespace detail {
class State;
class Timer;
} // namespace detail

// The generic engine: registered states and allowed transitions, counting timers, and a one-second
// pulse that ticks the timers and then runs the current state's rules. Knows nothing of postures.
class Machine : public QObject, public virtual MachineInterface
{
    Q_OBJECT

public:
    explicit Machine(QObject* parent = nullptr);
    ~Machine() override;
    Q_DISABLE_COPY(Machine)

    void doStart() override;
    void doSwitchTo(ushort state) override;
    void doSwitchBack() override;

    bool isEnabled() const override { return m_enabled; }
    void setEnabled(bool enabled) override;
    ushort currentState() const override;
    ushort previousState() const override;

    std::vector<int> timerIds() const override;
    quint32 timerValue(ushort id) const override;
    void setTimerValue(ushort id, quint32 count) override;
    bool isTimerActive(ushort id) const override;
    void deactivateTimer(ushort id) override;
    void activateTimer(ushort id) override;
    void resetTimer(ushort id) override;
    quint32 timerLimit(ushort id) const override;
    void setTimerLimit(ushort id, quint32 limit) override;
    bool isTimerExpired(ushort id) const override;
    void updateTimers() override {}

    bool isTransitionAllowed(ushort from, ushort to) const override;
    bool hasActivity() const override { return m_activity; }

    bool connectStateChanged(QObject* receiver, const char* slot) override;
    bool connectUpdated(QObject* receiver, const char* slot) override;
    bool connectCustomSignal(QObject* receiver, const char* slot) override;

    // Used while initialising; a null slot leaves that signal of the state unconnected.
    void addState(ushort id, QObject* host, const char* branch, const char* enter, const char* pulse,
                  const char* leave);
    void addTimer(ushort id);
    void addTransition(ushort from, ushort to);
    // Makes a registered state current without leave, enter or any signal.
    void setInitialState(ushort id);

signals:
    void stateChanged();
    void updated();
    // Not declared virtual: as a signal it is the implementation of the interface's operation.
    void customSignal(ushort id);

public slots:
    void onPulse() override;
    void onActivity() override;

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    detail::Timer* timer(ushort id) const;

    bool m_enabled = false;
    detail::State* m_current = nullptr;
    detail::State* m_previous = nullptr;
    std::map<ushort, detail::State*> m_states;
    std::map<ushort, std::set<ushort>> m_transitions;
    bool m_activity = false;
    std::map<ushort, detail::Timer*> m_timers;
    int m_pulseTimerId = 0;
};

} // namespace state
