// The sit-stand machine's snapshot: its bytes, restoring it, and what is refused.
#include "support/FakeClock.h"
#include "support/LogCapture.h"
#include "support/TestMain.h"
#include "support/state/SitStandMachine.h"

using namespace state::postura;
using support::state::SitStandMachine;

namespace {

// The moment every test here writes its snapshot at; rows then move the fake clock on from it to
// age the snapshot before reading it back.
const QDateTime kWritten(QDate(2026, 3, 2), QTime(9, 0));

// A snapshot as the machine writes it, from plain text fields and timer entries.
QByteArray snapshot(const QByteArray& moment, ushort state, const QList<QByteArray>& entries,
                    const QByteArray& rest = "1,1,1")
{
    // The outer list is the moment, the state number and three plain fields, then each timer entry
    // Base64-encoded on its own; the joined text is Base64-encoded once more. With no entries the
    // list has just five fields, which the invalid rows show is refused.
    QList<QByteArray> fields{moment, QByteArray::number(state), rest};
    for (const QByteArray& entry : entries)
        fields << entry.toBase64();
    return fields.join(',').toBase64();
}

// One entry per timer id, in the order the machine's timerIds() returns, each with zeros after the
// id; rows overwrite single entries. As the tests read them, an entry is id, active flag, value
// and limit: "{2,1,600,2700}" comes back as an active sitting timer at 600, and 1234 as the fourth
// number of the id-2 entry shows up as the sitting limit.
const QList<QByteArray> kIdleEntries{"{1,0,0,0}", "{2,0,0,0}",  "{3,0,0,0}",  "{4,0,0,0}",  "{5,0,0,0}", "{6,0,0,0}",
                                     "{7,0,0,0}", "{20,0,0,0}", "{21,0,0,0}", "{30,0,0,0}", "{31,0,0,0}"};

// Sitting for ten minutes of work, one postpone used, the prompt seen.
void prepareSitting(SitStandMachine& m)
{
    // Going by bytesAsWritten and readBackAtOnceKeepsEverything, 601 active pulses after the
    // switch leave the sitting timer at 600.
    m.switchTo({STATE_SITTING});
    m.active(601);
    m->incrementPostponeCount();
    m->setPromptShown(true);
}

QStringList stateMachineLines(const support::LogCapture& capture)
{
    // Keeps only lines of the state.Machine category and cuts the 15-character "state.Machine: "
    // prefix, so comparisons see the bare message.
    QStringList lines;
    for (const QString& line : capture.messages())
        if (line.startsWith(QLatin1String("state.Machine: ")))
            lines << line.mid(15);
    return lines;
}

} // namespace

class TestMachineSnapshot : public QObject
{
    Q_OBJECT

private slots:
    void bytesAsWritten()
    {
        support::FakeClock clock(kWritten);
        SitStandMachine m;
        prepareSitting(m);
        // Entry 1 is the sitting timer, active at 600 of a 2700 limit, and entry 2 the sitting
        // idle timer with a 900 limit; every other timer is written as zeros.
        QList<QByteArray> entries = kIdleEntries;
        entries[1] = "{2,1,600,2700}";
        entries[2] = "{3,0,0,900}";
        // The moment is written to the second with no zone, and the trailing "1,1,1" is what this
        // machine writes for one postpone and the prompt seen.
        QCOMPARE(m->toByteArray(), snapshot("2026-03-02T09:00:00", STATE_SITTING, entries));
    }

    void restoredTenMinutesLater_data()
    {
        QTest::addColumn<ushort>("mode");
        QTest::addColumn<ushort>("state");
        QTest::addColumn<ushort>("timer");
        QTest::addColumn<bool>("active");
        // In computer-use mode the restored posture timer stays stopped until activity, while in
        // elapsed-time mode it runs at once.
        QTest::newRow("sitting, computer use") << ushort(TIMER_MODE_COMPUTER_USE) << ushort(STATE_SITTING)
                                               << ushort(TIMER_SITTING) << false; // waits for activity
        QTest::newRow("standing, elapsed time")
            << ushort(TIMER_MODE_ELAPSED_TIME) << ushort(STATE_STANDING) << ushort(TIMER_STANDING) << true;
    }

