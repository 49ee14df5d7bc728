/*
 * Tests the analysis producers: sorting a desk height into a position code, reading the current
 * position through the desk controller, and the rows recorded for desk use, computer use and
 * setting changes. Each test builds a Rig, which points the producers at its controller and
 * listener through setProducerSources and clears them again when it is destroyed. Recorded rows
 * are taken out of the listener's handlers and turned into strings, so that a whole row is
 * compared at once. A remote session is faked by a probe that shares a flag with the test, and
 * setRemote makes the environment read that flag at once.
 */
#include "analysis/Analysis.h"
#include "analysis/Listener.h"
#include "analysis/Producers.h"
#include "analysis/handler/ComputerUse.h"
#include "analysis/handler/DeskUse.h"
#include "analysis/handler/SettingChange.h"
#include "core/Environment.h"
#include "data/SettingsDataStore.h"
#include "desk/Controller.h"
#include "desk/driver/Manual.h"
#include "support/Fakes.h"
#include "support/TempInstall.h"
#include "support/TestMain.h"
#include "support/analysis/FakeDeskDriver.h"

using analysis::Listener_;
using support::analysis::FakeDeskDriver;

namespace {
// What a driver row of the tables loads: none, the manual desk, or a sensing desk.
enum class Desk
{
    None,
    Manual,
    Sensing,
    // A sensing driver that keeps its height but reports itself as not connected.
    SensingDisconnected
};
} // namespace

// Lets these enums be table columns for QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(Desk)
Q_DECLARE_METATYPE(desk::MoveSource)

// A desk controller with a desk the test places, and a listener that collects what the producers send.
struct Rig
{
    desk::Controller_ controller;
    // Only used when the rig loads a sensing desk; recordDeskUse still sets its move source when
    // another desk is loaded.
    std::shared_ptr<FakeDeskDriver> sensing = std::make_shared<FakeDeskDriver>();
    std::shared_ptr<desk::driver::Manual> manual = std::make_shared<desk::driver::Manual>();
    Listener_ listener;

    // A height of -1 means the desk has reported no height yet. For the manual desk, the height is
    // the position code it is moved to (1 or 2).
    explicit Rig(Desk desk = Desk::Sensing, int height = -1)
    {
        controller.setConnectionSignalDelay(0);
        // The default span of 7000 to 11000 is the "wide" case in classify_data; classify
        // overrides both values after construction.
        controller.setSittingPosition(7000);
        controller.setStandingPosition(11000);
        analysis::initialize(listener);
        switch (desk) {
        case Desk::None:
            break;
        case Desk::Manual:
            controller.setDriver(manual, QString());
            manual->moveTo(height);
            break;
        case Desk::Sensing:
        case Desk::SensingDisconnected:
            controller.setDriver(sensing, QStringLiteral("/dev/hidraw3"));
            sensing->setHeight(height);
            sensing->setConnected(desk == Desk::Sensing);
            break;
        }
        // With no settings seam, recordSettingChanges compares against the settings store.
        analysis::setProducerSources({&controller, &listener, nullptr});
    }
    // Clears the sources, so that no later producer call reaches this rig's controller and
    // listener after they are destroyed.
    ~Rig() { analysis::setProducerSources({}); }

    // "event/controller/method/position/height" per recorded desk-use row.
    QStringList deskRows()
    {
        QVector<data::record::DeskUse> rows;
        // Handler 1 holds desk use. takeUsageData moves the rows out, so each call returns only
        // the rows recorded since the last call.
        std::dynamic_pointer_cast<analysis::handler::DeskUse>(listener.handler(1))->takeUsageData(rows);
        QStringList result;
        // For example "141/1/0/1/7100" is event 141, controller 1 (a sensing desk), method 0,
        // position 1 and height 7100.
        for (const data::record::DeskUse& row : rows)
            result << QStringLiteral("%1/%2/%3/%4/%5")
                          .arg(row.EventType)
                          .arg(row.Controller)
                          .arg(row.Method)
                          .arg(row.Position)
                          .arg(row.PositionHeight);
        return result;
    }

