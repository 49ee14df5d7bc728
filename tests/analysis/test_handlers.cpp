/*
 * Qt Test cases for the analysis handlers and `Listener_`. A `FakeClock` fixes the time each event
 * gets, and `feed()` replays "time/position" words into a `ComputerUse` handler. `periodsText()`
 * turns the rows from `takeUsageData` into one compact string, so each expected result is a single
 * compare. The cases pin down how `ComputerUse` splits periods on idle gaps, position changes and
 * clock jumps, and what the `DeskUse` and `SettingChange` rows hold. Others check routing by event
 * type, handler replacement, the persist timer clamp and the handlers that `initialize` registers.
 */
#include "analysis/Analysis.h"
#include "analysis/Listener.h"
#include "analysis/event/ComputerUse.h"
#include "analysis/event/DeskUse.h"
#include "analysis/event/SettingChange.h"
#include "analysis/handler/ComputerUse.h"
#include "analysis/handler/DeskUse.h"
#include "analysis/handler/SettingChange.h"
#include "support/FakeClock.h"
#include "support/LogCapture.h"
#include "support/TestMain.h"
#include "support/analysis/Rows.h"

#include <QTimer>

using analysis::Listener_;
using support::analysis::at;

namespace {
// Every time in these tests is combined with this one day through `at()`, so only the time of day
// in the inputs and expectations matters.
const QDate kDay(2026, 3, 2);

QString clockText(const QDateTime& time)
{
    const QString text = time.time().toString(QStringLiteral("hh:mm:ss.zzz"));
    // Whole-second times are cut to "hh:mm:ss", so 10:00:30.000 reads "10:00:30". Times with a
    // fraction keep it, so 10:00:30.001 stays in full and the one-millisecond cases stay
    // distinguishable.
    return text.endsWith(QLatin1String(".000")) ? text.left(8) : text;
}

// "10:00:00-10:00:50/1 10:01:00-10:01:00/1", the way the tables write the periods.
QString periodsText(const QVector<data::record::ComputerUse>& rows)
{
    QStringList periods;
    for (const data::record::ComputerUse& row : rows)
        periods
            << QStringLiteral("%1-%2/%3").arg(clockText(row.DateStart), clockText(row.DateStop)).arg(row.DeskPosition);
    // No rows give an empty string, which the "no input, no period" row and the empty hand-overs
    // compare against.
    return periods.join(QLatin1Char(' '));
}

// Feeds "hh:mm:ss[.zzz]/position" inputs, one per word, to the handler at those times.
void feed(support::FakeClock& clock, analysis::handler::ComputerUse& handler, const QString& inputs)
{
    // `SkipEmptyParts` makes an empty `inputs` string feed nothing. Without it, the single empty
    // word would have no "/position" part and `parts.at(1)` would be out of range.
    for (const QString& input : inputs.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList parts = input.split(QLatin1Char('/'));
        // The clock is set before the event is created and handled, so the word's time is the time
        // the handler sees for that input.
        clock.set(at(kDay, parts.at(0)));
        handler.handle(std::make_shared<analysis::event::ComputerUse>(parts.at(1).toInt()));
    }
}
} // namespace

