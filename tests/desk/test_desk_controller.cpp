#include "core/Conversions.h"
#include "desk/Controller.h"
#include "desk/driver/Linak.h"
#include "desk/driver/Manual.h"
#include "desk/driver/PhidgetsSpatial.h"
#include "support/FakeClock.h"
#include "support/LogCapture.h"
#include "support/TestMain.h"
#include "support/desk/SimulatedCable.h"
#include "support/desk/SimulatedHidBus.h"
#include "support/desk/SimulatedSpatialSensor.h"

#include <QSignalSpy>
#include <QTimer>

using desk::Controller_;
using support::desk::SimulatedCable;
using support::desk::SimulatedHidBus;
using support::desk::SimulatedSpatialSensor;

namespace {
const QString kCablePath = QStringLiteral("/dev/hidraw3");
const QString kSensorPath = QStringLiteral("/dev/hidraw5");
const platform::Acceleration kLevel{0.0, 0.0, -1.0};
} // namespace

// A controller with its three drivers on a scripted bus. Connection signals follow at once (on
// the next event-loop pass) and no driver timer ever fires by itself: the test ticks. The bus is
// watched (a device added or removed is reported) or, by default, not (the bus is walked).
struct Rig
{
    explicit Rig(bool watched = false)
        : controller(bus, sensor, bus->createWatch(watched))
    {
        linak->setRetryPause(0);
        linak->setPollInterval(3600 * 1000);
        linak->setRestPollInterval(3600 * 1000);
        phidgets->setPollInterval(3600 * 1000);
        phidgets->setSettleTimeout(2000);
        controller.setConnectionSignalDelay(0);
        controller.addDriver(0, manual);
        controller.addDriver(1, linak);
        controller.addDriver(2, phidgets);
        QObject::connect(&controller, &Controller_::driverChanged,
                         [this] { events << QStringLiteral("driverChanged"); });
        QObject::connect(&controller, &Controller_::connected, [this] { events << QStringLiteral("connected"); });
        QObject::connect(&controller, &Controller_::disconnected, [this] { events << QStringLiteral("disconnected"); });
    }

    support::FakeClock clock;
    std::shared_ptr<SimulatedHidBus> bus = std::make_shared<SimulatedHidBus>();
    std::shared_ptr<SimulatedCable> cable = std::make_shared<SimulatedCable>(7000);
    std::shared_ptr<SimulatedSpatialSensor> sensor = std::make_shared<SimulatedSpatialSensor>();
    std::shared_ptr<desk::driver::Manual> manual = std::make_shared<desk::driver::Manual>();
    std::shared_ptr<desk::driver::Linak> linak = std::make_shared<desk::driver::Linak>(nullptr, bus);
    std::shared_ptr<desk::driver::PhidgetsSpatial> phidgets =
        std::make_shared<desk::driver::PhidgetsSpatial>(nullptr, sensor);
    // Before the controller: its destructor still reports the unload.
    QStringList events;
    int interval = 0;
    Controller_ controller;

    QTimer* pollTimer() const { return controller.findChild<QTimer*>(QStringLiteral("pollTimer")); }

    // One poll tick; returns the interval it restarted the poll with (-1 when it did not).
    int tick()
    {
        QMetaObject::invokeMethod(&controller, "onTimerQueryTimeout");
        interval = pollTimer()->isActive() ? pollTimer()->interval() : -1;
        pollTimer()->stop();
        return interval;
    }
    // Lets the delayed connection signals through and returns everything heard since the last call.
    QStringList heard()
    {
        QCoreApplication::processEvents();
        const QStringList result = events;
        events.clear();
        return result;
    }
    void plugCable() { bus->addCable(kCablePath, cable); }
    // Long enough for the device list to be read again.
    void nextScan() { clock.advanceMSecs(1000); }
};

class TestDeskController : public QObject
{
    Q_OBJECT

private slots:
    void noDriverAnswers()
    {
        Rig rig;
        QCOMPARE(rig.controller.driverType(), 101);
        QCOMPARE(rig.controller.driverName(), QStringLiteral("No desk"));
        QVERIFY(!rig.controller.hasDriver());
        QVERIFY(!rig.controller.isConnected());
        QVERIFY(!rig.controller.isManual());
        QVERIFY(!rig.controller.isMoving());
        QVERIFY(!rig.controller.hasCapability(0));
        QVERIFY(!rig.controller.isAtSittingPosition());
        QCOMPARE(rig.controller.moveSource(), quint16(0));
        QCOMPARE(rig.controller.position(), -1);
        QCOMPARE(rig.controller.tolerance(), 0);
        // Commands without a driver do nothing (and do not crash).
        rig.controller.moveToSittingPosition();
        rig.controller.moveUp();
        rig.controller.stop();
    }

