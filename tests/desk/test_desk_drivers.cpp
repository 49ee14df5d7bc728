/*
 * Checks how the desk driver base class sorts a position into a PositionState, which capability
 * flags each driver reports, and how the Manual driver behaves. ProbeDriver subclasses the base
 * with inert overrides, so the data-driven test can set any position, presets and tolerance and
 * read back the state. The capability test builds a Linak, a PhidgetsSpatial and a Manual driver
 * without a bus or spatial library. The Manual test then walks one driver through open, moves,
 * stop and close in that order, counting positionChanged.
 */
#include "desk/driver/Linak.h"
#include "desk/driver/Manual.h"
#include "desk/driver/PhidgetsSpatial.h"
#include "platform/tilt/NullSpatialLibrary.h"
#include "support/TestMain.h"

#include <QSignalSpy>

using desk::PositionState;
using desk::driver::Manual;

// Registering PositionState lets QTest::addColumn and QFETCH carry it in data rows.
Q_DECLARE_METATYPE(desk::PositionState)

// Gives the base class's position logic any position, presets and tolerance.
class ProbeDriver : public desk::driver::Base
{
    Q_OBJECT

public:
    // Tolerance is the band around each preset: with 25, positions 6975 to 7025 count as at a
    // sitting preset of 7000.
    ProbeDriver(int tolerance, int capabilities)
        : Base(nullptr, tolerance, capabilities)
    {
    }
    // Public route to setPosition, so a row can put the driver at any height, -1 included.
    void place(int position) { setPosition(position); }

    // The overrides below do nothing, leaving only the base class's position logic under test.
    int type() const override { return 99; }
    QString name() const override { return QString(); }
    int productId() const override { return 0; }
    int vendorId() const override { return 0; }
    QString device() const override { return QString(); }
    bool isOpen() const override { return false; }
    bool isConnected() const override { return false; }
    bool isMoving() const override { return false; }
    quint16 moveSource() const override { return 0; }
    bool open(const QString&) override { return false; }
    void close() override {}
    void moveUp() override {}
    void moveDown() override {}
    void goTo(int) override {}
    void moveTo(int) override {}
    void stop() override {}
};