    void restoredTenMinutesLater()
    {
        QFETCH(ushort, mode);
        QFETCH(ushort, state);
        QFETCH(ushort, timer);
        QFETCH(bool, active);
        support::FakeClock clock(kWritten);
        SitStandMachine written(mode);
        written.switchTo({state});
        written.active(601);
        written->incrementPostponeCount();
        written->setPromptShown(true);
        const QByteArray bytes = written->toByteArray();

        // Ten minutes pass before the read. The restored timer keeps the written value rather than
        // adding the gap, in both modes.
        clock.advanceSeconds(600);
        SitStandMachine m(mode);
        // What reacts to the switch into the restored state already sees the restored period.
        quint32 atSwitch = 0;
        quint32 restoredAtSwitch = 0;
        // The lambda reads the timers during the stateChanged emission, so the checks show that
        // values and the restored flag are in place before the switch is announced. The machine is
        // the context object, so the connection ends with it.
        QObject::connect(&m.machine(), &::state::Machine::stateChanged, &m.machine(), [&] {
            atSwitch = m->timerValue(timer);
            restoredAtSwitch = m->timerValue(TIMER_RESTORED);
        });
        m->fromByteArray(bytes);
        QCOMPARE(m->currentState(), state);
        QCOMPARE(m->timerValue(timer), written->timerValue(timer));
        QVERIFY(m->timerValue(timer) > 0);
        QCOMPARE(m->timerLimit(timer), written->timerLimit(timer));
        QCOMPARE(m->isTimerActive(timer), active);
        QCOMPARE(m->postponeCount(), ushort(1));
        QVERIFY(m->isPromptShown());
        QCOMPARE(m->deskPosition(), written->deskPosition());
        // A snapshot that is accepted leaves TIMER_RESTORED at 1.
        QCOMPARE(m->timerValue(TIMER_RESTORED), 1u);
        // The restore makes exactly one switch, from start straight into the saved state.
        QCOMPARE(m.stateChanged().count(), 1);
        QCOMPARE(atSwitch, written->timerValue(timer));
        QCOMPARE(restoredAtSwitch, 1u);
    }

    void readBackAtOnceKeepsEverything()
    {
        support::FakeClock clock(kWritten);
        SitStandMachine m;
        prepareSitting(m);
        const QByteArray bytes = m->toByteArray();
        // Reading into the same machine loads timers, limits and counts even though the state
        // switch itself is refused. The sitting timer also keeps running, so one more active pulse
        // gives 601.
        m->fromByteArray(bytes);
        QCOMPARE(m->currentState(), ushort(STATE_SITTING)); // the switch to itself is refused
        QCOMPARE(m->timerValue(TIMER_SITTING), 600u);
        QVERIFY(m->isTimerActive(TIMER_SITTING));
        QCOMPARE(m->timerLimit(TIMER_SITTING_IDLE), 900u);
        QCOMPARE(m->postponeCount(), ushort(1));
        QVERIFY(m->isPromptShown());
        m.active(1);
        QCOMPARE(m->timerValue(TIMER_SITTING), 601u);
    }

    // Standby is not part of the snapshot: a start after one goes on with the period, and a period
    // that ran out on standby reminds at the first pulse.
    void standbyIsNotKept_data()
    {
        QTest::addColumn<int>("workedOnStandby");
        QTest::addColumn<ushort>("afterPulse");
        // In the second row a full sitting period is worked on standby, yet the state stays
        // sitting, since standby holds the expired period.
        QTest::newRow("period still running") << 60 << ushort(STATE_SITTING);
        QTest::newRow("period ran out on standby") << SitStandMachine::kSitting << ushort(STATE_WARNING);
    }
    void standbyIsNotKept()
    {
        QFETCH(int, workedOnStandby);
        QFETCH(ushort, afterPulse);
        support::FakeClock clock(kWritten);
        SitStandMachine written;
        written.switchTo({STATE_SITTING});
        written.active(600);
        written->setStandby(true);
        written.active(workedOnStandby);
        QCOMPARE(written->currentState(), ushort(STATE_SITTING));
        const QByteArray bytes = written->toByteArray();

        clock.advanceSeconds(60);
        SitStandMachine m;
        // Standby is not in the bytes, so the new machine is not suspended, and its first pulse
        // either goes on counting or warns at once.
        m->fromByteArray(bytes);
        QVERIFY(!m->isSuspended());
        QCOMPARE(m->currentState(), ushort(STATE_SITTING));
        QCOMPARE(m->timerValue(TIMER_SITTING), written->timerValue(TIMER_SITTING));
        m.active(1);
        QCOMPARE(m->currentState(), afterPulse);
    }