    void withoutFallbackNothingLoads()
    {
        Rig rig;
        rig.controller.setManualFallback(false);
        // Without device reports the bus is walked every second.
        QCOMPARE(rig.tick(), 1000);
        QCOMPARE(rig.tick(), 1000);
        QCOMPARE(rig.controller.driverType(), 101);
        QCOMPARE(rig.controller.position(), -1);
        QCOMPARE(rig.heard(), QStringList());
    }

    void manualFallback()
    {
        support::LogCapture capture;
        Rig rig;
        rig.controller.setSittingPosition(1);
        rig.controller.setStandingPosition(2);
        QCOMPARE(rig.tick(), 1000);
        QVERIFY(rig.controller.isManual());
        QVERIFY(rig.controller.isConnected());
        QCOMPARE(rig.controller.driverName(), QStringLiteral("Manual desk"));
        // driverChanged at once, connected only later.
        QCOMPARE(rig.events, QStringList{QStringLiteral("driverChanged")});
        QCOMPARE(rig.heard(), (QStringList{QStringLiteral("driverChanged"), QStringLiteral("connected")}));
        QVERIFY(capture.contains(QStringLiteral("desk.Controller: Loading desk driver Manual desk.")));
        QVERIFY(capture.contains(QStringLiteral("desk.Controller: Emitting connected signal.")));

        // The manual driver takes the presets it was loaded with.
        QSignalSpy moved(&rig.controller, SIGNAL(positionChanged()));
        rig.controller.moveToStandingPosition();
        QCOMPARE(moved.count(), 1);
        QVERIFY(rig.controller.isAtStandingPosition());
        QCOMPARE(rig.tick(), 1000);
        QCOMPARE(rig.heard(), QStringList());

        rig.controller.setManualFallback(false);
        QCOMPARE(rig.tick(), 1000);
        QVERIFY(!rig.controller.hasDriver());
        QCOMPARE(rig.manual->position(), -1);
        QCOMPARE(rig.heard(), (QStringList{QStringLiteral("driverChanged"), QStringLiteral("disconnected")}));
    }

    void connectionSignalsWaitByDefault()
    {
        Rig rig;
        rig.controller.setConnectionSignalDelay(250);
        rig.tick();
        QCOMPARE(rig.heard(), QStringList{QStringLiteral("driverChanged")});
    }

    void usbDeskReplacesManual()
    {
        support::LogCapture capture;
        Rig rig;
        rig.controller.setSittingPosition(7000);
        rig.controller.setStandingPosition(11000);
        rig.tick();
        rig.heard();
        const int scans = rig.bus->enumerations();

        // The bus is not walked again within a second.
        rig.plugCable();
        QCOMPARE(rig.tick(), 1000);
        QVERIFY(rig.controller.isManual());
        QCOMPARE(rig.bus->enumerations(), scans);

        // A loaded desk says itself when it stops answering: no tick follows.
        rig.nextScan();
        QCOMPARE(rig.tick(), -1);
        QCOMPARE(rig.controller.driverType(), 1);
        QCOMPARE(rig.controller.driverName(), QStringLiteral("Linak desk"));
        QVERIFY(rig.controller.isConnected());
        QCOMPARE(rig.controller.position(), 7000);
        QVERIFY(rig.controller.isAtSittingPosition());
        QCOMPARE(rig.linak->standingPosition(), 11000);
        QCOMPARE(rig.manual->position(), -1);
        QVERIFY(!rig.manual->isOpen());
        QCOMPARE(rig.heard(), (QStringList{QStringLiteral("driverChanged"), QStringLiteral("disconnected"),
                                           QStringLiteral("connected")}));
        for (const char* line : {"desk.Controller: Suggested desk driver is Linak desk on device /dev/hidraw3.",
                                 "desk.Controller: Unloading desk driver Manual desk.",
                                 "desk.Controller: Loading desk driver Linak desk."})
            QVERIFY2(capture.contains(QString::fromLatin1(line)), line);

        // A loaded sensing driver is not looked for again.
        const int scansWithDesk = rig.bus->enumerations();
        rig.nextScan();
        QCOMPARE(rig.tick(), -1);
        QCOMPARE(rig.bus->enumerations(), scansWithDesk);
        QCOMPARE(rig.heard(), QStringList());
    }