class TestDeskDrivers : public QObject
{
    Q_OBJECT

private slots:
    void positionState_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("sitting");
        QTest::addColumn<int>("standing");
        QTest::addColumn<int>("tolerance");
        QTest::addColumn<PositionState>("state");
        // With tolerance 25 both edges are inclusive: 6975 and 7025 are at sitting, 6974 is below
        // it and 7026 is between; 11025 is at standing and 11026 above it.
        QTest::newRow("at sitting, lower edge") << 6975 << 7000 << 11000 << 25 << PositionState::AtSitting;
        QTest::newRow("at sitting, upper edge") << 7025 << 7000 << 11000 << 25 << PositionState::AtSitting;
        QTest::newRow("just below sitting") << 6974 << 7000 << 11000 << 25 << PositionState::BelowSitting;
        QTest::newRow("between") << 9000 << 7000 << 11000 << 25 << PositionState::Between;
        QTest::newRow("just above sitting") << 7026 << 7000 << 11000 << 25 << PositionState::Between;
        QTest::newRow("at standing") << 11025 << 7000 << 11000 << 25 << PositionState::AtStanding;
        QTest::newRow("just above standing") << 11026 << 7000 << 11000 << 25 << PositionState::AboveStanding;
        QTest::newRow("no position") << -1 << 7000 << 11000 << 25 << PositionState::Unknown;
        // 7030 lies within 30 of both 7000 and 7050, and the row expects AtSitting rather than
        // AtStanding.
        QTest::newRow("close presets: sitting wins") << 7030 << 7000 << 7050 << 30 << PositionState::AtSitting;
        // Unlike the Unknown row above, a sitting preset of -1 makes position -1 a match.
        QTest::newRow("unset sitting preset matches -1") << -1 << -1 << -1 << 1 << PositionState::AtSitting;
        // Tolerance 0 as Manual uses: only exact values match.
        QTest::newRow("manual sitting") << 1 << 1 << 2 << 0 << PositionState::AtSitting;
        QTest::newRow("manual standing") << 2 << 1 << 2 << 0 << PositionState::AtStanding;
    }

    void positionState()
    {
        QFETCH(int, position);
        QFETCH(int, sitting);
        QFETCH(int, standing);
        QFETCH(int, tolerance);
        QFETCH(PositionState, state);
        // Capabilities 0: the probe claims none, and the rows still expect the states.
        ProbeDriver driver(tolerance, 0);
        driver.setSittingPosition(sitting);
        driver.setStandingPosition(standing);
        driver.place(position);
        QCOMPARE(driver.positionState(), state);
        // Each boolean helper must agree with positionState, true only for its own state.
        QCOMPARE(driver.isAtSittingPosition(), state == PositionState::AtSitting);
        QCOMPARE(driver.isAtStandingPosition(), state == PositionState::AtStanding);
        QCOMPARE(driver.isBetweenPositions(), state == PositionState::Between);
        QCOMPARE(driver.isBelowSittingPosition(), state == PositionState::BelowSitting);
        QCOMPARE(driver.isAboveStandingPosition(), state == PositionState::AboveStanding);
    }

    void capabilities()
    {
        // Linak gets no bus and PhidgetsSpatial a null spatial library; only their capability
        // masks are read.
        desk::driver::Linak linak(nullptr, nullptr);
        desk::driver::PhidgetsSpatial phidgets(nullptr, std::make_shared<platform::NullSpatialLibrary>());
        Manual manual;
        QVERIFY(linak.hasCapability(3));
        QVERIFY(!phidgets.hasCapability(3));
        QVERIFY(phidgets.hasCapability(desk::driver::SensesPosition | desk::driver::ShowsPosition));
        QVERIFY(manual.hasCapability(desk::driver::HasControlPanel));
        QVERIFY(!manual.hasCapability(desk::driver::CanMove));
        // An empty request (0) is granted by each of the three drivers.
        for (const desk::driver::Base* driver :
             {static_cast<desk::driver::Base*>(&linak), static_cast<desk::driver::Base*>(&phidgets),
              static_cast<desk::driver::Base*>(&manual)})
            QVERIFY(driver->hasCapability(0));
    }

    void manualDriver()
    {
        Manual manual;
        // Manual is connected before open, and open accepts any path while device stays empty.
        QCOMPARE(manual.type(), 0);
        QCOMPARE(manual.name(), QStringLiteral("Manual desk"));
        QCOMPARE(manual.vendorId(), 0);
        QCOMPARE(manual.tolerance(), 0);
        QCOMPARE(manual.moveSource(), quint16(desk::MoveSource::Desk));
        QVERIFY(manual.isConnected());
        QVERIFY(!manual.isOpen());
        QVERIFY(manual.open(QStringLiteral("/anything")));
        QVERIFY(manual.isOpen());
        QVERIFY(manual.device().isEmpty());
        manual.setSittingPosition(1);
        manual.setStandingPosition(2);

        // Counts the changes made by the moveTo and goTo below.
        QSignalSpy changed(&manual, SIGNAL(positionChanged()));
        manual.moveTo(1);
        QVERIFY(manual.isAtSittingPosition());
        manual.goTo(2);
        QVERIFY(manual.isAtStandingPosition());
        QCOMPARE(changed.count(), 2);
        // Neither moveUp nor stop changes the position, and the driver does not report moving.
        manual.moveUp();
        manual.stop();
        QCOMPARE(manual.position(), 2);
        QVERIFY(!manual.isMoving());

        // close resets the position to -1, which reads as Unknown even with presets 1 and 2 still
        // set.
        manual.close();
        QCOMPARE(manual.position(), -1);
        QCOMPARE(manual.positionState(), PositionState::Unknown);
        QVERIFY(!manual.isOpen());
    }
};

// The .moc include supplies the Q_OBJECT code for the two classes in this file.
POSTURA_TEST_CORE_MAIN(TestDeskDrivers)
#include "test_desk_drivers.moc"
