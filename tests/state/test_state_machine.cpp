// The generic engine and the break layer, on a machine of made-up states.
#include "state/MachineBreak.h"
#include "support/LogCapture.h"
#include "support/TestMain.h"

#include <QSignalSpy>
#include <QTimerEvent>

namespace {

// State ids leave 2 and 9 unregistered; the refusal and unknown-id tests rely on that.
constexpr ushort kA = 1;
constexpr ushort kB = 3;
constexpr ushort kC = 4;
// Timer ids use the same ushort type as states but are registered separately, and timerIds lists
// them in ascending order.
constexpr ushort kTimer = 7;
constexpr ushort kOtherTimer = 2;

// Records what the engine asks of it; entering kC switches on to kA at once.
class Host : public QObject
{
    Q_OBJECT

public:
    // Set by TestMachine::doInitialize. The pulse and C-enter handlers dereference it, so it must
    // be set before any pulse or switch.
    state::MachineInterface* machine = nullptr;
    // Each handler appends one line, so tests can compare the exact order of the calls the engine
    // made.
    QStringList calls;

public slots:
    void onAEnter() { calls << QStringLiteral("A enter"); }
    void onALeave() { calls << QStringLiteral("A leave"); }
    void onAPulse()
    {
        calls << QStringLiteral("A pulse %1 %2 %3")
                     .arg(machine->timerValue(kOtherTimer))
                     .arg(machine->timerValue(kTimer))
                     .arg(machine->hasActivity() ? QStringLiteral("active") : QStringLiteral("idle"));
        // Counts only from the next pulse on.
        machine->activateTimer(kTimer);
    }
    void onABranch() { calls << QStringLiteral("A branch"); }
    void onBEnter() { calls << QStringLiteral("B enter"); }
    void onBLeave() { calls << QStringLiteral("B leave"); }
    void onCEnter()
    {
        calls << QStringLiteral("C enter");
        // Switching from inside an enter handler makes the engine handle a nested switch;
        // nestedSwitchCompletesFirst checks the outcome.
        machine->doSwitchTo(kA);
    }
};

class TestMachine : public state::MachineBreak
{
public:
    // Registers the states, transitions and timers on the host. Fixture calls it before enabling
    // the machine.
    void doInitialize(QObject* object) override
    {
        auto* host = static_cast<Host*>(object);
        host->machine = this;
        // Slot order is branch, enter, pulse, leave. kA is the only state with pulse and branch
        // slots, so only kA reacts to pulses.
        addState(kA, host, SLOT(onABranch()), SLOT(onAEnter()), SLOT(onAPulse()), SLOT(onALeave()));
        addState(kB, host, nullptr, SLOT(onBEnter()), nullptr, SLOT(onBLeave()));
        // kC has no leave slot, so the nested switch shows no "C leave" line.
        addState(kC, host, nullptr, SLOT(onCEnter()), nullptr, nullptr);
        addTransition(kA, kB);
        addTransition(kA, kB); // twice: no effect
        addTransition(kA, kA); // to itself: ignored
        addTransition(kB, kA);
        addTransition(kB, kC);
        addTransition(kC, kA);
        addTimer(kTimer);
        addTimer(kOtherTimer);
        addTimer(kTimer); // twice: keeps the first
        setInitialState(kA);
    }
    // Serialization is not exercised, so both directions do nothing.
    QByteArray toByteArray() const override { return {}; }
    void fromByteArray(const QByteArray&) override {}
};

// Members are built in the order host, machine, spies and destroyed in reverse. The spies already
// watch the machine when the constructor body initializes it, so they would see any signal from
// setup.
struct Fixture
{
    Fixture()
    {
        machine.doInitialize(&host);
        // Enabled after initialization; disabledMachineIsFrozen shows that a disabled machine
        // ignores pulses and switches.
        machine.setEnabled(true);
    }
    Host host;
    TestMachine machine;
    QSignalSpy changed{&machine, SIGNAL(stateChanged())};
    QSignalSpy updated{&machine, SIGNAL(updated())};
};

} // namespace

