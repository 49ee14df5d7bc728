#include "desk/driver/Linak.h"
#include "support/FakeClock.h"
#include "support/LogCapture.h"
#include "support/TestMain.h"
#include "support/desk/SimulatedCable.h"
#include "support/desk/SimulatedHidBus.h"

#include <QSignalSpy>
#include <QThread>
#include <QTimer>
#include <memory>
#include <optional>

using desk::driver::Linak;
using support::desk::SimulatedCable;
using support::desk::SimulatedHidBus;

namespace {
const QString kPath = QStringLiteral("/dev/hidraw7");
const QStringList kOpenSequence = {QStringLiteral("set 03 04 00 FB"), QStringLiteral("get 04"),
                                   QStringLiteral("set 05 01 80"), QStringLiteral("get 04")};
const QString kStop = QStringLiteral("05 01 80");
} // namespace

// A Linak driver on a simulated cable. Nothing here runs the event loop, so the driver's own
// timers never fire: each poll or move tick is a slot call after 20 ms of fake time.
struct Rig
{
    support::FakeClock clock;
    std::shared_ptr<SimulatedCable> cable = std::make_shared<SimulatedCable>(7000);
    std::shared_ptr<SimulatedHidBus> bus = std::make_shared<SimulatedHidBus>();
    std::unique_ptr<Linak> linak;

    Rig()
    {
        bus->addCable(kPath, cable);
        linak = std::make_unique<Linak>(nullptr, bus);
        linak->setRetryPause(0);
    }

    bool open()
    {
        const bool result = linak->open(kPath);
        cable->clearLog();
        return result;
    }
    void poll()
    {
        clock.advanceMSecs(20);
        linak->onTimerQueryTimeout();
    }
    void moveTick()
    {
        clock.advanceMSecs(20);
        linak->onTimerMoveTimeout();
    }
    QTimer* queryTimer() const { return linak->findChild<QTimer*>(QStringLiteral("queryTimer")); }
    QTimer* moveTimer() const { return linak->findChild<QTimer*>(QStringLiteral("moveTimer")); }
    // Polls until the height stayed the same for one poll (at most the given count).
    void pollUntilStill(int limit)
    {
        for (int i = 0; i < limit; ++i) {
            const int before = linak->position();
            poll();
            if (linak->position() == before)
                return;
        }
    }
};

class TestLinak : public QObject
{
    Q_OBJECT

private slots:
    void describesItself()
    {
        Rig rig;
        QCOMPARE(rig.linak->type(), 1);
        QCOMPARE(rig.linak->name(), QStringLiteral("Linak desk"));
        QCOMPARE(rig.linak->vendorId(), 0x12D3);
        QCOMPARE(rig.linak->productId(), 2);
        QCOMPARE(rig.linak->tolerance(), 25);
        QCOMPARE(rig.linak->capabilities(), 31);
        QCOMPARE(rig.linak->position(), -1);
        QCOMPARE(rig.linak->moveSource(), quint16(0));
    }

    void openSendsInitialiseStatusStopStatus()
    {
        Rig rig;
        QSignalSpy changed(rig.linak.get(), SIGNAL(positionChanged()));
        QVERIFY(rig.linak->open(kPath));
        QCOMPARE(rig.cable->log(), kOpenSequence);
        QVERIFY(rig.linak->isOpen());
        QVERIFY(rig.linak->isConnected());
        QCOMPARE(rig.linak->device(), kPath);
        QCOMPARE(rig.linak->position(), 7000);
        // The first height read is no movement: listeners hear of it through the controller.
        QCOMPARE(changed.count(), 0);
        QVERIFY(rig.queryTimer()->isActive());
        QCOMPARE(rig.queryTimer()->interval(), 20);
        QVERIFY(!rig.moveTimer()->isActive());
        QCOMPARE(rig.cable->openDevices(), 1);
    }

