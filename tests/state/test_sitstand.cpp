// The sit-stand machine and its rules, run pulse by pulse.
#include "state/Initialize.h"
#include "state/postura/Names.h"
#include "support/LogCapture.h"
#include "support/TestMain.h"
#include "support/state/SitStandMachine.h"

using namespace state::postura;
using support::state::SitStandMachine;

namespace {

// Used only to make describe()'s text readable when a comparison fails; an id without a case
// prints as its number.
QString timerName(ushort id)
{
    switch (id) {
    case TIMER_RESTORED:
        return QStringLiteral("RESTORED");
    case TIMER_SITTING:
        return QStringLiteral("SITTING");
    case TIMER_SITTING_IDLE:
        return QStringLiteral("SITTING_IDLE");
    case TIMER_STANDING:
        return QStringLiteral("STANDING");
    case TIMER_STANDING_IDLE:
        return QStringLiteral("STANDING_IDLE");
    case TIMER_WARING_IDLE:
        return QStringLiteral("WARING_IDLE");
    case TIMER_WRONG:
        return QStringLiteral("WRONG");
    default:
        return QString::number(id);
    }
}

// One row of a scenario: what happens (pulses with or without activity, or a request), then what
// the machine must show afterwards. Custom signals are always compared: none expected means none.
struct Step
{
    // Pulses steps run the machine's pulse loop. Each other kind makes one request through
    // perform().
    enum Kind
    {
        Pulses,
        Switch,
        Postpone,
        Ignore,
        Take,
        Standby,
        SetTimer
    };
    using Values = std::initializer_list<std::pair<const ushort, quint32>>;

    // Pulses is the default, so steps built by pulses() need not set the kind.
    Kind kind = Pulses;
    int pulses = 0;
    // Passed unchanged to the pulse loop: idle() uses 0 and active() uses 1, and the row with 3
    // puts activity on every third pulse.
    int activityEvery = 0;
    // The target state for Switch, on or off for Standby, and the timer id for SetTimer; value is
    // used only by SetTimer.
    ushort argument = 0;
    quint32 value = 0;

    // 0 has no state name (see names_data), so every row sets the expected state with in().
    ushort state = 0;
    // Only the timers listed in these maps are checked; other timers may hold anything.
    QMap<ushort, quint32> counts;
    QMap<ushort, quint32> limits;
    // Always compared, so an empty list asserts that the step emitted no custom signal.
    QList<ushort> customSignals;
    // -1 leaves the count unchecked, and describe() then leaves that part out; the same holds for
    // stateChanges.
    int postponeCount = -1;
    int stateChanges = -1;

    // Every builder is const and returns a changed copy, so a row is one chained expression
    // starting from pulses() or request().
    Step in(ushort expected) const
    {
        Step s = *this;
        s.state = expected;
        return s;
    }
    Step count(Values values) const
    {
        Step s = *this;
        for (const auto& v : values)
            s.counts.insert(v.first, v.second);
        return s;
    }
    Step limit(Values values) const
    {
        Step s = *this;
        for (const auto& v : values)
            s.limits.insert(v.first, v.second);
        return s;
    }
    // Replaces the expected list rather than adding to it.
    Step emits(QList<ushort> ids) const
    {
        Step s = *this;
        s.customSignals = ids;
        return s;
    }
    Step postponed(int n) const
    {
        Step s = *this;
        s.postponeCount = n;
        return s;
    }
    Step changes(int n) const
    {
        Step s = *this;
        s.stateChanges = n;
        return s;
    }
};

Step pulses(int n, int activityEvery)
{
    Step s;
    s.pulses = n;
    s.activityEvery = activityEvery;
    return s;
}
Step idle(int n)
{
    return pulses(n, 0);
}
Step active(int n)
{
    return pulses(n, 1);
}
// Request steps keep pulses at 0; the kind alone decides what perform() does.
Step request(Step::Kind kind, ushort argument = 0, quint32 value = 0)
{
    Step s;
    s.kind = kind;
    s.argument = argument;
    s.value = value;
    return s;
}
Step switchTo(ushort state)
{
    return request(Step::Switch, state);
}

using Scenario = QVector<Step>;

// Switch goes through doSwitchTo, which refusedTransitions shows can refuse a request, leaving the
// state unchanged.
void perform(SitStandMachine& m, const Step& step)
{
    switch (step.kind) {
    case Step::Pulses:
        m.pulse(step.pulses, step.activityEvery);
        break;
    case Step::Switch:
        m->doSwitchTo(step.argument);
        break;
    case Step::Postpone:
        m->postpone();
        break;
    case Step::Ignore:
        m->ignore();
        break;
    case Step::Take:
        m->takeNow();
        break;
    case Step::Standby:
        m->setStandby(step.argument != 0);
        break;
    case Step::SetTimer:
        m->setTimerValue(step.argument, step.value);
        break;
    }
}

// The step's expectations as text, with either the expected or the machine's values.
QString describe(const Step& step, int index, SitStandMachine* fixture)
{
    // With no fixture, every part is filled from the step's expectations; with one, the same keys
    // are filled from the machine. The two strings therefore line up part by part.
    Machine* m = fixture ? &fixture->machine() : nullptr;
    QStringList parts{QStringLiteral("step %1").arg(index), state::stateName(m ? m->currentState() : step.state)};
    for (auto it = step.counts.cbegin(); it != step.counts.cend(); ++it)
        parts << QStringLiteral("%1=%2").arg(timerName(it.key())).arg(m ? m->timerValue(it.key()) : it.value());
    for (auto it = step.limits.cbegin(); it != step.limits.cend(); ++it)
        parts << QStringLiteral("%1 limit %2").arg(timerName(it.key())).arg(m ? m->timerLimit(it.key()) : it.value());
    if (step.postponeCount >= 0)
        parts << QStringLiteral("postpones %1").arg(m ? m->postponeCount() : step.postponeCount);
    if (step.stateChanges >= 0)
        parts << QStringLiteral("changes %1").arg(fixture ? fixture->stateChanged().count() : step.stateChanges);
    QStringList ids;
    // With a fixture this drains the recorded custom signals, so describing a step against the
    // fixture twice would show an empty list the second time.
    for (ushort id : fixture ? fixture->takeCustomSignals() : step.customSignals)
        ids << QString::number(id);
    parts << QStringLiteral("signals [%1]").arg(ids.join(QLatin1Char(' ')));
    return parts.join(QStringLiteral(", "));
}

// The scenario rows pin these at 2700 and 900 seconds. Elapsed-time sitting warns on the pulse
// after 2699, and an unanswered warning times out after 900 idle pulses.
constexpr quint32 S = SitStandMachine::kSitting;
constexpr quint32 T = SitStandMachine::kStanding;

} // namespace

