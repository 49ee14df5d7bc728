/*
 * Checks the PhidgetsSpatial tilt driver against a simulated spatial sensor whose callbacks come
 * in off the thread that created it. Each test builds a Rig. The Rig gives the driver the shared
 * sensor and, unless told otherwise, a first batch of level samples, so that open() can end its
 * settle wait. Rig::deliver queues one full batch and then calls the driver's query slot directly,
 * which is the step the driver's query timer takes when it runs. The tests cover the fixed
 * identity values, the static vector-to-position mapping, open and close, reporting in steps of
 * thirty, which samples the mean keeps, detaching, unusable readings, error logging and polling
 * while the sensor streams.
 */
#include "desk/driver/PhidgetsSpatial.h"
#include "platform/tilt/NullSpatialLibrary.h"
#include "support/LogCapture.h"
#include "support/TestMain.h"
#include "support/desk/SimulatedSpatialSensor.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTimer>
#include <cmath>
#include <limits>

using desk::driver::PhidgetsSpatial;
using platform::Acceleration;
using support::desk::SimulatedSpatialSensor;

namespace {
// Gravity straight down the board's z axis, which maps to position 0 in the table of
// positionFromVector_data.
const Acceleration kLevel{0.0, 0.0, -1.0};

// A board tilted so that it reads the given position.
Acceleration tiltedTo(int position)
{
    // The x component is the sine of the tilt, so the driver should read back the requested
    // position. Using the table's figures, half the maximum gives a sine of 0.5 and a reading of
    // 1775.
    const double sine = position / double(PhidgetsSpatial::kMaximumPosition);
    // The z component is chosen so the vector has unit length and points downward like kLevel.
    return {sine, 0.0, -std::sqrt(1.0 - sine * sine)};
}

// One batch defaults to the driver's whole sample count, so a single delivery replaces every
// sample the driver averages.
std::vector<Acceleration> batchOf(const Acceleration& sample, int count = PhidgetsSpatial::kSampleCount)
{
    return std::vector<Acceleration>(static_cast<size_t>(count), sample);
}
} // namespace

// Fixture that ties a simulated sensor to a driver. The driver receives the same shared_ptr, so
// the test can keep driving the sensor after the driver is built.
struct Rig
{
    std::shared_ptr<SimulatedSpatialSensor> sensor = std::make_shared<SimulatedSpatialSensor>();
    std::unique_ptr<PhidgetsSpatial> driver;

    // Passing false leaves the sensor with no first batch, so a test can check an open that never
    // sees samples.
    explicit Rig(bool firstBatch = true)
    {
        if (firstBatch)
            sensor->setFirstBatch(batchOf(kLevel));
        driver = std::make_unique<PhidgetsSpatial>(nullptr, sensor);
        // The 5000 ms limit is long enough that a test fails by timing, not by a short wait, when
        // the first samples do not end the wait.
        driver->setSettleTimeout(5000);
    }
    void deliver(const Acceleration& sample)
    {
        // The delivery must be accepted before polling; otherwise the poll would read the previous
        // batch.
        QVERIFY(sensor->deliver(batchOf(sample)));
        driver->onTimerQueryTimeout();
    }
};

class TestPhidgets : public QObject
{
    Q_OBJECT

private slots:
    // Compares the driver's fixed identity values with the expected ones. A driver built on the
    // null library must report 0 for vendor and product so it never matches a board.
    void describesItself()
    {
        Rig rig;
        QCOMPARE(rig.driver->type(), 2);
        QCOMPARE(rig.driver->name(), QStringLiteral("Phidgets Spatial"));
        QCOMPARE(rig.driver->vendorId(), 0x06C2);
        QCOMPARE(rig.driver->productId(), 0x7F);
        QCOMPARE(rig.driver->tolerance(), 300);
        QCOMPARE(rig.driver->capabilities(), 10);
        QCOMPARE(rig.driver->moveSource(), quint16(1));
        // Without the vendor library no board can answer, so it is never suggested.
        PhidgetsSpatial unavailable(nullptr, std::make_shared<platform::NullSpatialLibrary>());
        QCOMPARE(unavailable.vendorId(), 0);
        QCOMPARE(unavailable.productId(), 0);
    }