    void settingTheLoadedDriverDoesNothing()
    {
        support::LogCapture capture;
        Rig rig;
        rig.tick();
        rig.heard();
        capture.clear();
        rig.controller.setDriver(rig.manual, QString());
        QCOMPARE(rig.heard(), QStringList());
        QCOMPARE(capture.messages(), QStringList());
        QVERIFY(rig.manual->isOpen());
    }

    // The cable is found, but the desk gives no status: the driver is dropped and closed, and the
    // cable is left alone for fifteen seconds.
    void failedOpen()
    {
        support::LogCapture capture;
        Rig rig;
        rig.controller.setManualFallback(false);
        rig.plugCable();
        rig.cable->failNextGets(20);
        QCOMPARE(rig.tick(), 1000);
        QVERIFY(!rig.controller.hasDriver());
        QVERIFY(!rig.linak->isOpen());
        QCOMPARE(rig.cable->openDevices(), 0);
        QVERIFY(capture.contains(QStringLiteral("desk.Controller: Loading desk driver Linak desk failed.")));
        QCOMPARE(rig.heard(), QStringList{QStringLiteral("driverChanged")});

        const int opens = rig.bus->opens(kCablePath);
        for (int i = 0; i < 14; ++i) {
            rig.nextScan();
            rig.tick();
        }
        QCOMPARE(rig.bus->opens(kCablePath), opens);
        QCOMPARE(rig.heard(), QStringList());

        // Retried after fifteen seconds, from scratch: the cable is initialised again.
        rig.cable->clearLog();
        rig.nextScan();
        rig.tick();
        QCOMPARE(rig.controller.driverType(), 1);
        QVERIFY(rig.controller.isConnected());
        QCOMPARE(rig.cable->log().first(), QStringLiteral("set 03 04 00 FB"));
        QCOMPARE(rig.heard(), (QStringList{QStringLiteral("driverChanged"), QStringLiteral("connected")}));
    }

    // A manual-desk user whose cable is plugged in while the desk has no power: the manual driver
    // and the user's answer stay, the cable is said once and tried again now and then, and the desk
    // is found once it answers.
    void silentCableLeavesTheManualDesk_data()
    {
        QTest::addColumn<bool>("watched");
        QTest::addColumn<bool>("refusesInitialisation");
        QTest::addColumn<QString>("line");
        const QString noStatus = QStringLiteral(
            "desk.Controller: The desk cable /dev/hidraw3 does not answer: it gives no status (has the desk power?). "
            "It is tried again every 15 seconds.");
        const QString refused = QStringLiteral("desk.Controller: The desk cable /dev/hidraw3 does not answer: it "
                                               "refused initialisation. It is tried again every 15 seconds.");
        QTest::newRow("no status, bus walked") << false << false << noStatus;
        QTest::newRow("no status, bus watched") << true << false << noStatus;
        QTest::newRow("initialisation refused, bus walked") << false << true << refused;
        QTest::newRow("initialisation refused, bus watched") << true << true << refused;
    }

    void silentCableLeavesTheManualDesk()
    {
        QFETCH(bool, watched);
        QFETCH(bool, refusesInitialisation);
        QFETCH(QString, line);
        support::LogCapture capture;
        Rig rig(watched);
        rig.controller.setSittingPosition(1);
        rig.controller.setStandingPosition(2);
        rig.tick();
        rig.controller.moveToStandingPosition();
        rig.heard();

        constexpr int kForever = 1 << 30;
        if (refusesInitialisation)
            rig.cable->failNextSets(kForever);
        else
            rig.cable->failNextGets(kForever);
        rig.plugCable();
        // A minute of ticks, each as the controller asks for it (or each second where it walks the bus).
        for (int elapsed = 0; elapsed < 60000;) {
            const int wait = rig.tick();
            const int step = wait > 0 ? wait : 1000;
            rig.clock.advanceMSecs(step);
            elapsed += step;
        }
        QVERIFY(rig.controller.isManual());
        QVERIFY(rig.controller.isAtStandingPosition());
        QCOMPARE(rig.heard(), QStringList());
        QCOMPARE(capture.messages().count(line), 1);
        const int tries = rig.bus->opens(kCablePath);
        QVERIFY2(tries >= 2 && tries <= 2 * 5, qPrintable(QString::number(tries)));

        // The desk gets power.
        rig.cable->failNextSets(0);
        rig.cable->failNextGets(0);
        for (int elapsed = 0; elapsed <= 15000 && rig.controller.isManual(); elapsed += 1000) {
            rig.tick();
            rig.clock.advanceMSecs(1000);
        }
        QCOMPARE(rig.controller.driverType(), 1);
        QVERIFY(rig.controller.isConnected());
        QCOMPARE(rig.heard(), (QStringList{QStringLiteral("driverChanged"), QStringLiteral("disconnected"),
                                           QStringLiteral("connected")}));
        QCOMPARE(capture.messages().count(line), 1);
    }