    // A desk left still is read less often; a move, a change of height, a window that shows the
    // height or a device change bring the full pace back at once.
    void stillDeskIsReadLessOften_data()
    {
        QTest::addColumn<QString>("wake");
        QTest::newRow("desk moved by its own buttons") << QStringLiteral("buttons");
        QTest::newRow("move asked") << QStringLiteral("move");
        QTest::newRow("go-to asked") << QStringLiteral("goto");
        QTest::newRow("window shows the height") << QStringLiteral("window");
        QTest::newRow("device change") << QStringLiteral("refresh");
    }

    void stillDeskIsReadLessOften()
    {
        QFETCH(QString, wake);
        Rig rig;
        rig.linak->setRestPollInterval(5000);
        QVERIFY(rig.open());
        QCOMPARE(rig.queryTimer()->interval(), 20);
        // The stall stop after the quiet polls, then the rest.
        for (int i = 0; i < 12; ++i)
            rig.poll();
        QCOMPARE(rig.queryTimer()->interval(), 5000);
        QVERIFY(rig.queryTimer()->isActive());
        rig.cable->clearLog();

        if (wake == QLatin1String("buttons")) {
            rig.cable->setHeight(7300);
            rig.linak->onTimerQueryTimeout();
        } else if (wake == QLatin1String("move")) {
            rig.linak->moveUp();
        } else if (wake == QLatin1String("goto")) {
            rig.linak->moveTo(9000);
        } else if (wake == QLatin1String("window")) {
            rig.linak->setHeightShown(true);
        } else {
            rig.linak->refresh();
        }
        QTimer* pace = wake == QLatin1String("goto") ? rig.moveTimer() : rig.queryTimer();
        QVERIFY(pace->isActive());
        QCOMPARE(pace->interval(), 20);
        // A window or a device change reads the desk at once.
        if (wake == QLatin1String("window") || wake == QLatin1String("refresh"))
            QCOMPARE(rig.cable->log().value(0), QStringLiteral("get 04"));
    }

    // While a window shows the height the desk is read at full pace, still or not.
    void shownHeightKeepsFullPace()
    {
        Rig rig;
        rig.linak->setRestPollInterval(5000);
        QVERIFY(rig.open());
        rig.linak->setHeightShown(true);
        for (int i = 0; i < 30; ++i)
            rig.poll();
        QCOMPARE(rig.queryTimer()->interval(), 20);
        rig.linak->setHeightShown(false);
        rig.poll();
        QCOMPARE(rig.queryTimer()->interval(), 5000);
    }

    // A cable that stops answering says so once, so the controller need not poll to find out.
    void lostDeskIsReported()
    {
        Rig rig;
        QVERIFY(rig.open());
        QSignalSpy lost(rig.linak.get(), SIGNAL(disconnected()));
        rig.cable->unplug();
        rig.poll();
        rig.poll();
        QCOMPARE(lost.count(), 1);
        QVERIFY(!rig.linak->isConnected());
    }

    void openAgainSendsNothing()
    {
        Rig rig;
        QVERIFY(rig.open());
        QVERIFY(rig.linak->open(kPath));
        QVERIFY(rig.cable->log().isEmpty());
    }

    void openFailures_data()
    {
        QTest::addColumn<int>("failure");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QStringList>("reports");
        QTest::addColumn<QString>("logLine");
        // What the controller says about a cable that opens but does not answer.
        QTest::addColumn<QString>("reason");
        QStringList refused;
        for (int i = 0; i < 10; ++i)
            refused << QStringLiteral("set 03 04 00 FB failed");
        QTest::newRow("no such device") << 0 << false << QStringList()
                                        << "desk.driver.Linak: Cannot open desk cable /dev/hidraw9: no such device."
                                        << QString();
        QTest::newRow("permission denied")
            << 1 << false << QStringList()
            << "desk.driver.Linak: Cannot open desk cable /dev/hidraw7: permission denied (install the udev rule "
               "70-postura-desk.rules, then plug the cable in again)."
            << QString();
        QTest::newRow("initialisation refused ten times")
            << 2 << false << refused << QString() << QStringLiteral("it refused initialisation");
        QStringList ninth = refused.mid(0, 9) + kOpenSequence;
        QTest::newRow("initialised at the tenth attempt") << 3 << true << ninth << QString() << QString();
    }