    // "setting:old>new" per recorded setting change.
    QStringList settingRows()
    {
        QVector<data::record::SettingChange> rows;
        std::dynamic_pointer_cast<analysis::handler::SettingChange>(listener.handler(3))->takeUsageData(rows);
        QStringList result;
        for (const data::record::SettingChange& row : rows)
            result << QStringLiteral("%1:%2>%3").arg(row.Setting).arg(row.OldValue.toString(), row.NewValue.toString());
        return result;
    }
};

class TestProducers : public QObject
{
    Q_OBJECT

private:
    // Shared with FakeRemoteSession, so writing through this pointer changes what the probe
    // reports.
    std::shared_ptr<bool> m_remote = std::make_shared<bool>(false);
    std::unique_ptr<support::TempInstall> m_install;

    void setRemote(bool remote)
    {
        *m_remote = remote;
        // Makes the environment poll the probe now instead of on its timer, and the QCOMPARE
        // checks that the new state was taken.
        core::Environment_::instance().onTimerTimeout();
        QCOMPARE(core::Environment_::instance().isDesktopRemote(), remote);
    }

private slots:
    void initTestCase()
    {
        m_install = std::make_unique<support::TempInstall>();
        core::Environment_::instance().setRemoteSessionProbe(std::make_unique<support::FakeRemoteSession>(m_remote));
        setRemote(false);
    }
    // Returns to a local session, so that no remote state carries into the next test.
    void cleanup() { setRemote(false); }

    void classify_data()
    {
        QTest::addColumn<int>("sitting");
        QTest::addColumn<int>("standing");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("position");
        // A wide span (4000) has an in-between zone.
        QTest::newRow("wide 6799") << 7000 << 11000 << 6799 << 4;
        QTest::newRow("wide 6800") << 7000 << 11000 << 6800 << 1;
        QTest::newRow("wide 7000") << 7000 << 11000 << 7000 << 1;
        QTest::newRow("wide 7200") << 7000 << 11000 << 7200 << 1;
        QTest::newRow("wide 7201") << 7000 << 11000 << 7201 << 6;
        QTest::newRow("wide 8200") << 7000 << 11000 << 8200 << 6;
        QTest::newRow("wide 8201") << 7000 << 11000 << 8201 << 3;
        QTest::newRow("wide 9799") << 7000 << 11000 << 9799 << 3;
        QTest::newRow("wide 9800") << 7000 << 11000 << 9800 << 7;
        QTest::newRow("wide 10799") << 7000 << 11000 << 10799 << 7;
        QTest::newRow("wide 10800") << 7000 << 11000 << 10800 << 2;
        QTest::newRow("wide 10801") << 7000 << 11000 << 10801 << 2;
        QTest::newRow("wide 11200") << 7000 << 11000 << 11200 << 2;
        QTest::newRow("wide 11201") << 7000 << 11000 << 11201 << 5;
        // A narrow span (2000) splits at its midpoint.
        QTest::newRow("narrow 7201") << 7000 << 9000 << 7201 << 6;
        QTest::newRow("narrow 8000") << 7000 << 9000 << 8000 << 6;
        QTest::newRow("narrow 8001") << 7000 << 9000 << 8001 << 7;
        QTest::newRow("narrow 8799") << 7000 << 9000 << 8799 << 7;
        QTest::newRow("narrow 8800") << 7000 << 9000 << 8800 << 2;
        // A span of 2400 still splits at its midpoint, 8200, which gives 6. With a span of 2500,
        // 8250 lies past sitting+1200 = 8200 and so falls in the wide span's zone 3.
        QTest::newRow("span 2400 is narrow") << 7000 << 9400 << 8200 << 6;
        QTest::newRow("span 2500 is wide") << 7000 << 9500 << 8250 << 3;
        // (7000+9001)/2 truncates to 8000, and a height at the midpoint still counts as the lower
        // side.
        QTest::newRow("odd span midpoint truncated") << 7000 << 9001 << 8000 << 6;
    }

    void classify()
    {
        QFETCH(int, sitting);
        QFETCH(int, standing);
        QFETCH(int, height);
        QFETCH(int, position);
        QCOMPARE(analysis::classifyDeskPosition(height, sitting, standing), position);
        // Setting the span after construction checks that currentDeskPosition uses the
        // controller's present sitting and standing values.
        Rig rig(Desk::Sensing, height);
        rig.controller.setSittingPosition(sitting);
        rig.controller.setStandingPosition(standing);
        QCOMPARE(analysis::currentDeskPosition(), position);
    }