class TestStateMachine : public QObject
{
    Q_OBJECT

private slots:
    void pulseTicksTimersThenRunsTheStateRules()
    {
        Fixture f;
        // Only kOtherTimer runs at the first pulse; kTimer is started by the handler during that
        // pulse.
        f.machine.activateTimer(kOtherTimer);
        f.machine.onActivity();
        // Trace: pulse 1 ticks kOtherTimer to 1 while kTimer is still 0 and activity is set, then
        // the handler activates kTimer; pulse 2 ticks them to 2 and 1 after the activity flag was
        // cleared.
        f.machine.onPulse();
        f.machine.onPulse();
        // The pulse handlers see this pulse's tick and the last second's activity; a timer the
        // handler starts counts from the next pulse.
        QCOMPARE(f.host.calls, QStringList({"A pulse 1 0 active", "A branch", "A pulse 2 1 idle", "A branch"}));
        // One updated signal per pulse.
        QCOMPARE(f.updated.count(), 2);
        QVERIFY(!f.machine.hasActivity());
        QCOMPARE(f.changed.count(), 0); // setInitialState emits nothing
    }

    void disabledMachineIsFrozen()
    {
        Fixture f;
        f.machine.activateTimer(kTimer);
        // Disabling after activation shows that the timer is frozen, not merely never started.
        f.machine.setEnabled(false);
        f.machine.onActivity();
        f.machine.onPulse();
        // Even the registered kA to kB transition is ignored while disabled.
        f.machine.doSwitchTo(kB);
        QCOMPARE(f.machine.timerValue(kTimer), 0u);
        QCOMPARE(f.machine.currentState(), kA);
        QVERIFY(f.host.calls.isEmpty());
        QCOMPARE(f.updated.count(), 0);
        QCOMPARE(f.changed.count(), 0);
        QVERIFY(!f.machine.hasActivity()); // cleared even while disabled
    }

    void boundedTimerStopsAtItsLimit()
    {
        Fixture f;
        // With limit 60, 59 pulses reach 59; five more stop at 60, and the timer reads expired
        // once it equals its limit.
        f.machine.setTimerLimit(kTimer, 60);
        f.machine.activateTimer(kTimer);
        for (int i = 0; i < 59; ++i)
            f.machine.onPulse();
        QCOMPARE(f.machine.timerValue(kTimer), 59u);
        QVERIFY(!f.machine.isTimerExpired(kTimer));
        for (int i = 0; i < 5; ++i)
            f.machine.onPulse();
        QCOMPARE(f.machine.timerValue(kTimer), 60u);
        QVERIFY(f.machine.isTimerExpired(kTimer));
        // Raising the limit lets counting resume from 60, and expiry is checked against the new
        // limit.
        f.machine.setTimerLimit(kTimer, 90);
        f.machine.onPulse();
        QCOMPARE(f.machine.timerValue(kTimer), 61u);
        QVERIFY(!f.machine.isTimerExpired(kTimer));

        f.machine.deactivateTimer(kTimer);
        f.machine.onPulse();
        QCOMPARE(f.machine.timerValue(kTimer), 61u); // kept while stopped
        // The pulse rule has started it again; a reset keeps the active flag.
        f.machine.resetTimer(kTimer);
        QCOMPARE(f.machine.timerValue(kTimer), 0u);
        QVERIFY(f.machine.isTimerActive(kTimer));

        // Unbounded: counts on, and counts as expired from the start.
        QVERIFY(f.machine.isTimerExpired(kOtherTimer));
        f.machine.activateTimer(kOtherTimer);
        f.machine.setTimerValue(kOtherTimer, 100000);
        f.machine.onPulse();
        QCOMPARE(f.machine.timerValue(kOtherTimer), 100001u);
    }

    void unknownTimerIds()
    {
        Fixture f;
        // Registration order was kTimer, kOtherTimer, kTimer; the list is sorted and holds no
        // duplicate.
        QCOMPARE(f.machine.timerIds(), std::vector<int>({kOtherTimer, kTimer}));
        // Writes to an unregistered id are dropped, and reads give 0 or false.
        f.machine.setTimerValue(9, 5);
        f.machine.setTimerLimit(9, 5);
        f.machine.activateTimer(9);
        QCOMPARE(f.machine.timerValue(9), 0u);
        QCOMPARE(f.machine.timerLimit(9), 0u);
        QVERIFY(!f.machine.isTimerActive(9));
        QVERIFY(!f.machine.isTimerExpired(9));
    }

    void transitions_data()
    {
        QTest::addColumn<ushort>("from");
        QTest::addColumn<ushort>("to");
        QTest::addColumn<bool>("allowed");
        // Rows cover both directions of the kA/kB pair, a one-way pair, the rejected self-loop and
        // a source with no entries.
        QTest::newRow("registered") << kA << kB << true;
        QTest::newRow("registered twice") << kB << kA << true;
        QTest::newRow("only one way") << kA << kC << false;
        QTest::newRow("to itself") << kA << kA << false;
        QTest::newRow("source without transitions") << ushort(9) << kA << false;
    }