    void openFailures()
    {
        QFETCH(int, failure);
        QFETCH(bool, opened);
        QFETCH(QStringList, reports);
        QFETCH(QString, logLine);
        QFETCH(QString, reason);
        support::LogCapture capture;
        Rig rig;
        QString path = kPath;
        if (failure == 0)
            path = QStringLiteral("/dev/hidraw9");
        else if (failure == 1)
            rig.bus->setOpenError(kPath, platform::HidOpenError::PermissionDenied);
        else
            rig.cable->failNextSets(failure == 2 ? 10 : 9);

        QCOMPARE(rig.linak->open(path), opened);
        QCOMPARE(rig.cable->log(), reports);
        QCOMPARE(rig.linak->isOpen(), opened);
        QCOMPARE(rig.cable->openDevices(), opened ? 1 : 0);
        QCOMPARE(rig.queryTimer()->isActive(), opened);
        if (!opened)
            QVERIFY(rig.linak->device().isEmpty());
        if (!logLine.isEmpty())
            QVERIFY2(capture.contains(logLine), qPrintable(capture.messages().join('\n')));
        QCOMPARE(rig.linak->openFailure(), reason);
    }

    // The cable opens but no status comes: not connected, though the handle is held (the
    // controller closes such a driver).
    void openWithoutStatusIsNotConnected()
    {
        Rig rig;
        rig.cable->failNextGets(20);
        QVERIFY(!rig.linak->open(kPath));
        QVERIFY(!rig.linak->isConnected());
        QCOMPARE(rig.linak->openFailure(), QStringLiteral("it gives no status (has the desk power?)"));
        QCOMPARE(rig.cable->log().size(), 21);
        rig.linak->close();
        QCOMPARE(rig.cable->openDevices(), 0);
    }

    void statusIsRetriedTwentyTimes()
    {
        Rig rig;
        QVERIFY(rig.open());
        rig.cable->failNextGets(19);
        rig.poll();
        QCOMPARE(rig.cable->log().size(), 20);
        QCOMPARE(rig.cable->log().last(), QStringLiteral("get 04"));
        QVERIFY(rig.linak->isConnected());

        rig.cable->clearLog();
        rig.cable->failNextGets(20);
        rig.poll();
        QCOMPARE(rig.cable->log().size(), 20);
        QVERIFY(!rig.linak->isConnected());
        QCOMPARE(rig.linak->position(), 7000);

        // Back again: treated as a desk just found, so it is stopped and read twice.
        rig.cable->clearLog();
        rig.poll();
        QCOMPARE(rig.cable->log(), kOpenSequence.mid(1));
        QVERIFY(rig.linak->isConnected());
    }

    void readings_data()
    {
        QTest::addColumn<int>("raw");
        QTest::addColumn<int>("position"); // -1: no reading
        QTest::newRow("height") << 7254 << 7254;
        QTest::newRow("desk at its lowest") << 0 << 0;
        QTest::newRow("one above its lowest") << 1 << 1;
        QTest::newRow("highest height") << 19999 << 19999;
        QTest::newRow("20000 is no height") << 20000 << -1;
        QTest::newRow("above 20000") << 40000 << -1;
        QTest::newRow("all bits") << 0xFFFF << -1;
    }

    // The desk moved by its own switch while the cable was out: plugged in again, that is no movement.
    void reopenedAtAnotherHeightIsNoMovement()
    {
        Rig rig;
        QVERIFY(rig.open());
        rig.linak->close();
        rig.cable->setHeight(9000);
        QSignalSpy changed(rig.linak.get(), SIGNAL(positionChanged()));
        QVERIFY(rig.open());
        QCOMPARE(rig.linak->position(), 9000);
        QCOMPARE(changed.count(), 0);
        QVERIFY(!rig.linak->isMoving());
    }