// Registers Scenario so it can be a QTest data column.
Q_DECLARE_METATYPE(Scenario)

class TestSitStand : public QObject
{
    Q_OBJECT

private slots:
    void scenario_data()
    {
        QTest::addColumn<ushort>("mode");
        QTest::addColumn<ushort>("start");
        QTest::addColumn<Scenario>("steps");
        const ushort elapsed = TIMER_MODE_ELAPSED_TIME;
        const ushort use = TIMER_MODE_COMPUTER_USE;
        const ushort last = START_POSITION_LAST;

        // In elapsed-time mode idle and active pulses count alike, and the first pulse after the
        // switch counts too: 1000 + 1699 = 2699, so the next pulse warns. The warning's idle limit
        // is then T.
        QTest::newRow("elapsed time: period runs out into warning whatever the activity")
            << elapsed << last
            << Scenario{
                   switchTo(STATE_SITTING).in(STATE_SITTING).count({{TIMER_SITTING, 0}}).changes(1),
                   idle(1000).in(STATE_SITTING).count({{TIMER_SITTING, 1000}}),
                   active(1699).in(STATE_SITTING).count({{TIMER_SITTING, 2699}}),
                   idle(1).in(STATE_WARNING).count({{TIMER_SITTING, S}}).limit({{TIMER_WARING_IDLE, T}}).changes(1)};
        // Taking and switching back to sitting keeps the count at S, so the very next pulse warns
        // again.
        QTest::newRow("elapsed time: back in sitting with the period expired prompts again")
            << elapsed << last
            << Scenario{switchTo(STATE_SITTING).in(STATE_SITTING), idle(2700).in(STATE_WARNING),
                        request(Step::Take).in(STATE_TAKING),
                        switchTo(STATE_SITTING).in(STATE_SITTING).count({{TIMER_SITTING, S}}),
                        idle(1).in(STATE_WARNING)};
        // On standby the count stops at S: 3000 idle pulses leave it there. The warning comes only
        // on the first pulse after standby ends.
        QTest::newRow("elapsed time: standby holds the expired period until it ends")
            << elapsed << last
            << Scenario{switchTo(STATE_SITTING).in(STATE_SITTING), request(Step::Standby, 1).in(STATE_SITTING),
                        idle(3000).in(STATE_SITTING).count({{TIMER_SITTING, S}}),
                        request(Step::Standby, 0).in(STATE_SITTING), idle(1).in(STATE_WARNING)};

        // In computer-use mode the first pulse after a switch is not counted, so 2700 active
        // pulses give 2699 and the 2701st warns.
        QTest::newRow("computer use: period runs out while working")
            << use << last
            << Scenario{switchTo(STATE_SITTING).in(STATE_SITTING),
                        active(2700).in(STATE_SITTING).count({{TIMER_SITTING, 2699}, {TIMER_SITTING_IDLE, 0}}),
                        active(1).in(STATE_WARNING).count({{TIMER_SITTING, S}, {TIMER_WARING_IDLE, 0}}).changes(1)};
        // Counting goes on for ten seconds after the last activity and then stops: 1800 becomes
        // 1810 and stays there. The idle counter lags the idle pulses by one, at 8 after nine
        // pulses.
        QTest::newRow("computer use: the period stops ten idle seconds after the last activity")
            << use << last
            << Scenario{switchTo(STATE_SITTING).in(STATE_SITTING),
                        active(1801).in(STATE_SITTING).count({{TIMER_SITTING, 1800}}),
                        idle(9).in(STATE_SITTING).count({{TIMER_SITTING, 1809}, {TIMER_SITTING_IDLE, 8}}),
                        idle(1).in(STATE_SITTING).count({{TIMER_SITTING, 1810}, {TIMER_SITTING_IDLE, 9}}),
                        idle(100).in(STATE_SITTING).count({{TIMER_SITTING, 1810}, {TIMER_SITTING_IDLE, 109}})};
        // The sitting idle timer reaches its limit on the 901st idle pulse, which resets both
        // counters. A period of 1810 seconds, over 30 minutes, also emits SIGNAL_BREAK. Both
        // counters then stay at 0 until activity, and 6 active pulses count 5.
        QTest::newRow("computer use: a break after 30 minutes signals 158 and restarts the period")
            << use << last
            << Scenario{switchTo(STATE_SITTING).in(STATE_SITTING),
                        active(1801).in(STATE_SITTING),
                        idle(900).in(STATE_SITTING).count({{TIMER_SITTING, 1810}, {TIMER_SITTING_IDLE, 899}}),
                        idle(1)
                            .in(STATE_SITTING)
                            .count({{TIMER_SITTING, 0}, {TIMER_SITTING_IDLE, 0}})
                            .limit({{TIMER_SITTING, S}})
                            .emits({SIGNAL_BREAK}),
                        idle(2000).in(STATE_SITTING).count({{TIMER_SITTING, 0}, {TIMER_SITTING_IDLE, 0}}),
                        active(6).in(STATE_SITTING).count({{TIMER_SITTING, 5}})};
        // A 310-second period ends the same way on a long pause but emits nothing.
        QTest::newRow("computer use: a break after 5 minutes restarts the period without a signal")
            << use << last
            << Scenario{switchTo(STATE_SITTING).in(STATE_SITTING), active(301).in(STATE_SITTING),
                        idle(900).in(STATE_SITTING).count({{TIMER_SITTING, 310}, {TIMER_SITTING_IDLE, 899}}),
                        idle(1).in(STATE_SITTING).count({{TIMER_SITTING, 0}, {TIMER_SITTING_IDLE, 0}})};
        // Standing's idle limit is S, not T, so the break comes on the 2701st idle pulse. 610
        // standing seconds are enough for SIGNAL_BREAK.
        QTest::newRow("computer use: a break while standing is bounded by the sitting duration")
            << use << last
            << Scenario{switchTo(STATE_STANDING).in(STATE_STANDING).limit({{TIMER_STANDING_IDLE, S}}),
                        active(601).in(STATE_STANDING).count({{TIMER_STANDING, 600}}),
                        idle(2700).in(STATE_STANDING).count({{TIMER_STANDING, 610}, {TIMER_STANDING_IDLE, 2699}}),
                        idle(1).in(STATE_STANDING).count({{TIMER_STANDING, 0}}).emits({SIGNAL_BREAK})};
        // 500 standing seconds is more than half of T but under ten minutes, so the reset is
        // silent.
        QTest::newRow("computer use: a break after half the standing period but under 10 minutes is silent")
            << use << last
            << Scenario{switchTo(STATE_STANDING).in(STATE_STANDING), active(491).in(STATE_STANDING),
                        idle(2700).in(STATE_STANDING).count({{TIMER_STANDING, 500}}),
                        idle(1).in(STATE_STANDING).count({{TIMER_STANDING, 0}})};
        // With 2410 counted, 290 seconds of S are left. The 480 idle pulses exceed that by 190,
        // and the count comes back 190 lower, at 2220, when activity returns. The next active
        // pulse counts normally.
        QTest::newRow("computer use: a pause longer than what is left is credited")
            << use << last
            << Scenario{switchTo(STATE_SITTING).in(STATE_SITTING), active(2401).in(STATE_SITTING),
                        idle(480).in(STATE_SITTING).count({{TIMER_SITTING, 2410}, {TIMER_SITTING_IDLE, 479}}),
                        active(1).in(STATE_SITTING).count({{TIMER_SITTING, 2220}, {TIMER_SITTING_IDLE, 0}}),
                        active(1).in(STATE_SITTING).count({{TIMER_SITTING, 2221}})};
        // 601 active pulses count 600, plus ten idle seconds for 610. A 60-second pause is shorter
        // than what is left, so returning activity changes nothing.
        QTest::newRow("computer use: a short pause costs nothing")
            << use << last
            << Scenario{switchTo(STATE_SITTING).in(STATE_SITTING), active(601).in(STATE_SITTING),
                        idle(60).in(STATE_SITTING).count({{TIMER_SITTING, 610}}),
                        active(1).in(STATE_SITTING).count({{TIMER_SITTING, 610}, {TIMER_SITTING_IDLE, 0}})};
        // A 1200-second standing pause exceeds T, so standing restarts from 0 on activity without
        // reaching its own idle limit or a signal.
        QTest::newRow("computer use: a standing pause longer than the standing period starts it afresh")
            << use << last
            << Scenario{switchTo(STATE_STANDING).in(STATE_STANDING), active(601).in(STATE_STANDING),
                        idle(1200).in(STATE_STANDING).count({{TIMER_STANDING, 610}, {TIMER_STANDING_IDLE, 1199}}),
                        active(1).in(STATE_STANDING).count({{TIMER_STANDING, 0}, {TIMER_STANDING_IDLE, 0}}),
                        active(1).in(STATE_STANDING).count({{TIMER_STANDING, 1}})};

        // A warning with no activity for T seconds emits SIGNAL_WARNING_IDLE_TIMEOUT and returns
        // to sitting with both posture counts at zero. A full period later it warns again.
        QTest::newRow("warning left alone for the other posture's duration signals 159")
            << use << last
            << Scenario{switchTo(STATE_SITTING).in(STATE_SITTING), active(2701).in(STATE_WARNING),
                        idle(899).in(STATE_WARNING).count({{TIMER_WARING_IDLE, 899}}),
                        idle(1)
                            .in(STATE_SITTING)
                            .count({{TIMER_SITTING, 0}, {TIMER_STANDING, 0}, {TIMER_WARING_IDLE, T}})
                            .emits({SIGNAL_WARNING_IDLE_TIMEOUT})
                            .changes(1),
                        active(2701).in(STATE_WARNING)};
        // A warning reached from standing has S as its idle limit, so the timeout comes on the
        // 2700th idle pulse.
        QTest::newRow("warning while standing waits for the sitting duration")
            << use << last
            << Scenario{switchTo(STATE_STANDING).in(STATE_STANDING),
                        active(901).in(STATE_WARNING).limit({{TIMER_WARING_IDLE, S}}), idle(2699).in(STATE_WARNING),
                        idle(1).in(STATE_STANDING).count({{TIMER_STANDING, 0}}).emits({SIGNAL_WARNING_IDLE_TIMEOUT})};
        // Activity every third pulse keeps the warning idle counter at or below 2, so 3000 pulses
        // make no state change.
        QTest::newRow("warning with activity every third second stays up")
            << use << last
            << Scenario{switchTo(STATE_SITTING).in(STATE_SITTING), active(2701).in(STATE_WARNING),
                        pulses(3000, 3).in(STATE_WARNING).count({{TIMER_WARING_IDLE, 2}}).changes(0)};

        // Each postpone goes back to sitting and raises the limit by 300 while the count stays,
        // and the switch pulse again goes uncounted (S + 299). Ignore resets the count, the limit
        // and the postpones, so a full period is needed again.
        QTest::newRow("postpone twice, then ignore")
            << use << last
            << Scenario{switchTo(STATE_SITTING).in(STATE_SITTING),
                        active(2701).in(STATE_WARNING),
                        request(Step::Postpone)
                            .in(STATE_SITTING)
                            .count({{TIMER_SITTING, S}})
                            .limit({{TIMER_SITTING, S + 300}})
                            .postponed(1),
                        active(300).in(STATE_SITTING).count({{TIMER_SITTING, S + 299}}),
                        active(1).in(STATE_WARNING).count({{TIMER_SITTING, S + 300}}),
                        request(Step::Postpone).in(STATE_SITTING).limit({{TIMER_SITTING, S + 600}}).postponed(2),
                        active(301).in(STATE_WARNING).count({{TIMER_SITTING, S + 600}}).postponed(2),
                        request(Step::Ignore)
                            .in(STATE_SITTING)
                            .count({{TIMER_SITTING, 0}})
                            .limit({{TIMER_SITTING, S}})
                            .postponed(0),
                        active(2701).in(STATE_WARNING)};
        // Postponing from STATE_TAKING before the period ran out returns to standing unchanged,
        // with no postpone counted. In elapsed-time mode 100 + 800 = T then warns.
        QTest::newRow("postpone before the period ran out keeps it as it was")
            << elapsed << last
            << Scenario{switchTo(STATE_STANDING).in(STATE_STANDING), idle(100).in(STATE_STANDING),
                        request(Step::Take).in(STATE_TAKING),
                        request(Step::Postpone)
                            .in(STATE_STANDING)
                            .count({{TIMER_STANDING, 100}})
                            .limit({{TIMER_STANDING, T}})
                            .postponed(0),
                        idle(800).in(STATE_WARNING)};

        // Sixty seconds in STATE_WRONG return to the posture before it. The last step records two
        // state changes.
        QTest::newRow("a minute at a wrong height resumes the last posture")
            << use << last
            << Scenario{switchTo(STATE_STANDING).in(STATE_STANDING), switchTo(STATE_WRONG).in(STATE_WRONG),
                        idle(59).in(STATE_WRONG).count({{TIMER_WRONG, 59}}),
                        idle(1).in(STATE_STANDING).count({{TIMER_WRONG, 60}}).changes(2)};
        // With no earlier posture, the wrong height resumes sitting.
        QTest::newRow("a wrong height straight after start resumes sitting")
            << use << last << Scenario{switchTo(STATE_WRONG).in(STATE_WRONG), idle(60).in(STATE_SITTING).changes(2)};

        const ushort stand = START_POSITION_STAND;
        const ushort sit = START_POSITION_SIT;
        // Coming from start with start position stand, switching to sitting presets the sitting
        // idle timer to T. The first pulse then warns with the count at S and no break signal.
        QTest::newRow("start position stand: the first pulse sitting prompts, without a break signal")
            << use << stand
            << Scenario{switchTo(STATE_SITTING).in(STATE_SITTING).count({{TIMER_SITTING_IDLE, T}}),
                        idle(1).in(STATE_WARNING).count({{TIMER_SITTING, S}})};
        // With start position sit, standing's idle timer is preset to S. The first pulse sets the
        // count to T - 1, which holds through idle and one active pulse; the pulse after that
        // warns.
        QTest::newRow("start position sit: standing ends one second after the next activity")
            << use << sit
            << Scenario{switchTo(STATE_STANDING).in(STATE_STANDING).count({{TIMER_STANDING_IDLE, S}}),
                        idle(1).in(STATE_STANDING).count({{TIMER_STANDING, T - 1}}),
                        idle(5).in(STATE_STANDING).count({{TIMER_STANDING, T - 1}}),
                        active(1).in(STATE_STANDING).count({{TIMER_STANDING, T - 1}}),
                        idle(1).in(STATE_WARNING).count({{TIMER_STANDING, T}})};
        // When the sitting is not entered straight from start, a later break ends the sitting
        // period with a warning and SIGNAL_BREAK.
        QTest::newRow("start position stand: a later break ends the sitting period at once")
            << use << stand
            << Scenario{switchTo(STATE_WRONG).in(STATE_WRONG), switchTo(STATE_SITTING).in(STATE_SITTING),
                        active(1801).in(STATE_SITTING), idle(900).in(STATE_SITTING),
                        idle(1).in(STATE_WARNING).count({{TIMER_SITTING, S}}).emits({SIGNAL_BREAK}).changes(1)};
        // A nonzero TIMER_RESTORED turns the preset off.
        QTest::newRow("start position rule: not after a restore")
            << use << stand
            << Scenario{request(Step::SetTimer, TIMER_RESTORED, 1).in(STATE_START),
                        switchTo(STATE_SITTING).in(STATE_SITTING).count({{TIMER_SITTING_IDLE, 0}}),
                        idle(1).in(STATE_SITTING)};
        QTest::newRow("start position rule: only when coming from start")
            << use << stand
            << Scenario{switchTo(STATE_WRONG).in(STATE_WRONG),
                        switchTo(STATE_SITTING).in(STATE_SITTING).count({{TIMER_SITTING_IDLE, 0}}),
                        idle(1).in(STATE_SITTING)};
        QTest::newRow("start position rule: not in elapsed-time mode")
            << elapsed << stand
            << Scenario{switchTo(STATE_SITTING).in(STATE_SITTING).count({{TIMER_SITTING_IDLE, 0}}),
                        idle(1).in(STATE_SITTING).count({{TIMER_SITTING, 1}})};
    }

