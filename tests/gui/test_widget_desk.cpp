// The desk widgets against a recording desk driver loaded into a desk controller of their own.
#include "core/Resources.h"
#include "data/ConfigurationDataStore.h"
#include "data/SettingsDataStore.h"
#include "desk/Controller.h"
#include "desk/driver/Base.h"
#include "gui/Colors.h"
#include "gui/Fonts.h"
#include "gui/Resources.h"
#include "gui/widget/DeskDirectionIndicator.h"
#include "gui/widget/DeskHeightAdjuster.h"
#include "gui/widget/DeskHoldMover.h"
#include "gui/widget/DeskIndicator.h"
#include "gui/widget/PushButton.h"
#include "support/TempInstall.h"
#include "support/TestMain.h"

#include <QLabel>
#include <QSignalSpy>
#include <QSpinBox>
#include <memory>

using namespace gui::widget;

namespace {

// Records the commands it gets; its position is set by the test.
class RecordingDriver : public desk::driver::Base
{
public:
    RecordingDriver()
        : Base(nullptr, 10, desk::driver::CanMove | desk::driver::SensesPosition | desk::driver::ShowsPosition)
    {
    }
    int type() const override { return 1; }
    QString name() const override { return QStringLiteral("Recording"); }
    int productId() const override { return 0; }
    int vendorId() const override { return 0; }
    QString device() const override { return QStringLiteral("test"); }
    bool isOpen() const override { return m_open; }
    bool isConnected() const override { return m_open; }
    bool isMoving() const override { return false; }
    quint16 moveSource() const override { return 0; }
    bool open(const QString&) override { return m_open = true; }
    void close() override { m_open = false; }
    void moveUp() override { commands << QStringLiteral("up"); }
    void moveDown() override { commands << QStringLiteral("down"); }
    void goTo(int) override {}
    void moveTo(int) override {}
    void stop() override { commands << QStringLiteral("stop"); }
    // Sets the position before emitting so that anything listening to positionChanged, such as the
    // controller or an indicator, reads the new height; tests call this instead of moving the
    // desk.
    void place(int position)
    {
        setPosition(position);
        emit positionChanged();
    }

    // Public and kept in arrival order; tests compare the whole list, so an extra "stop" or a
    // missing "up" fails them.
    QStringList commands;

private:
    // Starts closed; open() sets it and returns true, and both isOpen() and isConnected() report
    // it.
    bool m_open = false;
};

// The gauge paints no background of its own: render it on white.
QImage rendered(QWidget* widget)
{
    QImage image(widget->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    widget->render(&image);
    return image;
}

// No modifiers and no text; autoRepeat lets a test imitate the repeats a held key produces. The
// event is returned by value and sent with sendEvent, so it never needs an owner on the heap.
QKeyEvent key(QEvent::Type type, int k, bool autoRepeat = false)
{
    return QKeyEvent(type, k, Qt::NoModifier, QString(), autoRepeat);
}

} // namespace

class TestWidgetDesk : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before any test; m_install keeps the temporary installation alive until the test
    // object is destroyed, after every slot has run.
    void initTestCase()
    {
        m_install = std::make_unique<support::TempInstall>();
        core::Resources_::instance().initialize();
        gui::initializeColors();
        gui::initializeFonts();
        gui::initializeResources();
    }

    // Runs before each test with a fresh driver and controller. The 7000 sitting and 11000
    // standing presets are the values the data rows and the expected marker positions assume.
    void init()
    {
        m_driver = std::make_shared<RecordingDriver>();
        m_desk = std::make_unique<desk::Controller_>();
        desk::Controller_& controller = *m_desk;
        controller.setSittingPosition(7000);
        controller.setStandingPosition(11000);
        controller.setDriver(m_driver, QStringLiteral("test"));
    }

    // The driver is detached before the controller is destroyed; m_driver keeps its own reference
    // until the next init() replaces it.
    void cleanup()
    {
        m_desk->setDriver(nullptr, QString());
        m_desk.reset();
    }