    void readings()
    {
        QFETCH(int, raw);
        QFETCH(int, position);
        Rig rig;
        QVERIFY(rig.open());
        QSignalSpy changed(rig.linak.get(), SIGNAL(positionChanged()));
        rig.cable->setReportedHeight(raw);
        rig.poll();
        QCOMPARE(rig.linak->position(), position);
        // The cable answered, whatever it said.
        QVERIFY(rig.linak->isConnected());
        // Only a height is movement; a reading that is none is not.
        QCOMPARE(changed.count(), position >= 0 ? 1 : 0);
        QCOMPARE(rig.linak->isMoving(), position >= 0);
    }

    // After a reading that was none, the next height is taken again but is no movement.
    void heightAfterAnInvalidReading()
    {
        Rig rig;
        QVERIFY(rig.open());
        rig.cable->setReportedHeight(0xFFFF);
        rig.poll();
        QCOMPARE(rig.linak->position(), -1);
        QSignalSpy changed(rig.linak.get(), SIGNAL(positionChanged()));
        rig.cable->setReportedHeight(std::nullopt);
        rig.poll();
        QCOMPARE(rig.linak->position(), 7000);
        QCOMPARE(changed.count(), 0);
    }

    void oneUnitIsMovement()
    {
        Rig rig;
        QVERIFY(rig.open());
        QSignalSpy changed(rig.linak.get(), SIGNAL(positionChanged()));
        rig.cable->setHeight(7001);
        rig.poll();
        QCOMPARE(changed.count(), 1);
        QVERIFY(rig.linak->isMoving());
        QCOMPARE(rig.linak->moveSource(), quint16(desk::MoveSource::Desk));
        rig.poll();
        QCOMPARE(changed.count(), 1);
        QVERIFY(!rig.linak->isMoving());
    }