    // The row's mode and start position go to the fixture's constructor.
    void scenario()
    {
        QFETCH(ushort, mode);
        QFETCH(ushort, start);
        QFETCH(Scenario, steps);
        SitStandMachine m(mode, start);
        for (int i = 0; i < steps.size(); ++i) {
            // Cleared before each step so that the expected changes and signals cover only that
            // step.
            m.stateChanged().clear();
            m.takeCustomSignals();
            perform(m, steps.at(i));
            // One comparison of two descriptions shows the whole actual step next to the expected
            // one whenever any part differs.
            QCOMPARE(describe(steps.at(i), i + 1, &m), describe(steps.at(i), i + 1, nullptr));
        }
    }

    void refusedTransitions_data()
    {
        QTest::addColumn<QVector<ushort>>("path");
        QTest::addColumn<ushort>("target");
        QTest::addColumn<QString>("line");
        const QString invalid = QStringLiteral("state.Machine: Invalid state transition request from %1 to %2.");
        QTest::newRow("taking to warning") << QVector<ushort>{STATE_SITTING, STATE_TAKING} << ushort(STATE_WARNING)
                                           << invalid.arg("STATE_TAKING", "STATE_WARNING");
        QTest::newRow("wrong to warning")
            << QVector<ushort>{STATE_WRONG} << ushort(STATE_WARNING) << invalid.arg("STATE_WRONG", "STATE_WARNING");
        QTest::newRow("error to wrong") << QVector<ushort>{STATE_ERROR} << ushort(STATE_WRONG)
                                        << invalid.arg("STATE_ERROR", "STATE_WRONG");
        QTest::newRow("sitting to wrong standby") << QVector<ushort>{STATE_SITTING} << ushort(STATE_WRONG_STANDBY)
                                                  << invalid.arg("STATE_SITTING", "STATE_WRONG_STANDBY");
        QTest::newRow("standing to error standby") << QVector<ushort>{STATE_STANDING} << ushort(STATE_ERROR_STANDBY)
                                                   << invalid.arg("STATE_STANDING", "STATE_ERROR_STANDBY");
        QTest::newRow("remote desktop to sitting") << QVector<ushort>{STATE_REMOTE_DESKTOP} << ushort(STATE_SITTING)
                                                   << invalid.arg("STATE_REMOTE_DESKTOP", "STATE_SITTING");
        QTest::newRow("start to warning")
            << QVector<ushort>{} << ushort(STATE_WARNING) << invalid.arg("STATE_START", "STATE_WARNING");
        QTest::newRow("sitting to itself")
            << QVector<ushort>{STATE_SITTING} << ushort(STATE_SITTING) << invalid.arg("STATE_SITTING", "STATE_SITTING");
        // STATE_MAIN is refused like the others but writes no log line.
        QTest::newRow("the unregistered main state, silently") << QVector<ushort>{} << ushort(STATE_MAIN) << QString();
    }