    // The rows show that only the angle from vertical counts. Length is ignored (2.5 along y still
    // gives 3550), a vector tipped past horizontal comes back down to 1775, and upside down reads
    // 0 like level. Zero, NaN and infinite vectors are rejected.
    void positionFromVector_data()
    {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double infinity = std::numeric_limits<double>::infinity();
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("z");
        QTest::addColumn<bool>("usable");
        QTest::addColumn<int>("position");
        QTest::newRow("level") << 0.0 << 0.0 << -1.0 << true << 0;
        QTest::newRow("right angle") << 1.0 << 0.0 << 0.0 << true << 3550;
        QTest::newRow("thirty degrees") << 0.5 << 0.0 << -0.866 << true << 1775;
        QTest::newRow("length does not matter") << 0.0 << 2.5 << 0.0 << true << 3550;
        QTest::newRow("past a right angle goes back down") << 0.5 << 0.0 << 0.866 << true << 1775;
        QTest::newRow("upside down") << 0.0 << 0.0 << 1.0 << true << 0;
        QTest::newRow("tiny vector") << 0.0 << 0.0 << -1e-300 << true << 0;
        QTest::newRow("huge vector") << 1e300 << 0.0 << 0.0 << true << 3550;
        QTest::newRow("zero") << 0.0 << 0.0 << 0.0 << false << 0;
        QTest::newRow("not a number") << nan << 0.0 << -1.0 << false << 0;
        QTest::newRow("infinite") << 0.0 << infinity << -1.0 << false << 0;
    }