    void fillHeightGuards_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("sitting");
        QTest::addColumn<int>("standing");
        QTest::addColumn<int>("fill");
        // The fill scales to 190 of the 200-pixel height: half way is (9000 − 7000) / (11000 −
        // 7000) × 190 = 95. Positions outside the presets clamp to 0 or 190, and an empty or
        // inverted range gives −1.
        QTest::newRow("at sitting") << 7000 << 7000 << 11000 << 0;
        QTest::newRow("half way") << 9000 << 7000 << 11000 << 95;
        QTest::newRow("at standing") << 11000 << 7000 << 11000 << 190;
        QTest::newRow("above standing") << 12000 << 7000 << 11000 << 190;
        QTest::newRow("below sitting") << 5000 << 7000 << 11000 << 0;
        QTest::newRow("presets equal") << 9000 << 9000 << 9000 << -1;
        QTest::newRow("standing below sitting") << 9000 << 11000 << 7000 << -1;
    }
    void fillHeightGuards()
    {
        QFETCH(int, position);
        QFETCH(int, sitting);
        QFETCH(int, standing);
        QFETCH(int, fill);
        QCOMPARE(detail::DeskIndicator_::fillHeight(position, sitting, standing, 200), fill);
    }

    void indicatorPainting_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("markerY");
        QTest::addColumn<QColor>("marker");
        // The marker rows follow the same scale: sitting maps to 200 − 5 = 195 and standing maps
        // to 5. Anything above standing keeps y = 5 but turns red.
        QTest::newRow("at sitting: marker at the bottom") << 7000 << 195 << QColor(8, 111, 206);
        QTest::newRow("at standing: marker at the top") << 11000 << 5 << QColor(8, 111, 206);
        QTest::newRow("above standing: red") << 12000 << 5 << QColor(255, 0, 0);
    }
    void indicatorPainting()
    {
        QFETCH(int, position);
        QFETCH(int, markerY);
        QFETCH(QColor, marker);
        DeskIndicator indicator(*m_desk);
        // Placed after the indicator exists, so it receives the positionChanged emission; the bar
        // is built afterwards and reads the current position when it paints.
        m_driver->place(position);
        detail::DeskIndicator_ bar(*m_desk, nullptr);
        bar.resize(30, 200);
        const QImage image = rendered(&bar);
        // Samples six pixels left of the 30-pixel bar's centre column, where the marker colour is
        // expected.
        QCOMPARE(QColor(image.pixel(15 - 6, markerY)), marker);
        indicator.refresh();
        // Only the above-standing row checks the label; refresh() is called first so the label
        // reflects the position placed above.
        if (position > 11000)
            QCOMPARE(indicator.currentLabel()->styleSheet(), QStringLiteral("color: red;"));
    }

    void indicatorWithoutRangeDrawsTrackOnly()
    {
        // Equal presets are the "presets equal" case, where fillHeight returns −1. The bar must
        // then show only the grey track at the centre column and no marker colour at x = 9.
        m_desk->setStandingPosition(7000);
        m_driver->place(7000);
        DeskIndicator indicator(*m_desk);
        detail::DeskIndicator_ bar(*m_desk, nullptr);
        bar.resize(30, 200);
        const QImage image = rendered(&bar);
        QCOMPARE(QColor(image.pixel(15, 195)), QColor(230, 230, 230));
        QVERIFY(QColor(image.pixel(9, 195)) != QColor(8, 111, 206));
    }

    void directionIndicatorBouncesThenSettles()
    {
        DeskDirectionIndicator indicator;
        indicator.showMoveUp();
        QVERIFY(indicator.isMoveUp());
        QVERIFY(indicator.isAnimating());
        // The animation length is the configured adjust duration times 30 ticks.
        QCOMPARE(indicator.tickLimit(), data::configuration().DeskAdjustDuration * 30);
        for (int i = 0; i < 40; ++i)
            indicator.onTimerTimeout();
        const int top = indicator.pictureTop();
        // A second showMoveUp during the animation must not reset it: after 40 ticks pictureTop
        // stays where it was.
        indicator.showMoveUp(); // no restart
        QCOMPARE(indicator.pictureTop(), top);
        // Bounded at tickLimit + 200 so a bounce that never ends fails the test instead of hanging
        // it. Every frame must keep the picture within 0 to 220 − 110.
        for (unsigned int i = 0; i < indicator.tickLimit() + 200 && indicator.isAnimating(); ++i) {
            indicator.onTimerTimeout();
            QVERIFY(indicator.pictureTop() >= 0 && indicator.pictureTop() <= 220 - 110);
        }
        QVERIFY(!indicator.isAnimating());
        QVERIFY(qAbs(indicator.pictureTop() - 55) < 3);

        indicator.showMoveDown();
        indicator.onTimerTimeout();
        indicator.onTimerTimeout();
        // showSitting ends a running animation at once and snaps the picture to exactly 55, with
        // no settling.
        indicator.showSitting();
        QVERIFY(!indicator.isAnimating());
        QCOMPARE(indicator.pictureTop(), 55);
        QCOMPARE(indicator.state(), int(gui::ResourceTakingSitting));
    }

    // The test drives the hold timer by hand. Two ticks while the button is pressed give two "up"
    // commands; the tick after release gives one "stop".
    void adjusterMovesOnlyWhileHeld()
    {
        DeskHeightAdjuster adjuster(*m_desk, true, false);
        adjuster.loadData();
        QTest::mousePress(adjuster.upButton(), Qt::LeftButton);
        QCOMPARE(adjuster.holdMover()->direction(), int(DeskHoldMover::DirectionUp));
        adjuster.holdMover()->onTimerMoveTimeout();
        adjuster.holdMover()->onTimerMoveTimeout();
        QTest::mouseRelease(adjuster.upButton(), Qt::LeftButton);
        adjuster.holdMover()->onTimerMoveTimeout();
        QCOMPARE(m_driver->commands, QStringList({"up", "up", "stop"}));
    }

    void adjusterRepeatsTheMoveWhileHeld()
    {
        // The hold's own timer sends the repeated moves, with no slot called by the test.
        DeskHeightAdjuster adjuster(*m_desk, true, false);
        QTest::mousePress(adjuster.upButton(), Qt::LeftButton);
        // QTRY_VERIFY spins the event loop, so the hold mover's real timer can fire at least three
        // times.
        QTRY_VERIFY(m_driver->commands.count(QStringLiteral("up")) >= 3);
        QTest::mouseRelease(adjuster.upButton(), Qt::LeftButton);
        QCOMPARE(m_driver->commands.last(), QStringLiteral("stop"));
        // Exactly one "stop" is expected, however many moves were repeated.
        QCOMPARE(m_driver->commands.count(QStringLiteral("stop")), 1);
    }

    void adjusterStopsOnce_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("key released") << "release";
        QTest::newRow("focus lost") << "focus";
        QTest::newRow("hidden") << "hide";
        QTest::newRow("mouse grab lost") << "ungrab";
        QTest::newRow("driver changed") << "driver";
        QTest::newRow("destroyed") << "destroy";
    }
    // Each data row ends a key hold in a different way. The only acceptable outcome is a single
    // "down" from the one tick, followed by a single "stop".
    void adjusterStopsOnce()
    {
        QFETCH(QString, how);
        auto adjuster = std::make_unique<DeskHeightAdjuster>(*m_desk, false, false);
        // Shown so that hiding and focus loss act on a visible widget.
        adjuster->show();
        QKeyEvent press = key(QEvent::KeyPress, Qt::Key_Down);
        QApplication::sendEvent(adjuster.get(), &press);
        adjuster->holdMover()->onTimerMoveTimeout();
        if (how == "release") {
            QKeyEvent release = key(QEvent::KeyRelease, Qt::Key_Down);
            QApplication::sendEvent(adjuster.get(), &release);
        } else if (how == "focus") {
            QFocusEvent out(QEvent::FocusOut);
            QApplication::sendEvent(adjuster.get(), &out);
        } else if (how == "hide") {
            adjuster->hide();
        } else if (how == "ungrab") {
            QEvent ungrab(QEvent::UngrabMouse);
            // The ungrab goes to the down button rather than the adjuster, since the button is the
            // widget that loses the mouse grab.
            QApplication::sendEvent(adjuster->downButton(), &ungrab);
        } else if (how == "driver") {
            emit m_desk->driverChanged();
        } else {
            adjuster.reset();
        }
        // In the "destroy" case the adjuster no longer exists, so only the commands are checked.
        // Otherwise a further tick must send nothing and leave the direction at none.
        if (adjuster) {
            adjuster->holdMover()->onTimerMoveTimeout();
            QCOMPARE(adjuster->holdMover()->direction(), int(DeskHoldMover::DirectionNone));
        }
        QCOMPARE(m_driver->commands, QStringList({"down", "stop"}));
    }

    void adjusterIgnoresAutoRepeat()
    {
        DeskHeightAdjuster adjuster(*m_desk, true, false);
        // An auto-repeated press must not start a hold, and the matching auto-repeated release
        // must not send "stop": the driver receives no commands at all.
        QKeyEvent repeat = key(QEvent::KeyPress, Qt::Key_Up, true);
        QApplication::sendEvent(&adjuster, &repeat);
        QCOMPARE(adjuster.holdMover()->direction(), int(DeskHoldMover::DirectionNone));
        QKeyEvent release = key(QEvent::KeyRelease, Qt::Key_Up, true);
        QApplication::sendEvent(&adjuster, &release);
        adjuster.holdMover()->onTimerMoveTimeout();
        QVERIFY(m_driver->commands.isEmpty());
    }

    void adjusterDefaultDisplayHeight_data()
    {
        QTest::addColumn<bool>("standing");
        QTest::addColumn<uint>("unit");
        QTest::addColumn<int>("value");
        // Unit 0 expects centimetres and unit 1 inches: 120 and 70 in centimetres, 48 and 28 in
        // inches.
        QTest::newRow("standing, centimetres") << true << 0u << 120;
        QTest::newRow("standing, inches") << true << 1u << 48;
        QTest::newRow("sitting, centimetres") << false << 0u << 70;
        QTest::newRow("sitting, inches") << false << 1u << 28;
    }
    void adjusterDefaultDisplayHeight()
    {
        QFETCH(bool, standing);
        QFETCH(uint, unit);
        QFETCH(int, value);
        data::Settings s = data::settings();
        s.setDisplayUnit(unit);
        s.setConfigurationConnectedDesk(false);
        s.setDeskHasDisplay(false);
        // Both stored display heights are 0 and no desk display is set, so loadData() uses the
        // adjuster's defaults. The fourth instruction label stays empty.
        s.setStandingPositionDisplay(0);
        s.setSittingPositionDisplay(0);
        data::setSettings(s, true);
        DeskHeightAdjuster adjuster(*m_desk, standing, true);
        adjuster.loadData();
        QCOMPARE(adjuster.value(), value);
        QVERIFY(adjuster.instructionLabel(3)->text().isEmpty());
    }

private:
    std::unique_ptr<support::TempInstall> m_install;
    // Recreated for every test by init() and destroyed by cleanup().
    std::unique_ptr<desk::Controller_> m_desk;
    // Shared with the controller through setDriver; the test keeps its own reference so it can
    // place positions and read commands.
    std::shared_ptr<RecordingDriver> m_driver;
};

POSTURA_TEST_MAIN(TestWidgetDesk)
#include "test_widget_desk.moc"