    void refusedTransitions()
    {
        QFETCH(QVector<ushort>, path);
        QFETCH(ushort, target);
        QFETCH(QString, line);
        SitStandMachine m;
        for (ushort state : path)
            m->doSwitchTo(state);
        const ushort before = m->currentState();
        // Confirms the path itself was accepted, so each refusal starts from the intended state.
        QCOMPARE(before, path.isEmpty() ? ushort(STATE_START) : path.last());
        m.stateChanged().clear();
        // The capture starts after the path, and its "state" filter takes in the state.Machine
        // line.
        support::LogCapture capture(QStringLiteral("DEBUG"), {QStringLiteral("state")});
        m->doSwitchTo(target);
        QCOMPARE(m->currentState(), before);
        QCOMPARE(m.stateChanged().count(), 0);
        QCOMPARE(capture.messages(), line.isEmpty() ? QStringList() : QStringList(line));
    }

    void canTake_data()
    {
        QTest::addColumn<QVector<ushort>>("path");
        QTest::addColumn<bool>("standby");
        QTest::addColumn<bool>("canTake");
        QTest::newRow("start") << QVector<ushort>{} << false << false;
        QTest::newRow("sitting") << QVector<ushort>{STATE_SITTING} << false << true;
        QTest::newRow("sitting on standby") << QVector<ushort>{STATE_SITTING} << true << false;
        QTest::newRow("standing") << QVector<ushort>{STATE_STANDING} << false << true;
        QTest::newRow("wrong") << QVector<ushort>{STATE_WRONG} << false << true;
        QTest::newRow("warning") << QVector<ushort>{STATE_SITTING, STATE_WARNING} << false << true;
        QTest::newRow("warning on standby") << QVector<ushort>{STATE_SITTING, STATE_WARNING} << true << false;
        QTest::newRow("taking") << QVector<ushort>{STATE_TAKING} << false << false;
        QTest::newRow("error") << QVector<ushort>{STATE_ERROR} << false << false;
        QTest::newRow("error standby") << QVector<ushort>{STATE_ERROR, STATE_ERROR_STANDBY} << false << false;
        QTest::newRow("remote desktop") << QVector<ushort>{STATE_REMOTE_DESKTOP} << false << false;
        QTest::newRow("desk configuration") << QVector<ushort>{STATE_DESK_CONFIGURATION} << false << false;
    }