class TestHandlers : public QObject
{
    Q_OBJECT

private slots:
    void computerUsePeriods_data()
    {
        // Each row holds the inputs, the clock time at which `takeUsageData` is called, and the
        // expected periods as "start-stop/position" words.
        QTest::addColumn<QString>("inputs");
        QTest::addColumn<QString>("handOver");
        QTest::addColumn<QString>("periods");
        // The 20 s step stays within one period, but the 40 s step from 10:00:20 to 10:01:00 is a
        // gap. The first period therefore stops at 10:00:20 + 30 s = 10:00:50, and the new one is
        // still at its only input when handed over.
        QTest::newRow("40 s gap closes 30 s after the last input") << "10:00:00/1 10:00:20/1 10:01:00/1"
                                                                   << "10:01:00"
                                                                   << "10:00:00-10:00:50/1 10:01:00-10:01:00/1";
        QTest::newRow("position change closes at the new input") << "10:00:00/1 10:00:10/2"
                                                                 << "10:00:10"
                                                                 << "10:00:00-10:00:10/1 10:00:10-10:00:10/2";
        // A 2-minute pause is treated as a gap first: the period ends 30 s after 10:00:00, not at
        // the position-2 input.
        QTest::newRow("gap wins over a position change") << "10:00:00/1 10:02:00/2"
                                                         << "10:02:00"
                                                         << "10:00:00-10:00:30/1 10:02:00-10:02:00/2";
        QTest::newRow("a gap of exactly 30 s keeps the period") << "10:00:00/1 10:00:30/1"
                                                                << "10:00:30"
                                                                << "10:00:00-10:00:30/1";
        // Together with the previous row this fixes the boundary: exactly 30 s continues the
        // period, and one millisecond more splits it.
        QTest::newRow("30.001 s is a gap") << "10:00:00/1 10:00:30.001/1"
                                           << "10:00:30.001"
                                           << "10:00:00-10:00:30/1 10:00:30.001-10:00:30.001/1";
        QTest::newRow("dense input, one period") << "10:00:00/2 10:00:01/2 10:00:02.500/2 10:00:20/2"
                                                 << "10:00:21"
                                                 << "10:00:00-10:00:20/2";
        // When the hand-over comes within 30 s of the last input, the period stops at that input,
        // not at the hand-over time.
        QTest::newRow("hand-over 10 s after the last input ends at it") << "10:00:00/1 10:00:05/1"
                                                                        << "10:00:15"
                                                                        << "10:00:00-10:00:05/1";
        // The hand-over is 5 minutes after 10:00:05, far past the idle limit, so the period stops
        // at 10:00:05 + 30 s = 10:00:35.
        QTest::newRow("hand-over 5 min later ends 30 s after it") << "10:00:00/1 10:00:05/1"
                                                                  << "10:05:05"
                                                                  << "10:00:00-10:00:35/1";
        QTest::newRow("hand-over exactly 30 s later ends at it") << "10:00:00/1"
                                                                 << "10:00:30"
                                                                 << "10:00:00-10:00:00/1";
        QTest::newRow("single input gives zero length") << "10:00:00/3"
                                                        << "10:00:00"
                                                        << "10:00:00-10:00:00/3";
        QTest::newRow("no input, no period") << ""
                                             << "10:00:00"
                                             << "";
        // Moving the clock back 1 minute counts as a break: the first period stops 30 s after
        // 10:00:00, and a new one starts at 09:59:00.
        QTest::newRow("clock set back closes the period") << "10:00:00/1 09:59:00/1"
                                                          << "09:59:10"
                                                          << "10:00:00-10:00:30/1 09:59:00-09:59:00/1";
        // A hand-over time before the last input is also treated as a gap, giving 10:00:10 + 30 s
        // = 10:00:40.
        QTest::newRow("hand-over with the clock behind the last input") << "10:00:00/1 10:00:10/1"
                                                                        << "09:00:00"
                                                                        << "10:00:00-10:00:40/1";
    }

    void computerUsePeriods()
    {
        QFETCH(QString, inputs);
        QFETCH(QString, handOver);
        QFETCH(QString, periods);
        // Each data row gets a fresh clock and handler, so no open period carries over between
        // rows.
        support::FakeClock clock;
        analysis::handler::ComputerUse handler;
        feed(clock, handler, inputs);
        // The hand-over time decides how the still-open period is closed, so the clock must be set
        // before `takeUsageData`.
        clock.set(at(kDay, handOver));
        QVector<data::record::ComputerUse> rows;
        handler.takeUsageData(rows);
        QCOMPARE(periodsText(rows), periods);
    }

    // A hand-over does not end the user's activity: the open period goes on from its last input.
    void handOverCarriesTheOpenPeriodOn()
    {
        support::FakeClock clock;
        analysis::handler::ComputerUse handler;
        feed(clock, handler, QStringLiteral("10:00:00/1 10:00:05/1"));
        clock.set(at(kDay, QStringLiteral("10:00:06")));
        // The vector starts non-empty to prove that `takeUsageData` appends rather than replacing
        // the caller's rows.
        QVector<data::record::ComputerUse> rows{
            support::analysis::computerUse(at(kDay, "08:00"), at(kDay, "08:01"), 4)};
        handler.takeUsageData(rows);
        // Appended after what the caller had.
        QCOMPARE(periodsText(rows), QStringLiteral("08:00:00-08:01:00/4 10:00:00-10:00:05/1"));

        // The time from the hand-over to the next input is counted: a position change right after
        // it closes the period that went on from the last input before it.
        feed(clock, handler, QStringLiteral("10:00:07/2 10:00:09/2"));
        clock.set(at(kDay, QStringLiteral("10:00:10")));
        rows.clear();
        handler.takeUsageData(rows);
        // After the hand-over at 10:00:06, the period reopens at 10:00:05. The position-2 input at
        // 10:00:07 closes it there, and the new period runs to 10:00:09, its last input before the
        // 10:00:10 hand-over.
        QCOMPARE(periodsText(rows), QStringLiteral("10:00:05-10:00:07/1 10:00:07-10:00:09/2"));
        // Nothing since: nothing to hand over, not even an empty period.
        rows.clear();
        handler.takeUsageData(rows);
        QCOMPARE(periodsText(rows), QString());
        // A pause longer than the idle gap after a hand-over ends the period 30 s after the last input.
        clock.set(at(kDay, QStringLiteral("10:01:00")));
        // `rows` is already empty from the previous call, so no clear is needed here.
        handler.takeUsageData(rows);
        // 10:01:00 is 51 s after the 10:00:09 input, so the carried period stops at 10:00:39 and
        // is handed over without any new input.
        QCOMPARE(periodsText(rows), QStringLiteral("10:00:09-10:00:39/2"));
        rows.clear();
        feed(clock, handler, QStringLiteral("10:02:00/2"));
        clock.set(at(kDay, QStringLiteral("10:02:01")));
        handler.takeUsageData(rows);
        // Since the pause closed the earlier period, 10:02:00 starts a fresh zero-length period
        // instead of continuing from 10:00:09.
        QCOMPARE(periodsText(rows), QStringLiteral("10:02:00-10:02:00/2"));
    }