    void transitions()
    {
        QFETCH(ushort, from);
        QFETCH(ushort, to);
        QFETCH(bool, allowed);
        Fixture f;
        QCOMPARE(f.machine.isTransitionAllowed(from, to), allowed);
    }

    void switchLeavesThenEnters()
    {
        Fixture f;
        // The leave slot of the old state runs before the enter slot of the new one, stateChanged
        // fires once, and previousState becomes kA.
        f.machine.doSwitchTo(kB);
        QCOMPARE(f.host.calls, QStringList({"A leave", "B enter"}));
        QCOMPARE(f.machine.currentState(), kB);
        QCOMPARE(f.machine.previousState(), kA);
        QCOMPARE(f.changed.count(), 1);
    }

    void refusedSwitches_data()
    {
        QTest::addColumn<ushort>("target");
        QTest::addColumn<QString>("line");
        // The engine names states by the sit-stand names: 1 is STATE_START, 3 STATE_SITTING.
        QTest::newRow("not allowed from the initial state")
            << kC << "state.Machine: Invalid state transition request from STATE_START to STATE_STANDING.";
        // A switch to the current state is logged as refused, like an unregistered transition.
        QTest::newRow("to the current state")
            << kA << "state.Machine: Invalid state transition request from STATE_START to STATE_START.";
        // State 2 was never added, so the switch fails with no message even at DEBUG.
        QTest::newRow("unregistered target, silently") << ushort(2) << QString();
    }

    void refusedSwitches()
    {
        QFETCH(ushort, target);
        QFETCH(QString, line);
        Fixture f;
        // Records messages of the state category at DEBUG and above while capture lives, so only
        // the switch's messages are kept.
        support::LogCapture capture(QStringLiteral("DEBUG"), {QStringLiteral("state")});
        f.machine.doSwitchTo(target);
        QCOMPARE(f.machine.currentState(), kA);
        QVERIFY(f.host.calls.isEmpty());
        QCOMPARE(f.changed.count(), 0);
        // An empty expected line stands for no message at all.
        QCOMPARE(capture.messages(), line.isEmpty() ? QStringList() : QStringList(line));
    }

    void switchLogsAtDebugAndTrace()
    {
        Fixture f;
        // At TRACE, the entry and exit lines of doSwitchTo appear around the DEBUG switch line.
        support::LogCapture capture(QStringLiteral("TRACE"), {QStringLiteral("state")});
        f.machine.doSwitchTo(kB);
        QCOMPARE(capture.messages(), QStringList({"state.Machine: Entering doSwitchTo.",
                                                  "state.Machine: Switching state from STATE_START to STATE_SITTING.",
                                                  "state.Machine: Leaving doSwitchTo."}));
    }

    void nestedSwitchCompletesFirst()
    {
        Fixture f;
        QStringList seen;
        // Records currentState at each stateChanged emission to show what receivers observe.
        connect(&f.machine, &state::Machine::stateChanged, this,
                [&]() { seen << QString::number(f.machine.currentState()); });
        f.machine.doSwitchTo(kB);
        f.host.calls.clear();
        seen.clear();
        // Trace: leave kB, enter kC, whose handler switches to kA inside the outer switch. Both
        // emissions come after the inner switch has finished, so each reads 1 (kA).
        f.machine.doSwitchTo(kC);
        QCOMPARE(f.host.calls, QStringList({"B leave", "C enter", "A enter"}));
        QCOMPARE(seen, QStringList({"1", "1"})); // both receivers read the state the nested switch left
        // previousState is the inner switch's source, kC, not kB.
        QCOMPARE(f.machine.previousState(), kC);
    }

    void switchBackForgetsThePreviousState()
    {
        Fixture f;
        f.machine.doSwitchTo(kB);
        // Switching back returns to kA and sets previousState to 0, so the second call has nothing
        // to return to and emits nothing.
        f.machine.doSwitchBack();
        QCOMPARE(f.machine.currentState(), kA);
        QCOMPARE(f.machine.previousState(), ushort(0));
        f.machine.doSwitchBack();
        QCOMPARE(f.machine.currentState(), kA);
        // One emission for the switch to kB and one for the first doSwitchBack.
        QCOMPARE(f.changed.count(), 2);
    }

    void startPulsesAtOnce()
    {
        Fixture f;
        // doStart pulses synchronously, so updated can be counted without waiting.
        f.machine.doStart();
        QCOMPARE(f.updated.count(), 1);
        // A timer event whose id the machine did not start must not cause a pulse.
        QTimerEvent foreign(987654);
        QCoreApplication::sendEvent(&f.machine, &foreign);
        QCOMPARE(f.updated.count(), 1);
        // Then once a second, from its own timer.
        QTRY_COMPARE_WITH_TIMEOUT(f.updated.count(), 2, 3000);
    }