    void canTake()
    {
        QFETCH(QVector<ushort>, path);
        QFETCH(bool, standby);
        QFETCH(bool, canTake);
        SitStandMachine m;
        for (ushort state : path)
            m->doSwitchTo(state);
        m->setStandby(standby);
        QCOMPARE(m->isSuspended(), standby);
        QCOMPARE(m->canTake(), canTake);
        const ushort before = m->currentState();
        // Only state.postura lines are captured. The take request is logged only when it is
        // allowed.
        support::LogCapture capture(QStringLiteral("DEBUG"), {QStringLiteral("state.postura")});
        m->takeNow();
        QCOMPARE(m->currentState(), canTake ? ushort(STATE_TAKING) : before);
        QCOMPARE(capture.messages(),
                 canTake ? QStringList("state.postura.Machine: Manual take request.") : QStringList());
    }

    void promptingAndPostponeOffer()
    {
        SitStandMachine m;
        m.switchTo({STATE_SITTING});
        QVERIFY(!m->isPrompting());
        QVERIFY(!m->canPostpone());
        m.switchTo({STATE_WARNING});
        QVERIFY(m->isPrompting());
        QVERIFY(m->canPostpone());
        // Two postpones reach the limit, after which the offer is withdrawn.
        m->incrementPostponeCount();
        m->incrementPostponeCount();
        QVERIFY(!m->canPostpone());
        QVERIFY(m->isPostponeLimitReached());
        // STATE_TAKING counts as prompting, while plain sitting does not.
        m.switchTo({STATE_TAKING});
        QVERIFY(m->isPrompting());
    }