    void commands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("report");
        QTest::newRow("up") << "up"
                            << "05 00 80";
        QTest::newRow("down") << "down"
                              << "05 FF 7F";
        QTest::newRow("stop") << "stop"
                              << "05 01 80";
        QTest::newRow("go to 7254") << "goTo 7254"
                                    << "05 56 1C";
        QTest::newRow("go to the desk's lowest") << "goTo 0"
                                                 << "05 00 00";
        QTest::newRow("go to 1") << "goTo 1"
                                 << "05 01 00";
        QTest::newRow("go to 19999") << "goTo 19999"
                                     << "05 1F 4E";
    }

    void commands()
    {
        QFETCH(QString, command);
        QFETCH(QString, report);
        Rig rig;
        QVERIFY(rig.open());
        if (command == QLatin1String("up"))
            rig.linak->moveUp();
        else if (command == QLatin1String("down"))
            rig.linak->moveDown();
        else if (command == QLatin1String("stop"))
            rig.linak->stop();
        else
            rig.linak->goTo(command.section(QLatin1Char(' '), 1).toInt());
        // The formatting flags any byte beyond the command that is not zero padding.
        QCOMPARE(rig.cable->log(), QStringList{QStringLiteral("set ") + report});
        QCOMPARE(rig.cable->entries().first().bytes.size(), 64);
        QVERIFY(rig.queryTimer()->isActive());
    }

    // An up command leaves the desk running; it halts at its end stop, and the eleventh
    // unchanged poll sends exactly one stop.
    void quietPollsStopTheDesk()
    {
        Rig rig;
        rig.cable->setEndStops(6200, 7100);
        QVERIFY(rig.open());
        rig.linak->moveUp();
        rig.pollUntilStill(100);
        QCOMPARE(rig.linak->position(), 7100);
        // pollUntilStill made the first quiet poll.
        rig.cable->clearLog();
        for (int i = 2; i <= 10; ++i)
            rig.poll();
        QCOMPARE(rig.cable->sets(), QStringList());
        rig.poll();
        QCOMPARE(rig.cable->sets(), QStringList{kStop});
        for (int i = 0; i < 20; ++i)
            rig.poll();
        QCOMPARE(rig.cable->sets(), QStringList{kStop});
    }

    void goToSendsTargetEveryTickThenStops()
    {
        Rig rig;
        QVERIFY(rig.open());
        QSignalSpy changed(rig.linak.get(), SIGNAL(positionChanged()));
        rig.linak->moveTo(7100);
        QVERIFY(rig.cable->log().isEmpty());
        QVERIFY(!rig.queryTimer()->isActive());
        QVERIFY(rig.moveTimer()->isActive());
        QCOMPARE(rig.moveTimer()->interval(), 20);

        int ticks = 0;
        while (rig.moveTimer()->isActive() && ticks < 100) {
            rig.moveTick();
            ++ticks;
        }
        QCOMPARE(rig.linak->position(), 7100);
        QCOMPARE(rig.cable->height(), 7100);
        // 100 units at 380 a second: the last tick finds the target and only stops.
        const QStringList sets = rig.cable->sets();
        QCOMPARE(sets.size(), ticks);
        QCOMPARE(sets.last(), kStop);
        for (int i = 0; i < sets.size() - 1; ++i)
            QCOMPARE(sets[i], QStringLiteral("05 BC 1B"));
        QCOMPARE(rig.cable->log().count(QStringLiteral("get 04")), ticks - 1);
        QCOMPARE(changed.count(), ticks - 2);
        QCOMPARE(rig.linak->moveSource(), quint16(desk::MoveSource::Program));
        QVERIFY(rig.queryTimer()->isActive());
        QCOMPARE(rig.cable->motion(), SimulatedCable::Motion::Still);
    }

    // From anywhere to the heights at the ends of what the box reports, 0 at its lowest included.
    void goToReachesTheEnds_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("report");
        QTest::newRow("down to the lowest") << 9000 << 0 << "05 00 00";
        QTest::newRow("down to 1") << 9000 << 1 << "05 01 00";
        QTest::newRow("up to 19999") << 9000 << 19999 << "05 1F 4E";
        QTest::newRow("from the lowest up") << 0 << 7254 << "05 56 1C";
    }

    void goToReachesTheEnds()
    {
        QFETCH(int, start);
        QFETCH(int, target);
        QFETCH(QString, report);
        Rig rig;
        rig.cable->setEndStops(0, 19999);
        rig.cable->setSpeed(20000);
        rig.cable->setHeight(start);
        QVERIFY(rig.open());
        QCOMPARE(rig.linak->position(), start);
        rig.linak->moveTo(target);
        int ticks = 0;
        while (rig.moveTimer()->isActive() && ticks < 100) {
            rig.moveTick();
            ++ticks;
        }
        QVERIFY(!rig.moveTimer()->isActive());
        QCOMPARE(rig.cable->height(), target);
        QCOMPARE(rig.linak->position(), target);
        const QStringList sets = rig.cable->sets();
        QCOMPARE(sets.first(), report);
        QCOMPARE(sets.last(), kStop);
        QCOMPARE(sets.count(kStop), 1);
        QCOMPARE(rig.cable->motion(), SimulatedCable::Motion::Still);
    }

    void goToCurrentHeightStopsAtOnce()
    {
        Rig rig;
        QVERIFY(rig.open());
        rig.linak->moveTo(7000);
        rig.moveTick();
        QCOMPARE(rig.cable->log(), QStringList{QStringLiteral("set 05 01 80")});
        QVERIFY(!rig.moveTimer()->isActive());
    }

    void secondGoToKeepsFirstTarget()
    {
        Rig rig;
        QVERIFY(rig.open());
        rig.linak->moveTo(7100);
        rig.linak->moveTo(9000);
        rig.moveTick();
        QCOMPARE(rig.cable->sets(), QStringList{QStringLiteral("05 BC 1B")});
        QCOMPARE(rig.cable->target(), 7100);
    }

    void invalidTargetsAreRefused_data()
    {
        QTest::addColumn<int>("target");
        QTest::newRow("unset preset -1") << -1;
        QTest::newRow("below the lowest") << -2;
        QTest::newRow("20000") << 20000;
        QTest::newRow("move down command") << 0x7FFF;
        QTest::newRow("move up command") << 0x8000;
        QTest::newRow("stop command") << 0x8001;
        QTest::newRow("beyond 16 bits") << 0x17000;
    }

    void invalidTargetsAreRefused()
    {
        QFETCH(int, target);
        support::LogCapture capture;
        Rig rig;
        QVERIFY(rig.open());
        rig.linak->moveTo(target);
        rig.linak->goTo(target);
        QVERIFY(!rig.moveTimer()->isActive());
        for (int i = 0; i < 3; ++i)
            rig.moveTick();
        QCOMPARE(rig.cable->sets(), QStringList());
        QVERIFY(capture.contains(
            QStringLiteral("desk.driver.Linak: Refusing to move the desk to %1: not a height.").arg(target)));
        QVERIFY(capture.contains(
            QStringLiteral("desk.driver.Linak: Refusing to send the desk to %1: not a height.").arg(target)));
    }

    void validTargetBounds()
    {
        QVERIFY(Linak::isValidTarget(0));
        QVERIFY(Linak::isValidTarget(19999));
        QVERIFY(!Linak::isValidTarget(-1));
        QVERIFY(!Linak::isValidTarget(20000));
    }

    // Something in the way: the height stops changing short of the target, and the quiet polls
    // end the go-to even when an earlier stop left the counter spent.
    void stalledGoToIsStopped()
    {
        Rig rig;
        QVERIFY(rig.open());
        rig.cable->setHeight(7010);
        rig.pollUntilStill(5);
        for (int i = 0; i < 12; ++i)
            rig.poll();
        rig.cable->setStallPoint(7050);
        rig.cable->clearLog();

        rig.linak->moveTo(7200);
        int ticks = 0;
        while (rig.moveTimer()->isActive() && ticks < 200) {
            rig.moveTick();
            ++ticks;
        }
        QVERIFY(!rig.moveTimer()->isActive());
        QCOMPARE(rig.linak->position(), 7050);
        QCOMPARE(rig.cable->sets().last(), kStop);
        QCOMPARE(rig.cable->sets().count(kStop), 1);
        QCOMPARE(rig.cable->motion(), SimulatedCable::Motion::Still);
        // Seven ticks to reach the obstacle (the first finds the desk not started yet), then eleven quiet ones.
        QCOMPARE(ticks, 7 + 11);
    }

    // A control box that is slow to set the desk going: the go-to is given two seconds (100 move
    // ticks) to show a height change before the quiet polls may end it.
    void slowStartingDesk_data()
    {
        QTest::addColumn<int>("startPolls"); // -1: the desk never starts
        QTest::addColumn<bool>("reaches");
        QTest::newRow("starts after 1 poll") << 1 << true;
        QTest::newRow("starts after 15 polls") << 15 << true;
        QTest::newRow("starts after 90 polls") << 90 << true;
        QTest::newRow("starts after 150 polls") << 150 << false;
        QTest::newRow("never starts") << -1 << false;
    }

    void slowStartingDesk()
    {
        QFETCH(int, startPolls);
        QFETCH(bool, reaches);
        Rig rig;
        QVERIFY(rig.open());
        // A previous stop has spent the quiet-poll counter.
        for (int i = 0; i < 12; ++i)
            rig.poll();
        rig.cable->setStartDelay(startPolls < 0 ? qint64(3600000) : qint64(startPolls) * 20);
        rig.cable->clearLog();

        rig.linak->moveTo(7100);
        int ticks = 0;
        while (rig.moveTimer()->isActive() && ticks < 500) {
            rig.moveTick();
            ++ticks;
        }
        QVERIFY(!rig.moveTimer()->isActive());
        QCOMPARE(rig.cable->sets().last(), kStop);
        QCOMPARE(rig.cable->sets().count(kStop), 1);
        QCOMPARE(rig.cable->motion(), SimulatedCable::Motion::Still);
        if (reaches) {
            QCOMPARE(rig.linak->position(), 7100);
        } else {
            QCOMPARE(rig.linak->position(), 7000);
            // 99 ticks within the grace, then the eleven quiet polls.
            QCOMPARE(ticks, 99 + 11);
        }
    }

    void goToEndsAfterSixtySeconds_data()
    {
        QTest::addColumn<qint64>("jump");
        QTest::newRow("a minute on") << qint64(60000);
        QTest::newRow("clock set back") << qint64(-3600000);
    }

    void goToEndsAfterSixtySeconds()
    {
        QFETCH(qint64, jump);
        support::LogCapture capture;
        Rig rig;
        rig.cable->setSpeed(10);
        QVERIFY(rig.open());
        rig.linak->moveTo(12000);
        for (int i = 0; i < 5; ++i)
            rig.moveTick();
        QVERIFY(rig.moveTimer()->isActive());
        rig.cable->clearLog();
        rig.clock.advanceMSecs(jump - 20);
        rig.moveTick();
        QVERIFY(!rig.moveTimer()->isActive());
        QCOMPARE(rig.cable->log(), QStringList{QStringLiteral("set 05 01 80")});
        QVERIFY(capture.contains(
            QStringLiteral("desk.driver.Linak: The desk did not reach 12000 within 60 seconds; stopping it.")));
    }

    void upOrDownEndsGoTo()
    {
        Rig rig;
        QVERIFY(rig.open());
        rig.linak->moveTo(9000);
        rig.moveTick();
        rig.linak->moveDown();
        QVERIFY(!rig.moveTimer()->isActive());
        QVERIFY(rig.queryTimer()->isActive());
        QCOMPARE(rig.cable->sets(), (QStringList{QStringLiteral("05 28 23"), QStringLiteral("05 FF 7F")}));
    }

    void failedStopIsSentAgain_data()
    {
        QTest::addColumn<int>("failures");
        QTest::addColumn<int>("sent");
        QTest::addColumn<bool>("stopped");
        QTest::newRow("first send fails") << 1 << 2 << true;
        QTest::newRow("four sends fail") << 4 << 5 << true;
        QTest::newRow("every send fails") << 5 << 5 << false;
    }
    void failedStopIsSentAgain()
    {
        QFETCH(int, failures);
        QFETCH(int, sent);
        QFETCH(bool, stopped);
        Rig rig;
        QVERIFY(rig.open());
        rig.linak->moveUp();
        rig.poll();
        QCOMPARE(rig.cable->motion(), SimulatedCable::Motion::Up);
        rig.cable->clearLog();
        support::LogCapture capture;
        rig.cable->failNextSets(failures);
        rig.linak->stop();
        QStringList expected;
        for (int i = 0; i < sent; ++i)
            expected << kStop + (i < failures ? QStringLiteral(" failed") : QString());
        QCOMPARE(rig.cable->sets(), expected);
        QCOMPARE(rig.cable->motion() == SimulatedCable::Motion::Still, stopped);
        const QStringList errors = capture.rawLines().filter(QStringLiteral("[ERROR] desk.driver.Linak: "));
        QCOMPARE(errors.size(), stopped ? 1 : 2);
        if (stopped)
            return;
        // Given up for now, not forgotten: the next poll that reaches the desk stops it.
        rig.cable->clearLog();
        rig.poll();
        QCOMPARE(rig.cable->sets(), QStringList{kStop});
        QCOMPARE(rig.cable->motion(), SimulatedCable::Motion::Still);
        rig.cable->clearLog();
        rig.poll();
        QCOMPARE(rig.cable->sets(), QStringList());
    }

    void closeStopsARunningDesk_data()
    {
        QTest::addColumn<QString>("activity");
        QTest::addColumn<QStringList>("reports");
        QTest::newRow("idle") << "idle" << QStringList();
        QTest::newRow("after an up command") << "up" << QStringList{QStringLiteral("set 05 01 80")};
        QTest::newRow("moving by its own buttons") << "buttons" << QStringList{QStringLiteral("set 05 01 80")};
        QTest::newRow("during a go-to") << "goTo" << QStringList{QStringLiteral("set 05 01 80")};
        // The driver has seen no movement, but the last command may have set the desk going.
        QTest::newRow("after a single go-to command") << "goToOnce" << QStringList{QStringLiteral("set 05 01 80")};
        QTest::newRow("after a stop that failed") << "failedStop" << QStringList{QStringLiteral("set 05 01 80")};
        QTest::newRow("destroyed during a go-to") << "destroy" << QStringList{QStringLiteral("set 05 01 80")};
    }

    void closeStopsARunningDesk()
    {
        QFETCH(QString, activity);
        QFETCH(QStringList, reports);
        Rig rig;
        QVERIFY(rig.open());
        if (activity == QLatin1String("up")) {
            rig.linak->moveUp();
        } else if (activity == QLatin1String("buttons")) {
            rig.cable->setHeight(7100);
            rig.poll();
            QVERIFY(rig.linak->isMoving());
        } else if (activity == QLatin1String("goToOnce")) {
            rig.linak->goTo(9000);
        } else if (activity == QLatin1String("failedStop")) {
            rig.linak->moveUp();
            rig.cable->failNextSets(100);
            rig.linak->stop();
            rig.cable->failNextSets(0);
        } else if (activity != QLatin1String("idle")) {
            rig.linak->moveTo(9000);
            rig.moveTick();
        }
        rig.cable->clearLog();
        if (activity == QLatin1String("destroy"))
            rig.linak.reset();
        else
            rig.linak->close();
        QCOMPARE(rig.cable->log(), reports);
        QCOMPARE(rig.cable->openDevices(), 0);
        if (rig.linak) {
            QVERIFY(!rig.linak->isOpen());
            QVERIFY(!rig.linak->isConnected());
            QVERIFY(!rig.queryTimer()->isActive());
            QVERIFY(!rig.moveTimer()->isActive());
        }
    }

    // On a bus whose calls are made where a real cable's are. A status read hangs in the cable and
    // then fails, as on a cable that waits for the kernel's timeout: a stop asked meanwhile is the
    // next report that reaches the cable, ahead of the read's retries, and stops the desk; the read
    // that gave way is no lost desk. No status read is made on the test's (the GUI) thread.
    void stopGoesAheadOfAHungReadsRetries()
    {
        auto cable = std::make_shared<SimulatedCable>(7000);
        auto bus = std::make_shared<SimulatedHidBus>();
        bus->setAnswersAtOnce(false);
        bus->addCable(kPath, cable);
        Linak linak(nullptr, bus);
        linak.setRetryPause(0);
        linak.setPollInterval(3600 * 1000);
        linak.setRestPollInterval(3600 * 1000);
        std::optional<bool> opened;
        linak.openThen(kPath, [&opened](bool result) { opened = result; });
        QTRY_VERIFY_WITH_TIMEOUT(opened.has_value(), 30000);
        QVERIFY(*opened);
        linak.moveUp();
        QTRY_COMPARE_WITH_TIMEOUT(cable->motion(), SimulatedCable::Motion::Up, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!linak.isCalling(), 30000);

        cable->failNextGets(1000);
        cable->holdGets();
        cable->clearLog();
        linak.onTimerQueryTimeout();
        QTRY_COMPARE_WITH_TIMEOUT(cable->heldGets(), 1, 30000);
        linak.stop();
        cable->releaseGets();
        QTRY_VERIFY_WITH_TIMEOUT(cable->sets().contains(kStop), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!linak.isCalling(), 30000);
        QCOMPARE(cable->log().mid(0, 2),
                 (QStringList{QStringLiteral("get 04 failed"), QStringLiteral("set 05 01 80")}));
        QCOMPARE(cable->motion(), SimulatedCable::Motion::Still);
        QVERIFY(linak.isConnected());
        for (const Qt::HANDLE thread : cable->getThreads())
            QVERIFY(thread != QThread::currentThreadId());
        linak.close();
    }
};

POSTURA_TEST_CORE_MAIN(TestLinak)
#include "test_linak.moc"