    void customSignalThroughTheInterface()
    {
        Fixture f;
        QSignalSpy spy(&f.machine, SIGNAL(customSignal(ushort)));
        // Calls go through the interface reference to check that its overrides reach the machine's
        // signals.
        state::MachineInterface& machine = f.machine;
        machine.customSignal(158);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).value<ushort>(), ushort(158));

        // The connect helpers return whether the connection was made: false for a slot the host
        // does not have.
        QVERIFY(machine.connectStateChanged(&f.host, SLOT(onBEnter())));
        QVERIFY(!machine.connectUpdated(&f.host, SLOT(noSuchSlot())));
    }

    void idleTick_data()
    {
        QTest::addColumn<ushort>("period");
        QTest::addColumn<QString>("pulses"); // i: idle pulse, a: activity
        QTest::addColumn<QString>("results");
        // Each idle pulse writes 1 when idleTick reports the period reached. With period 10 only
        // the tenth does, and then the count starts over.
        QTest::newRow("tenth idle pulse") << ushort(10) << "iiiiiiiiii"
                                          << "0000000001";
        QTest::newRow("and every tenth after") << ushort(10) << "iiiiiiiiiiiiiiiiiiii"
                                               << "00000000010000000001";
        // Activity after five idle pulses restarts the count, so ten more idle pulses are needed.
        QTest::newRow("activity starts again") << ushort(10) << "iiiiiaiiiiiiiiii"
                                               << "00000 0000000001";
        // Periods 1 and 0 both report on every pulse.
        QTest::newRow("period 1") << ushort(1) << "iii"
                                  << "111";
        QTest::newRow("period 0") << ushort(0) << "iii"
                                  << "111";
    }

    void idleTick()
    {
        QFETCH(ushort, period);
        QFETCH(QString, pulses);
        QFETCH(QString, results);
        Fixture f;
        f.machine.setIdlePeriod(period);
        QString seen;
        for (QChar pulse : pulses) {
            if (pulse == QLatin1Char('a')) {
                // The slot the input recorder's signal reaches.
                QVERIFY(QMetaObject::invokeMethod(&f.machine, "onActivity"));
                QVERIFY(f.machine.hasActivity());
                seen += QLatin1Char(' ');
            } else {
                // idleTick is called directly, not through onPulse.
                seen += f.machine.idleTick() ? QLatin1Char('1') : QLatin1Char('0');
            }
        }
        QCOMPARE(seen, results);
    }

    void suspension()
    {
        Fixture f;
        // suspend succeeds only on an enabled machine. It disables the machine, and
        // setEnabled(true) is then ignored.
        QVERIFY(f.machine.suspend());
        QVERIFY(f.machine.isSuspended());
        QVERIFY(!f.machine.isEnabled());
        f.machine.setEnabled(true);
        QVERIFY(!f.machine.isEnabled());
        f.machine.setEnabled(false);
        // resume re-enables the machine even though setEnabled(false) was called while it was
        // suspended.
        f.machine.resume();
        QVERIFY(f.machine.isEnabled());
        QVERIFY(!f.machine.isSuspended());

        f.machine.setEnabled(false);
        // A disabled machine refuses to suspend, so the later resume leaves it disabled.
        QVERIFY(!f.machine.suspend());
        QVERIFY(!f.machine.isSuspended());
        f.machine.resume(); // not suspended: stays disabled
        QVERIFY(!f.machine.isEnabled());
    }

    void postponeLimit()
    {
        Fixture f;
        // With 2 postpones allowed, the limit is reached when the count equals 2, and a reset to 0
        // clears it.
        f.machine.setPostpones(2);
        QVERIFY(!f.machine.isPostponeLimitReached());
        f.machine.incrementPostponeCount();
        QVERIFY(!f.machine.isPostponeLimitReached());
        f.machine.incrementPostponeCount();
        QVERIFY(f.machine.isPostponeLimitReached());
        QCOMPARE(f.machine.postponeCount(), ushort(2));
        f.machine.resetPostponeCount();
        QVERIFY(!f.machine.isPostponeLimitReached());
        // The requests mean nothing until a machine gives them a meaning.
        QVERIFY(!f.machine.canTake());
        QVERIFY(!f.machine.canPostpone());
        QVERIFY(!f.machine.isPrompting());
    }
};

POSTURA_TEST_CORE_MAIN(TestStateMachine)
#include "test_state_machine.moc"