    void gapLongerThanTheThirtyTwoBitRange()
    {
        // 2^32 ms and 10 s later: a 32-bit difference would read it as 10 s of continuous work.
        support::FakeClock clock(at(kDay, QStringLiteral("10:00:00")));
        analysis::handler::ComputerUse handler;
        handler.handle(std::make_shared<analysis::event::ComputerUse>(1));
        // 2^32 ms is about 49.7 days. The extra 10 s make the low 32 bits of the difference equal
        // 10 000 ms, well inside the 30 s limit.
        clock.advanceMSecs((qint64(1) << 32) + 10000);
        handler.handle(std::make_shared<analysis::event::ComputerUse>(1));
        QVector<data::record::ComputerUse> rows;
        handler.takeUsageData(rows);
        // Two rows show the long pause was seen as a gap: the first stops 30 s after its input,
        // and the second holds the later input.
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).DateStop, at(kDay, QStringLiteral("10:00:30")));
    }

    void deskUseAndSettingRows()
    {
        // The start time has milliseconds so the test also checks that row timestamps keep
        // sub-second precision.
        support::FakeClock clock(at(kDay, QStringLiteral("11:12:13.456")));
        Listener_ listener;
        // After `initialize`, calls on the listener reach the handlers registered for types 1
        // (desk) and 3 (setting).
        analysis::initialize(listener);
        listener.deskUse(155, 1, 2, 6, 7345);
        listener.settingChanged(326, QStringLiteral("Ctrl+Alt+P"), QStringLiteral("Ctrl+Alt+Q"));
        // Advancing 1 s gives the second setting row a distinct timestamp, 11:12:14.456.
        clock.advanceSeconds(1);
        listener.settingChanged(313, 75, 80);

        QVector<data::record::DeskUse> desk;
        std::dynamic_pointer_cast<analysis::handler::DeskUse>(listener.handler(1))->takeUsageData(desk);
        QCOMPARE(desk.size(), 1);
        QCOMPARE(desk.at(0).Timestamp, at(kDay, QStringLiteral("11:12:13.456")));
        QCOMPARE(desk.at(0).EventType, 155U);
        QCOMPARE(desk.at(0).Controller, 1U);
        QCOMPARE(desk.at(0).Method, 2U);
        QCOMPARE(desk.at(0).Position, 6U);
        QCOMPARE(desk.at(0).PositionHeight, 7345U);

        QVector<data::record::SettingChange> settings;
        auto settingHandler = std::dynamic_pointer_cast<analysis::handler::SettingChange>(listener.handler(3));
        settingHandler->takeUsageData(settings);
        QCOMPARE(settings.size(), 2);
        QCOMPARE(settings.at(0).Setting, 326U);
        QCOMPARE(settings.at(0).OldValue, QVariant(QStringLiteral("Ctrl+Alt+P")));
        QCOMPARE(settings.at(0).NewValue, QVariant(QStringLiteral("Ctrl+Alt+Q")));
        QCOMPARE(settings.at(1).Timestamp, at(kDay, QStringLiteral("11:12:14.456")));
        // Integer setting values must stay `int` inside the `QVariant` rather than being stored as
        // text like the shortcut strings.
        QCOMPARE(settings.at(1).OldValue.userType(), int(QMetaType::Int));
        QCOMPARE(settings.at(1).NewValue, QVariant(80));

        // Handed over once: the lists are empty afterwards.
        settings.clear();
        settingHandler->takeUsageData(settings);
        QVERIFY(settings.isEmpty());
    }

    void handlersIgnoreOtherEvents()
    {
        analysis::handler::DeskUse desk;
        analysis::handler::SettingChange setting;
        analysis::handler::ComputerUse computer;
        const analysis::EventPtr events[] = {std::make_shared<analysis::event::ComputerUse>(1),
                                             std::make_shared<analysis::event::DeskUse>(150, 1, 0, 1, 7000),
                                             std::make_shared<analysis::event::SettingChange>(313, 1, 2)};
        for (const analysis::EventPtr& event : events) {
            // Each handler is skipped for the event type it is registered for in `initialize`, so
            // it only sees events of other types. Any row it then hands over would mean it
            // accepted a foreign event.
            if (event->type() != 1)
                desk.handle(event);
            if (event->type() != 3)
                setting.handle(event);
            if (event->type() != 2)
                computer.handle(event);
        }
        QVector<data::record::DeskUse> deskRows;
        QVector<data::record::SettingChange> settingRows;
        QVector<data::record::ComputerUse> computerRows;
        desk.takeUsageData(deskRows);
        setting.takeUsageData(settingRows);
        computer.takeUsageData(computerRows);
        QVERIFY(deskRows.isEmpty());
        QVERIFY(settingRows.isEmpty());
        QVERIFY(computerRows.isEmpty());
    }

    void eventWithoutHandlerIsDropped()
    {
        // Log output is captured so the test can check that dropping events writes no message
        // containing "analysis".
        support::LogCapture capture;
        // This listener never calls `initialize`, so it has no handlers. The computer and desk
        // events and the null event must be dropped quietly.
        Listener_ listener;
        listener.computerUse(1);
        listener.onEvent(nullptr);
        listener.deskUse(150, 1, 0, 1, 7000);
        QVERIFY(capture.messages().filter(QStringLiteral("analysis")).isEmpty());

        // A handler set later replaces nothing and sees only what comes after it.
        auto handler = std::make_shared<analysis::handler::DeskUse>();
        listener.setHandler(1, handler);
        listener.deskUse(153, 1, 0, 1, 7000);
        auto replacement = std::make_shared<analysis::handler::DeskUse>();
        // Setting a handler for a type that already has one replaces it. The old handler keeps
        // only the 153 event it received before.
        listener.setHandler(1, replacement);
        listener.deskUse(154, 1, 0, 1, 7000);
        QVector<data::record::DeskUse> first;
        QVector<data::record::DeskUse> second;
        handler->takeUsageData(first);
        replacement->takeUsageData(second);
        QCOMPARE(first.size(), 1);
        QCOMPARE(first.at(0).EventType, 153U);
        QCOMPARE(second.size(), 1);
        QCOMPARE(second.at(0).EventType, 154U);
    }

    void persistInterval_data()
    {
        // A requested interval in seconds maps to the timer's milliseconds. Values below 60 s
        // become 60 s, values above 360 s become 360 s, and values in between pass through.
        QTest::addColumn<int>("requested");
        QTest::addColumn<int>("milliseconds");
        QTest::newRow("10 s") << 10 << 60000;
        QTest::newRow("negative") << -5 << 60000;
        QTest::newRow("60 s") << 60 << 60000;
        QTest::newRow("120 s") << 120 << 120000;
        QTest::newRow("360 s") << 360 << 360000;
        QTest::newRow("600 s") << 600 << 360000;
    }

    void persistInterval()
    {
        QFETCH(int, requested);
        QFETCH(int, milliseconds);
        Listener_ listener;
        // The timer is found by its object name, so renaming it in `Listener_` breaks this lookup.
        auto* timer = listener.findChild<QTimer*>(QStringLiteral("persistTimer"));
        QVERIFY(timer);
        // The timer only starts once an interval is set, and it then repeats rather than firing
        // once.
        QVERIFY(!timer->isActive());
        listener.setPersistInterval(requested);
        QVERIFY(timer->isActive());
        QVERIFY(!timer->isSingleShot());
        QCOMPARE(timer->interval(), milliseconds);
    }

    void initializeRegistersTheHandlers()
    {
        Listener_ listener;
        analysis::initialize(listener);
        QVERIFY(std::dynamic_pointer_cast<analysis::handler::DeskUse>(listener.handler(1)));
        QVERIFY(std::dynamic_pointer_cast<analysis::handler::ComputerUse>(listener.handler(2)));
        QVERIFY(std::dynamic_pointer_cast<analysis::handler::SettingChange>(listener.handler(3)));
        // Only types 1 to 3 get handlers. The default persist interval equals the 360 s upper
        // clamp.
        QVERIFY(!listener.handler(4));
        QCOMPARE(listener.persistInterval(), 360);
    }
};

POSTURA_TEST_CORE_MAIN(TestHandlers)
#include "test_handlers.moc"