    void currentPositionWithoutHeight_data()
    {
        QTest::addColumn<Desk>("desk");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("position");
        // Each case that has no usable height gives position 0, except a manual desk, which
        // returns the code it was moved to.
        QTest::newRow("no desk") << Desk::None << -1 << 0;
        QTest::newRow("disconnected") << Desk::SensingDisconnected << 7000 << 0;
        QTest::newRow("no height yet") << Desk::Sensing << -1 << 0;
        QTest::newRow("manual standing") << Desk::Manual << 2 << 2;
        QTest::newRow("manual sitting") << Desk::Manual << 1 << 1;
    }

    void currentPositionWithoutHeight()
    {
        QFETCH(Desk, desk);
        QFETCH(int, height);
        QFETCH(int, position);
        Rig rig(desk, height);
        QCOMPARE(analysis::currentDeskPosition(), position);
    }

    void recordDeskUse_data()
    {
        QTest::addColumn<Desk>("desk");
        QTest::addColumn<desk::MoveSource>("source");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("remote");
        QTest::addColumn<QString>("row");
        const auto program = desk::MoveSource::Program;
        const auto own = desk::MoveSource::Desk;
        const auto none = desk::MoveSource::None;
        // Method is 1 for a Program source and 2 for the desk's own buttons, but only on change
        // events (152, 155). Disconnection and a missing height zero both position and height.
        QTest::newRow("connected: full row") << Desk::Sensing << none << 141 << false << "141/1/0/1/7100";
        QTest::newRow("disconnection: controller only") << Desk::Sensing << none << 140 << false << "140/1/0/0/0";
        QTest::newRow("go-to move is software") << Desk::Sensing << program << 152 << false << "152/1/1/1/7100";
        QTest::newRow("the desk's own buttons are hardware")
            << Desk::Sensing << own << 155 << false << "155/1/2/1/7100";
        QTest::newRow("no move, no method") << Desk::Sensing << none << 152 << false << "152/1/0/1/7100";
        QTest::newRow("only changes carry a method") << Desk::Sensing << program << 150 << false << "150/1/0/1/7100";
        // The manual desk records controller 0 and method 2 even though the move source is set on
        // the unused sensing fake. Its height column holds its position code.
        QTest::newRow("manual desk is hardware") << Desk::Manual << own << 152 << false << "152/0/2/1/1";
        QTest::newRow("desk not answering") << Desk::SensingDisconnected << program << 152 << false << "152/1/1/0/0";
        // Controller 101 is what a row carries when no desk driver is loaded.
        QTest::newRow("no desk") << Desk::None << none << 150 << false << "150/101/0/0/0";
        QTest::newRow("start without desk") << Desk::None << none << 110 << false << "110/101/0/0/0";
        // While the session is remote, these codes are still recorded, with method, position and
        // height all zero. The codes in the second list produce no row at all.
        for (int code : {100, 101, 110, 120, 121, 130, 140})
            QTest::newRow(qPrintable(QStringLiteral("remote %1 recorded").arg(code)))
                << Desk::Sensing << program << code << true << QStringLiteral("%1/1/0/0/0").arg(code);
        for (int code : {131, 141, 150, 152, 153, 154, 155, 156, 157, 158, 159})
            QTest::newRow(qPrintable(QStringLiteral("remote %1 dropped").arg(code)))
                << Desk::Sensing << program << code << true << QString();
    }

    void recordDeskUse()
    {
        QFETCH(Desk, desk);
        QFETCH(desk::MoveSource, source);
        QFETCH(int, code);
        QFETCH(bool, remote);
        QFETCH(QString, row);
        // 7100 lies within 200 of sitting 7000, so a sensing desk records position 1.
        Rig rig(desk, desk == Desk::Manual ? 1 : 7100);
        rig.sensing->setMoveSource(source);
        setRemote(remote);
        analysis::recordDeskUse(code);
        // An empty expected string stands for no row.
        QCOMPARE(rig.deskRows(), row.isEmpty() ? QStringList() : QStringList{row});
    }