    void ignoreOnlyWhilePrompting()
    {
        SitStandMachine m;
        m.switchTo({STATE_SITTING});
        m.active(11);
        m->incrementPostponeCount();
        // Even at TRACE level an ignore outside a prompt writes nothing and leaves the count and
        // postpones alone.
        support::LogCapture capture(QStringLiteral("TRACE"), {QStringLiteral("state")});
        m->ignore();
        QCOMPARE(m->timerValue(TIMER_SITTING), 10u);
        QCOMPARE(m->postponeCount(), ushort(1));
        QVERIFY(capture.messages().isEmpty());
    }

    void ignoreAtAWrongHeight()
    {
        SitStandMachine m;
        m.switchTo({STATE_WRONG, STATE_TAKING});
        // Passing through STATE_WRONG sets the desk position to wrong, and it stays so in
        // STATE_TAKING.
        QCOMPARE(m->deskPosition(), ushort(DESK_POSITION_WRONG));
        m->incrementPostponeCount();
        // Ignoring here returns to STATE_WRONG, not to a posture, and still clears the postpones.
        m->ignore();
        QCOMPARE(m->currentState(), ushort(STATE_WRONG));
        QCOMPARE(m->postponeCount(), ushort(0));
    }

    void postponeAtAWrongHeightDoesNothing()
    {
        SitStandMachine m;
        m.switchTo({STATE_WRONG, STATE_TAKING});
        // Postpone from a take reached via a wrong height leaves the state as it is.
        m->postpone();
        QCOMPARE(m->currentState(), ushort(STATE_TAKING));
    }