    // A cable plugged in while the manual driver is loaded is found: through the system's report
    // where there is one (nothing runs until it comes: the manual driver has nothing to read), by
    // walking the bus every second where there is none.
    void pluggedCableIsFound_data()
    {
        QTest::addColumn<bool>("watched");
        QTest::newRow("device reports") << true;
        QTest::newRow("bus walked") << false;
    }

    void pluggedCableIsFound()
    {
        QFETCH(bool, watched);
        Rig rig(watched);
        rig.controller.activate();
        QTRY_VERIFY_WITH_TIMEOUT(rig.controller.isManual(), 30000);
        QCOMPARE(rig.pollTimer()->isActive(), !watched);
        if (!watched)
            QCOMPARE(rig.pollTimer()->interval(), 1000);
        const int scans = rig.bus->enumerations();

        rig.plugCable();
        rig.nextScan();
        QTRY_COMPARE_WITH_TIMEOUT(rig.controller.driverType(), 1, 30000);
        QVERIFY(rig.controller.isConnected());
        QVERIFY(rig.bus->enumerations() > scans);
        // The desk found says itself when it is lost: nothing polls for it.
        QVERIFY(!rig.pollTimer()->isActive());
    }

    // A pulled cable is seen at once where the system reports it, else at the desk's next read.
    void pulledCableIsSeen_data()
    {
        QTest::addColumn<bool>("watched");
        QTest::newRow("device reports") << true;
        QTest::newRow("bus walked") << false;
    }

    void pulledCableIsSeen()
    {
        QFETCH(bool, watched);
        Rig rig(watched);
        rig.plugCable();
        rig.controller.activate();
        QTRY_COMPARE_WITH_TIMEOUT(rig.controller.driverType(), 1, 30000);
        rig.heard();

        rig.cable->unplug();
        rig.bus->removeDevice(kCablePath);
        if (!watched)
            rig.linak->onTimerQueryTimeout();
        QTRY_VERIFY_WITH_TIMEOUT(rig.controller.isManual(), 30000);
        QVERIFY(!rig.linak->isOpen());
        QCOMPARE(rig.cable->openDevices(), 0);
        QCOMPARE(rig.heard(), (QStringList{QStringLiteral("driverChanged"), QStringLiteral("driverChanged"),
                                           QStringLiteral("disconnected"), QStringLiteral("connected")}));
    }

    // A window that shows the height has the loaded desk read at full pace, and the desk loaded
    // while one is shown starts at it.
    void shownHeightReachesTheDriver()
    {
        Rig rig;
        rig.linak->setRestPollInterval(5000);
        rig.linak->setPollInterval(20);
        rig.plugCable();
        rig.tick();
        QTimer* query = rig.linak->findChild<QTimer*>(QStringLiteral("queryTimer"));
        for (int i = 0; i < 12; ++i)
            rig.linak->onTimerQueryTimeout();
        QCOMPARE(query->interval(), 5000);
        {
            QObject window;
            rig.controller.showHeight(&window);
            QVERIFY(rig.controller.isHeightShown());
            QCOMPARE(query->interval(), 20);
        }
        QVERIFY(!rig.controller.isHeightShown());
        rig.linak->onTimerQueryTimeout();
        QCOMPARE(query->interval(), 5000);
    }

    void permissionDeniedIsLoggedOnce()
    {
        support::LogCapture capture;
        Rig rig;
        rig.plugCable();
        rig.bus->setOpenError(kCablePath, platform::HidOpenError::PermissionDenied);
        for (int i = 0; i < 30; ++i) {
            rig.nextScan();
            rig.tick();
        }
        QVERIFY(rig.controller.isManual());
        const QString line = QStringLiteral(
            "desk.Controller: Cannot open desk device /dev/hidraw3: permission denied (install the udev rule "
            "70-postura-desk.rules, then plug the cable in again).");
        QCOMPARE(capture.messages().count(line), 1);
        QCOMPARE(rig.heard(), (QStringList{QStringLiteral("driverChanged"), QStringLiteral("connected")}));
        // Six attempts in thirty seconds, not one a tick.
        QCOMPARE(rig.bus->opens(kCablePath), 6);
    }