    void noHeightRecordsZero()
    {
        Rig rig(Desk::Sensing, -1);
        analysis::recordDeskUse(analysis::DeskEvent::DeskConnected);
        // A desk with no height records position 0 and height 0 even though it is connected.
        QCOMPARE(rig.deskRows(), QStringList{"141/1/0/0/0"});
    }

    void recordComputerUse()
    {
        // 11100 lies within 200 of standing 11000, which gives position 2.
        Rig rig(Desk::Sensing, 11100);
        analysis::recordComputerUse();
        setRemote(true);
        analysis::recordComputerUse();
        setRemote(false);
        rig.sensing->setHeight(7000);
        analysis::recordComputerUse();
        QVector<data::record::ComputerUse> rows;
        std::dynamic_pointer_cast<analysis::handler::ComputerUse>(rig.listener.handler(2))->takeUsageData(rows);
        // Two inputs at once: a position change closes the first period at the second.
        QCOMPARE(rows.size(), 2);
        // The remote call adds no row of its own. Height 7000 then gives position 1 for the second
        // row.
        QCOMPARE(rows.at(0).DeskPosition, 2U);
        QCOMPARE(rows.at(1).DeskPosition, 1U);
    }

    void settingChanges()
    {
        data::Settings stored;
        stored.setHotkey(QStringLiteral("Ctrl+Alt+P"));
        stored.setSittingPosition(7000);
        stored.setStandingPosition(11000);
        Rig rig;
        // The seam returns `stored`, so each later call compares against it rather than against
        // the settings store.
        analysis::setProducerSources({&rig.controller, &rig.listener, [&stored] { return stored; }});

        // With true, every setting is recorded even when unchanged (old equals new), in the fixed
        // order listed below.
        analysis::recordSettingChanges(stored, true);
        const QStringList all{
            "300:0>0", "303:25>25", "304:15>15", "301:7000>7000", "302:11000>11000", "306:1>1",
            "323:1>1", "313:75>75", "305:0>0",   "307:1>1",       "308:1>1",         "309:3>3",
            "310:5>5", "312:0>0",   "316:0>0",   "317:1>1",       "318:1>1",         "319:0>0",
            "320:0>0", "321:0>0",   "322:0>0",   "324:1>1",       "325:0>0",         "326:Ctrl+Alt+P>Ctrl+Alt+P",
            "327:0>0"};
        QCOMPARE(rig.settingRows(), all);

        // With false, only differences are recorded, and there are none here.
        analysis::recordSettingChanges(stored, false);
        QCOMPARE(rig.settingRows(), QStringList());

        data::Settings changed = stored;
        changed.setStandingPosition(11500);
        // The seam still returns `stored`, so the standing change is reported again in the next
        // call as well.
        analysis::recordSettingChanges(changed, false);
        QCOMPARE(rig.settingRows(), QStringList{"302:11000>11500"});

        changed.setLanguage(2);
        changed.setHotkeyEnabled(true);
        changed.setHotkey(QStringLiteral("Ctrl+Shift+F9"));
        changed.setDeskHasDisplay(false);
        changed.setUserWeight(80);
        analysis::recordSettingChanges(changed, false);
        // The rows follow the same order as the full list above, for example weight 75 to 80 is
        // row 313 and language 2 is row 327.
        QCOMPARE(rig.settingRows(), (QStringList{"302:11000>11500", "313:75>80", "317:1>0", "325:0>1",
                                                 "326:Ctrl+Alt+P>Ctrl+Shift+F9", "327:0>2"}));
    }

    void settingChangesCompareWithTheStore()
    {
        // Without a seam the stored record comes from the settings store.
        Rig rig;
        analysis::setProducerSources({&rig.controller, &rig.listener, nullptr});
        data::Settings settings = data::settings(true);
        // Flips Postpones away from its stored value (3 becomes 2, anything else becomes 3), so
        // exactly one row, 309, differs.
        settings.setPostpones(settings.Postpones == 3 ? 2 : 3);
        analysis::recordSettingChanges(settings, false);
        QCOMPARE(rig.settingRows(),
                 QStringList{QStringLiteral("309:%1>%2").arg(data::settings().Postpones).arg(settings.Postpones)});
    }
};

POSTURA_TEST_CORE_MAIN(TestProducers)
#include "test_producers.moc"