    void deskPosition_data()
    {
        // The raw numbers follow names_data: 0 is wrong, 1 sitting and 2 standing.
        QTest::addColumn<ushort>("before");
        QTest::addColumn<ushort>("given");
        QTest::addColumn<ushort>("stored");
        QTest::addColumn<QString>("line");
        const QString changed = QStringLiteral("state.postura.Machine: Desk position changed to %1.");
        QTest::newRow("standing") << ushort(0) << ushort(2) << ushort(2) << changed.arg("DESK_POSITION_STANDING");
        // An error is stored as sitting and logged as a change. When the desk is already sitting,
        // nothing changes and nothing is logged.
        QTest::newRow("error stored as sitting")
            << ushort(0) << ushort(DESK_POSITION_ERROR) << ushort(1) << changed.arg("DESK_POSITION_SITTING");
        QTest::newRow("error while sitting: unchanged, silent")
            << ushort(1) << ushort(DESK_POSITION_ERROR) << ushort(1) << QString();
        QTest::newRow("in between stored as sitting")
            << ushort(2) << ushort(DESK_POSITION_INBETWEEN) << ushort(1) << changed.arg("DESK_POSITION_SITTING");
        QTest::newRow("wrong") << ushort(1) << ushort(0) << ushort(0) << changed.arg("DESK_POSITION_WRONG");
    }

    void deskPosition()
    {
        QFETCH(ushort, before);
        QFETCH(ushort, given);
        QFETCH(ushort, stored);
        QFETCH(QString, line);
        SitStandMachine m;
        m->setDeskPosition(before);
        support::LogCapture capture(QStringLiteral("DEBUG"), {QStringLiteral("state")});
        m->setDeskPosition(given);
        QCOMPARE(m->deskPosition(), stored);
        QCOMPARE(capture.messages(), line.isEmpty() ? QStringList() : QStringList(line));
    }

    void postureStatesSetTheDeskPosition()
    {
        SitStandMachine m;
        m.switchTo({STATE_STANDING});
        QCOMPARE(m->deskPosition(), ushort(DESK_POSITION_STANDING));
        // Going through error into error standby stores sitting as the desk position.
        m.switchTo({STATE_ERROR, STATE_ERROR_STANDBY});
        QCOMPARE(m->deskPosition(), ushort(DESK_POSITION_SITTING));
    }

    void timerMode()
    {
        SitStandMachine m;
        // A mode outside the two known ones falls back to elapsed time.
        m->setTimerMode(5);
        QCOMPARE(m->timerMode(), ushort(TIMER_MODE_ELAPSED_TIME));
        m->setTimerMode(TIMER_MODE_COMPUTER_USE);
        QCOMPARE(m->timerMode(), ushort(TIMER_MODE_COMPUTER_USE));
        m->setStartPosition(7); // stored as given
        QCOMPARE(m->startPosition(), ushort(7));
    }

    void updateTimers_data()
    {
        QTest::addColumn<ushort>("mode");
        QTest::addColumn<ushort>("state");
        // Each sitting idle limit takes the standing duration, and each standing idle limit takes
        // the sitting duration, except in elapsed-time mode, where the standing idle limit is left
        // at 0. STATE_WRONG sets no limits.
        QTest::addColumn<QVector<quint32>>("limits"); // sitting, sitting idle, standing, standing idle
        const ushort use = TIMER_MODE_COMPUTER_USE;
        const ushort elapsed = TIMER_MODE_ELAPSED_TIME;
        QTest::newRow("sitting") << use << ushort(STATE_SITTING) << QVector<quint32>{1800, 600, 0, 0};
        QTest::newRow("sitting, elapsed time") << elapsed << ushort(STATE_SITTING) << QVector<quint32>{1800, 600, 0, 0};
        QTest::newRow("standing") << use << ushort(STATE_STANDING) << QVector<quint32>{0, 0, 600, 1800};
        QTest::newRow("standing, elapsed time: idle limit kept")
            << elapsed << ushort(STATE_STANDING) << QVector<quint32>{0, 0, 600, 0};
        QTest::newRow("wrong: nothing") << use << ushort(STATE_WRONG) << QVector<quint32>{0, 0, 0, 0};
    }