    // Suggestion follows the device list; a tilt sensor without its library is never suggested.
    void suggestionFollowsDeviceList_data()
    {
        QTest::addColumn<bool>("library");
        QTest::addColumn<int>("type");
        QTest::newRow("tilt library present") << true << 2;
        QTest::newRow("no tilt library") << false << 1;
    }

    void suggestionFollowsDeviceList()
    {
        QFETCH(bool, library);
        QFETCH(int, type);
        Rig rig;
        rig.sensor->setAvailable(library);
        rig.sensor->setFirstBatch({kLevel});
        rig.bus->addDevice(0x046D, 0xC52B, QStringLiteral("/dev/hidraw0"));
        rig.bus->addDevice(0x06C2, 0x7F, kSensorPath);
        rig.plugCable();
        rig.controller.setManualFallback(false);
        QCOMPARE(rig.tick(), -1);
        QCOMPARE(rig.controller.driverType(), type);
        QVERIFY(rig.controller.isConnected());
        QCOMPARE(rig.bus->opens(QStringLiteral("/dev/hidraw0")), 0);
        QCOMPARE(rig.bus->opens(kSensorPath), library ? 1 : 0);
    }

    void unplugMidMove()
    {
        Rig rig;
        rig.plugCable();
        rig.controller.setStandingPosition(9000);
        rig.tick();
        QCOMPARE(rig.controller.driverType(), 1);
        rig.heard();

        rig.controller.moveToStandingPosition();
        for (int i = 0; i < 5; ++i) {
            rig.clock.advanceMSecs(20);
            rig.linak->onTimerMoveTimeout();
        }
        QVERIFY(rig.controller.isMoving());
        QCOMPARE(rig.controller.moveSource(), quint16(desk::MoveSource::Program));

        rig.cable->unplug();
        rig.clock.advanceMSecs(20);
        rig.linak->onTimerMoveTimeout();
        QVERIFY(!rig.controller.isConnected());
        rig.cable->clearLog();

        QCOMPARE(rig.tick(), 1000);
        // The stop was tried, and tried again, before the cable was let go, though nothing answered it.
        QCOMPARE(rig.cable->log(), QVector<QString>(5, QStringLiteral("set 05 01 80 failed")).toList());
        QVERIFY(!rig.linak->isOpen());
        QCOMPARE(rig.cable->openDevices(), 0);
        QVERIFY(rig.controller.isManual());
        QCOMPARE(rig.heard(), (QStringList{QStringLiteral("driverChanged"), QStringLiteral("driverChanged"),
                                           QStringLiteral("disconnected"), QStringLiteral("connected")}));
    }

    void deactivateStopsAndUnloads()
    {
        Rig rig;
        rig.plugCable();
        rig.controller.activate();
        QVERIFY(rig.pollTimer()->isActive());
        QCOMPARE(rig.pollTimer()->interval(), 50);
        rig.controller.setStandingPosition(9000);
        rig.tick();
        rig.controller.moveToStandingPosition();
        rig.cable->clearLog();
        rig.controller.deactivate();
        QVERIFY(!rig.pollTimer()->isActive());
        QVERIFY(!rig.controller.hasDriver());
        QCOMPARE(rig.cable->log(), QStringList{QStringLiteral("set 05 01 80")});
    }

    void commandsReachTheDriver()
    {
        Rig rig;
        rig.plugCable();
        rig.tick();
        rig.cable->clearLog();
        rig.controller.moveUp();
        rig.controller.moveDown();
        rig.controller.stop();
        QCOMPARE(rig.cable->sets(),
                 (QStringList{QStringLiteral("05 00 80"), QStringLiteral("05 FF 7F"), QStringLiteral("05 01 80")}));
        // An unset preset never drives the desk.
        rig.controller.moveToSittingPosition();
        QCOMPARE(rig.cable->sets().size(), 3);
        QVERIFY(!rig.linak->findChild<QTimer*>(QStringLiteral("moveTimer"))->isActive());
    }