    void positionFromVector()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(double, z);
        QFETCH(bool, usable);
        QFETCH(int, position);
        // Sentinel value: for unusable rows the output argument must keep -7, which shows that a
        // rejected vector leaves it untouched.
        int result = -7;
        QCOMPARE(PhidgetsSpatial::positionFromVector(x, y, z, result), usable);
        QCOMPARE(result, usable ? position : -7);
    }

    void openAndClose()
    {
        Rig rig;
        QElapsedTimer elapsed;
        elapsed.start();
        // Opening returns once the first batch arrives, well before the 5000 ms settle limit set
        // by the Rig.
        QVERIFY(rig.driver->open(QStringLiteral("/dev/hidraw5")));
        // The wait ends with the first samples, long before its limit.
        QVERIFY(elapsed.elapsed() < 4000);
        QVERIFY(rig.driver->isOpen());
        QVERIFY(rig.driver->isConnected());
        QCOMPARE(rig.driver->device(), QStringLiteral("Phidgets Spatial 0/0/3"));
        QCOMPARE(rig.driver->position(), 0);
        QCOMPARE(rig.sensor->dataRate(), 10);
        QVERIFY(rig.driver->findChild<QTimer*>(QStringLiteral("queryTimer"))->isActive());
        QVERIFY(rig.sensor->callbacksOffCreatorThread());
        // A second open on a driver that is already open succeeds without reopening the sensor, as
        // the open count of 1 shows.
        QVERIFY(rig.driver->open(QString()));
        QCOMPARE(rig.sensor->openCount(), 1);

        rig.driver->close();
        QVERIFY(!rig.driver->isOpen());
        QVERIFY(!rig.driver->isConnected());
        QVERIFY(rig.driver->device().isEmpty());
        QVERIFY(!rig.sensor->isOpen());
    }

    // With the sensor detached, no first batch and a settle timeout of 0, open must fail. The
    // close() that follows must still leave the driver closed.
    void openWithoutBoard()
    {
        Rig rig(false);
        rig.sensor->setAttached(false);
        rig.driver->setSettleTimeout(0);
        QVERIFY(!rig.driver->open(QStringLiteral("/dev/hidraw5")));
        QVERIFY(!rig.driver->isConnected());
        rig.driver->close();
        QVERIFY(!rig.driver->isOpen());
    }

    // The position follows every batch, but positionChanged fires only once the reading has moved
    // at least 30 from the last reported one. From 0, a reading of 29 stays silent, 30 reports and
    // counts as moving, and 31 (only 1 past 30) stays silent and no longer counts as moving.
    void reportsStepsOfThirty()
    {
        support::LogCapture capture;
        Rig rig;
        QVERIFY(rig.driver->open(QString()));
        QSignalSpy changed(rig.driver.get(), SIGNAL(positionChanged()));
        rig.deliver(tiltedTo(29));
        QCOMPARE(rig.driver->position(), 29);
        QCOMPARE(changed.count(), 0);
        QVERIFY(!rig.driver->isMoving());
        rig.deliver(tiltedTo(30));
        QCOMPARE(changed.count(), 1);
        QVERIFY(rig.driver->isMoving());
        QCOMPARE(rig.driver->lastReportedPosition(), 30);
        rig.deliver(tiltedTo(31));
        QCOMPARE(changed.count(), 1);
        QVERIFY(!rig.driver->isMoving());
        QCOMPARE(rig.driver->lastReportedPosition(), 30);
        QVERIFY(capture.contains(QStringLiteral("desk.driver.PhidgetsSpatial: Position => 30")));
    }

    void keepsTheNewestSamples()
    {
        Rig rig;
        QVERIFY(rig.driver->open(QString()));
        // Eleven right-angle samples followed by a full batch of level ones: only the newest full
        // count of samples may stay in the mean, so the result must be 0.
        std::vector<Acceleration> batch = batchOf({1.0, 0.0, 0.0}, 11);
        const std::vector<Acceleration> level = batchOf(kLevel);
        batch.insert(batch.end(), level.begin(), level.end());
        QVERIFY(rig.sensor->deliver(batch));
        rig.driver->onTimerQueryTimeout();
        QCOMPARE(rig.driver->position(), 0);
        // Half the queue replaced: the mean lies between.
        QVERIFY(rig.sensor->deliver(batchOf({1.0, 0.0, 0.0}, 15)));
        rig.driver->onTimerQueryTimeout();
        QVERIFY(rig.driver->position() > 1000 && rig.driver->position() < 3550);
    }

    void detachDisconnects()
    {
        Rig rig;
        QVERIFY(rig.driver->open(QString()));
        rig.deliver(tiltedTo(1200));
        // After a detach, the next poll marks the driver disconnected, but the last good position
        // of 1200 is kept.
        QVERIFY(rig.sensor->detach());
        rig.driver->onTimerQueryTimeout();
        QVERIFY(!rig.driver->isConnected());
        QCOMPARE(rig.driver->position(), 1200);
    }

    void unusableReadingsAreSkipped()
    {
        support::LogCapture capture;
        Rig rig;
        QVERIFY(rig.driver->open(QString()));
        rig.deliver(tiltedTo(1200));
        QSignalSpy changed(rig.driver.get(), SIGNAL(positionChanged()));
        // Two batches of zero vectors leave position, connection and signal count unchanged. The
        // skip message is logged once for both batches, not once per batch.
        rig.deliver({0.0, 0.0, 0.0});
        rig.deliver({0.0, 0.0, 0.0});
        QCOMPARE(rig.driver->position(), 1200);
        QVERIFY(rig.driver->isConnected());
        QCOMPARE(changed.count(), 0);
        QCOMPARE(capture.messages().count(QStringLiteral(
                     "desk.driver.PhidgetsSpatial: Skipping sensor readings without a usable direction (0, 0, 0).")),
                 1);
        // A usable batch after the skipped ones is taken up again right away.
        rig.deliver(tiltedTo(2000));
        QCOMPARE(rig.driver->position(), 2000);
    }

    void errorsAreLogged()
    {
        support::LogCapture capture;
        Rig rig;
        QVERIFY(rig.driver->open(QString()));
        QVERIFY(rig.sensor->reportError(13));
        QVERIFY(capture.contains(QStringLiteral("desk.driver.PhidgetsSpatial: Error code 13.")));
    }

    // The sensor thread streams as fast as it can while this thread polls; the shared block must
    // hand over whole means (the ThreadSanitizer build checks the locking).
    void pollsWhileTheSensorStreams()
    {
        Rig rig;
        QVERIFY(rig.driver->open(QString()));
        // Streams batches of three samples at 500 alternating with batches of two at 2500. Any
        // mean of such samples lies between those values, so a reading outside 0 to 2500 means the
        // poll saw a torn update.
        rig.sensor->startStreaming({batchOf(tiltedTo(500), 3), batchOf(tiltedTo(2500), 2)});
        QElapsedTimer elapsed;
        elapsed.start();
        int polls = 0;
        // Runs for at least 300 ms and at least 100 streamed batches. The 30 s check below ends a
        // stuck stream with a failure instead of a hang.
        while (elapsed.elapsed() < 300 || rig.sensor->streamedBatches() < 100) {
            rig.driver->onTimerQueryTimeout();
            const int position = rig.driver->position();
            QVERIFY2(position >= 0 && position <= 2500, qPrintable(QString::number(position)));
            ++polls;
            QVERIFY(elapsed.elapsed() < 30000);
        }
        // Streaming is stopped before close so no callback arrives while the driver shuts the
        // sensor.
        rig.sensor->stopStreaming();
        rig.driver->close();
        QVERIFY(polls > 100);
        QVERIFY(rig.sensor->callbacksOffCreatorThread());
    }
};

POSTURA_TEST_CORE_MAIN(TestPhidgets)
#include "test_phidgets.moc"