    void updateTimers()
    {
        QFETCH(ushort, mode);
        QFETCH(ushort, state);
        QFETCH(QVector<quint32>, limits);
        SitStandMachine m(mode);
        m.switchTo({state});
        const ushort timers[] = {TIMER_SITTING, TIMER_SITTING_IDLE, TIMER_STANDING, TIMER_STANDING_IDLE};
        // Zeroed first so that any nonzero limit comes from updateTimers().
        for (ushort timer : timers)
            m->setTimerLimit(timer, 0);
        m->setSittingDuration(1800);
        m->setStandingDuration(600);
        m->updateTimers();
        QVector<quint32> seen;
        for (ushort timer : timers)
            seen << m->timerLimit(timer);
        QCOMPARE(seen, limits);
    }

    // A reminder left alone as long as a break: logged, announced while it is still up, and the
    // sitting period starts again from nothing.
    void unansweredReminderReturnsToThePosture()
    {
        SitStandMachine m;
        m.switchTo({STATE_SITTING});
        m.active(2701);
        QCOMPARE(m->currentState(), ushort(STATE_WARNING));
        // Drained so that only the timeout's signal is counted below.
        m.takeCustomSignals();
        support::LogCapture capture(QStringLiteral("DEBUG"), {QStringLiteral("state.postura.Host")});
        QList<ushort> statesAtSignal;
        // The lambda records the state during the emission, showing the signal comes while the
        // warning is still up.
        QObject::connect(&m.machine(), &::state::postura::Machine::customSignal, &m.machine(),
                         [&](ushort) { statesAtSignal << m->currentState(); });
        // T idle pulses reach the warning's idle limit.
        m.idle(900);
        QCOMPARE(capture.messages(), QStringList{"state.postura.Host: TIMER_WARING_IDLE timeout reached."});
        QCOMPARE(m.takeCustomSignals(), QList<ushort>{SIGNAL_WARNING_IDLE_TIMEOUT});
        QCOMPARE(statesAtSignal, QList<ushort>{STATE_WARNING});
        QCOMPARE(m->currentState(), ushort(STATE_SITTING));
        QVERIFY(!m->isTimerActive(TIMER_WARING_IDLE));
        QCOMPARE(m->timerValue(TIMER_SITTING), 0u);
        QCOMPARE(m->timerValue(TIMER_SITTING_IDLE), 0u);
    }

    void names_data()
    {
        QTest::addColumn<ushort>("id");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("deskPosition");
        // Both name tables are read with the same id. An id a table lacks gives an empty string: 0
        // has no state name, 9 and 12 have no desk position, and 13 has neither.
        QTest::newRow("0") << ushort(0) << ""
                           << "DESK_POSITION_WRONG";
        QTest::newRow("1") << ushort(1) << "STATE_START"
                           << "DESK_POSITION_SITTING";
        QTest::newRow("2") << ushort(2) << "STATE_MAIN"
                           << "DESK_POSITION_STANDING";
        QTest::newRow("3") << ushort(3) << "STATE_SITTING"
                           << "DESK_POSITION_INBETWEEN";
        QTest::newRow("9") << ushort(9) << "STATE_WRONG_STANDBY"
                           << "";
        QTest::newRow("10") << ushort(10) << "STATE_ERROR_STANDBY"
                            << "DESK_POSITION_ERROR";
        QTest::newRow("12") << ushort(12) << "STATE_DESK_CONFIGURATION"
                            << "";
        QTest::newRow("13") << ushort(13) << ""
                            << "";
    }

    void names()
    {
        QFETCH(ushort, id);
        QFETCH(QString, state);
        QFETCH(QString, deskPosition);
        QCOMPARE(state::stateName(id), state);
        QCOMPARE(deskPositionName(id), deskPosition);
    }

    // Last: it builds the process-wide machine.
    void initializeBuildsTheMachineDisabled()
    {
        // A handler name the host does not have would only be logged.
        support::LogCapture capture(QStringLiteral("ERROR"), {QStringLiteral("state")});
        state::initialize();
        // Calling it again changes nothing.
        state::initialize(); // a second call changes nothing
        Machine& machine = Machine::instance();
        QCOMPARE(machine.currentState(), ushort(STATE_START));
        QCOMPARE(machine.timerMode(), ushort(TIMER_MODE_COMPUTER_USE));
        // The ten seconds after activity that the computer-use rows count come from this idle
        // period.
        QCOMPARE(machine.idlePeriod(), ushort(10));
        QVERIFY(!machine.isEnabled());
        // The same eleven ids, in the same order, as the snapshot's timer entries.
        QCOMPARE(machine.timerIds(), std::vector<int>({1, 2, 3, 4, 5, 6, 7, 20, 21, 30, 31}));
        // One host is attached however many times initialize runs.
        QCOMPARE(machine.findChildren<StateHost*>().size(), 1);
        QCOMPARE(capture.messages(), QStringList());
        // Enabled for one switch, then disabled again, leaving the shared machine as the test
        // found it.
        machine.setEnabled(true);
        machine.doSwitchTo(STATE_SITTING);
        QCOMPARE(machine.currentState(), ushort(STATE_SITTING));
        machine.setEnabled(false);
    }
};

POSTURA_TEST_CORE_MAIN(TestSitStand)
#include "test_sitstand.moc"