    void heights_data()
    {
        QTest::addColumn<bool>("desk");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("height");
        QTest::addColumn<double>("centimetres");
        QTest::addColumn<int>("millimetres");
        QTest::newRow("offset added") << true << 6000 << 1254 << 72.0 << 725;
        QTest::newRow("no offset") << true << 0 << 7254 << 72.0 << 725;
        QTest::newRow("no driver") << false << 0 << 0 << 0.0 << 0;
        QTest::newRow("no driver with offset") << false << 6000 << 0 << 59.0 << 599;
    }

    void heights()
    {
        QFETCH(bool, desk);
        QFETCH(int, offset);
        QFETCH(int, height);
        QFETCH(double, centimetres);
        QFETCH(int, millimetres);
        Rig rig;
        rig.controller.setHeightOffset(offset);
        if (desk) {
            rig.cable->setHeight(height);
            rig.plugCable();
            rig.tick();
            QCOMPARE(rig.controller.position(), height);
        }
        QCOMPARE(rig.controller.heightInCentimetres(), centimetres);
        QCOMPARE(rig.controller.heightInInches(), core::millimetresToInches(millimetres));

        rig.controller.setSittingPosition(1254);
        rig.controller.setStandingPosition(5254);
        QCOMPARE(rig.controller.sittingHeightInCentimetres(), core::millimetresToCentimetres((offset + 1254) / 10));
        QCOMPARE(rig.controller.sittingHeightInInches(), core::millimetresToInches((offset + 1254) / 10));
        QCOMPARE(rig.controller.standingHeightInCentimetres(), core::millimetresToCentimetres((offset + 5254) / 10));
        QCOMPARE(rig.controller.standingHeightInInches(), core::millimetresToInches((offset + 5254) / 10));
    }

    void storedValues()
    {
        Rig rig;
        rig.tick();
        rig.controller.setSittingPosition(1);
        QCOMPARE(rig.manual->sittingPosition(), 1);
        rig.controller.setSittingPositionDisplay(72);
        rig.controller.setStandingPositionDisplay(110);
        rig.controller.setDeskHasDisplay(true);
        QCOMPARE(rig.controller.sittingPositionDisplay(), 72);
        QCOMPARE(rig.controller.standingPositionDisplay(), 110);
        QVERIFY(rig.controller.deskHasDisplay());
    }

    void connectOperations()
    {
        Rig rig;
        QObject receiver;
        QVERIFY(rig.controller.connectToConnected(&receiver, SLOT(deleteLater())));
        QVERIFY(rig.controller.connectToDisconnected(&receiver, SLOT(deleteLater())));
        QVERIFY(rig.controller.connectToDriverChanged(&receiver, SLOT(deleteLater())));
        QVERIFY(!rig.controller.connectToConnected(&receiver, SLOT(noSuchSlot())));
    }

    void registerDrivers()
    {
        Controller_ controller(std::make_shared<SimulatedHidBus>(), std::make_shared<SimulatedSpatialSensor>());
        controller.registerDrivers();
        controller.setDriver(nullptr, QString());
        QMetaObject::invokeMethod(&controller, "onTimerQueryTimeout");
        QCOMPARE(controller.driverType(), 0);
    }

    // On a bus whose calls are made where a real cable's are, the first status read of a cable hangs:
    // meanwhile the manual desk is loaded and the controller answers, and once the cable answers
    // its desk replaces the manual one.
    void aHungCableKeepsNothingWaiting()
    {
        auto bus = std::make_shared<SimulatedHidBus>();
        bus->setAnswersAtOnce(false);
        auto cable = std::make_shared<SimulatedCable>(7000);
        cable->holdGets();
        bus->addCable(kCablePath, cable);
        auto linak = std::make_shared<desk::driver::Linak>(nullptr, bus);
        linak->setRetryPause(0);
        Controller_ controller(bus, std::make_shared<SimulatedSpatialSensor>(), bus->createWatch(true));
        controller.setConnectionSignalDelay(0);
        controller.addDriver(0, std::make_shared<desk::driver::Manual>());
        controller.addDriver(1, linak);
        controller.activate();
        QTRY_COMPARE_WITH_TIMEOUT(cable->heldGets(), 1, 30000);
        QVERIFY(controller.isManual());
        QVERIFY(controller.isConnected());
        cable->releaseGets();
        QTRY_COMPARE_WITH_TIMEOUT(controller.driverType(), 1, 30000);
        QCOMPARE(controller.position(), 7000);
        controller.deactivate();
    }
};

POSTURA_TEST_CORE_MAIN(TestDeskController)
#include "test_desk_controller.moc"