    void tooOld_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<bool>("restored");
        // A snapshot is accepted only while its age is under 2700 seconds, the longer of the two
        // posture durations. An age of exactly 2700 is refused, and so is a negative one.
        QTest::newRow("50 minutes later") << 3000 << false;
        QTest::newRow("exactly the longer duration") << 2700 << false;
        QTest::newRow("a second less") << 2699 << true;
        QTest::newRow("written in the future") << -60 << false;
    }

    void tooOld()
    {
        QFETCH(int, seconds);
        QFETCH(bool, restored);
        support::FakeClock clock(kWritten);
        SitStandMachine written;
        prepareSitting(written);
        const QByteArray bytes = written->toByteArray();
        clock.advanceSeconds(seconds);
        SitStandMachine m;
        // Set beforehand so that a refusal visibly clears it to 0, while an accepted snapshot
        // leaves it at 1.
        m->setTimerValue(TIMER_RESTORED, 1);
        m->fromByteArray(bytes);
        QCOMPARE(m->timerValue(TIMER_RESTORED), restored ? 1u : 0u);
        // A refused snapshot leaves the machine in STATE_START with the sitting timer and
        // postpones at zero.
        QCOMPARE(m->currentState(), restored ? ushort(STATE_SITTING) : ushort(STATE_START));
        QCOMPARE(m->timerValue(TIMER_SITTING), restored ? 600u : 0u);
        QCOMPARE(m->postponeCount(), ushort(restored ? 1 : 0));
    }

    void promptStateIsNotRestored_data()
    {
        QTest::addColumn<ushort>("deskPosition");
        QTest::addColumn<ushort>("state");
        QTest::newRow("desk sitting") << ushort(DESK_POSITION_SITTING) << ushort(STATE_SITTING);
        QTest::newRow("desk at a wrong height") << ushort(DESK_POSITION_WRONG) << ushort(STATE_STANDING);
    }

    void promptStateIsNotRestored()
    {
        QFETCH(ushort, deskPosition);
        QFETCH(ushort, state);
        support::FakeClock clock(kWritten);
        QList<QByteArray> entries = kIdleEntries;
        // A sitting timer that is stopped and at its full 2700 limit, saved while in
        // STATE_WARNING.
        entries[1] = "{2,0,2700,2700}";
        SitStandMachine m;
        m->setDeskPosition(deskPosition);
        m->setTimerValue(TIMER_RESTORED, 1);
        // The snapshot is one minute old, so it is young enough, and its first plain field is 2
        // instead of 1.
        m->fromByteArray(snapshot("2026-03-02T08:59:00", STATE_WARNING, entries, "2,1,1"));
        // One switch, straight into the desk's posture: the saved reminder is never shown again.
        QCOMPARE(m.stateChanged().count(), 1);
        QCOMPARE(m->currentState(), state);
        // Nothing of the saved prompt is carried over: the expired sitting count and the postpones
        // are zero. TIMER_RESTORED also ends at 0, though the snapshot's age was accepted.
        QCOMPARE(m->timerValue(TIMER_SITTING), 0u);
        QCOMPARE(m->postponeCount(), ushort(0));
        QCOMPARE(m->timerValue(TIMER_RESTORED), 0u);
    }

    void emptyDataOnlyClearsTheRestoredFlag()
    {
        SitStandMachine m;
        m.switchTo({STATE_STANDING});
        // Eleven active pulses after the switch count ten standing seconds, which the check below
        // relies on.
        m.active(11);
        m->setTimerValue(TIMER_RESTORED, 1);
        support::LogCapture capture(QStringLiteral("DEBUG"), {QStringLiteral("state.Machine")});
        // An empty array clears only the restored flag and logs one line, leaving the state and
        // the timers as they were.
        m->fromByteArray(QByteArray());
        QCOMPARE(m->timerValue(TIMER_RESTORED), 0u);
        QCOMPARE(m->timerValue(TIMER_STANDING), 10u);
        QCOMPARE(m->currentState(), ushort(STATE_STANDING));
        // The capture covers only the state.Machine category, so this is the only line the empty
        // read writes there.
        QCOMPARE(stateMachineLines(capture), QStringList("No byte array data specified."));
    }

    void invalid_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // In the three-number row, entry 1 is applied before entry 2 fails. Its 1234 stays as the
        // sitting limit even though every timer value is then zeroed. Any 0 here means no entry
        // set the limit.
        QTest::addColumn<quint32>("sittingLimit"); // taken from an entry before the bad one
        const QByteArray moment = "2026-03-02T08:59:00";
        QList<QByteArray> three = kIdleEntries;
        three[1] = "{2,1,600,1234}";
        three[2] = "{3,0,60000}";
        QList<QByteArray> unbraced = kIdleEntries;
        unbraced[0] = "1,0,0,0,0";
        QList<QByteArray> shortEntry = kIdleEntries;
        shortEntry[1] = "{2,0,0}";
        QList<QByteArray> fiveParts = kIdleEntries;
        fiveParts[0] = "{1,0,0,0,0}";
        // Not Base64 at all, so no field can be read.
        QTest::newRow("not Base64") << QByteArray("@@ not a snapshot @@") << 0u;
        QTest::newRow("five fields") << snapshot(moment, STATE_SITTING, {}) << 0u;
        QTest::newRow("garbage text") << QByteArray("garbage").toBase64() << 0u;
        QTest::newRow("timer entry with three numbers") << snapshot(moment, STATE_SITTING, three) << 1234u;
        QTest::newRow("timer entry without braces") << snapshot(moment, STATE_STANDING, unbraced) << 0u;
        QTest::newRow("timer entry too short") << snapshot(moment, STATE_SITTING, shortEntry) << 0u;
        QTest::newRow("timer entry with five numbers") << snapshot(moment, STATE_SITTING, fiveParts) << 0u;
    }

    void invalid()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(quint32, sittingLimit);
        support::FakeClock clock(kWritten);
        SitStandMachine m;
        m.switchTo({STATE_STANDING});
        m.active(101);
        // Zeroed first so that only an entry read from the snapshot can make the sitting limit
        // nonzero.
        m->setTimerLimit(TIMER_SITTING, 0);
        m->incrementPostponeCount();
        m->setPromptShown(true);
        // Capture starts after the setup, so only the failed read's lines are looked at.
        support::LogCapture capture(QStringLiteral("DEBUG"), {QStringLiteral("state.Machine")});
        m->fromByteArray(bytes);
        QVERIFY(capture.contains("state.Machine: State machine byte array data is invalid."));
        // Every timer value is zeroed on refusal, including the standing timer that was running.
        for (int id : m->timerIds())
            QCOMPARE(m->timerValue(static_cast<ushort>(id)), 0u);
        QCOMPARE(m->timerLimit(TIMER_SITTING), sittingLimit);
        // The standing limit the machine had before the read is kept, so entries after the bad one
        // are not applied.
        QCOMPARE(m->timerLimit(TIMER_STANDING), 900u);
        QCOMPARE(m->postponeCount(), ushort(0));
        QVERIFY(!m->isPromptShown());
        // The desk position goes back to sitting although the machine was standing.
        QCOMPARE(m->deskPosition(), ushort(DESK_POSITION_SITTING));
        QCOMPARE(m->currentState(), ushort(STATE_STANDING)); // no switch
    }
};

POSTURA_TEST_CORE_MAIN(TestMachineSnapshot)
#include "test_machine_snapshot.moc"
