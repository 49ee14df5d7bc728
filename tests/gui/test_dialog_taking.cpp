/*
 * Tests of the Taking dialog, the window that guides a change of posture at the desk. Each test
 * builds a Rig, which stores the settings and loads one desk driver into the scripted host's
 * controller: a Linak driver on a simulated HID cable, a fake tilt sensor, or a manual desk. The
 * Rig then puts the sit-stand machine in a posture state and creates the dialog, which hides
 * whenever that state changes. A test opens the dialog, with or without a prompt, and drives it
 * with keys, clicks, direct slot calls and 20 ms ticks of the fake clock. It then checks the desk
 * height, the commands the cable received, the machine state, the recorded desk-use codes and the
 * host calls. Layout tests set a language and a screen area first, then use the rig header's reach
 * and column checks and save pictures.
 */
#include "core/DebounceTimer.h"
#include "data/Database.h"
#include "desk/driver/Linak.h"
#include "desk/driver/Manual.h"
#include "gui/FrameWatch.h"
#include "gui/dialog/Taking.h"
#include "gui/widget/DeskDirectionIndicator.h"
#include "gui/widget/DeskIndicator.h"
#include "gui/widget/RoundIndicator.h"
#include "gui/widget/Statistics.h"
#include "support/FakeClock.h"
#include "support/TestMain.h"
#include "support/analysis/FakeDeskDriver.h"
#include "support/desk/SimulatedCable.h"
#include "support/desk/SimulatedHidBus.h"
#include "support/gui/HeldKeys.h"
#include "support/gui/Language.h"
#include "support/gui/ScreenArea.h"
#include "test_dialog_rig.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

using gui::dialog::Taking;
using namespace state::postura;

namespace {
// Preset heights given to the controller in the electric and tilt rigs. Their midpoint, (7000 +
// 11000) / 2 = 9000, is the direction boundary in directionFromTheMidpoint and the half-filled
// gauge height in drawnAsAPersonSeesIt.
constexpr int kSitting = 7000;
constexpr int kStanding = 11000;
// The simulated cable is added to the bus under this path, and the electric rig passes the same
// path to setDriver; the other kinds pass an empty path.
const QString kCablePath = QStringLiteral("/dev/hidraw3");

// Desk-use codes as the DeskEvents handler collects them; tests compare Recorded::take against
// lists of these.
constexpr int kIgnore = 150;
constexpr int kChangeVoluntary = 152;
constexpr int kPostpone = 153;
constexpr int kChangePrompted = 155;

// A desk that only reports its height, like the tilt sensor.
std::shared_ptr<support::analysis::FakeDeskDriver> tiltDesk()
{
    // The flags combine SensesPosition and ShowsPosition only, with no way to move. Connected from
    // the start, with moves attributed to the desk itself, so heights set through place() are the
    // only changes.
    auto driver = std::make_shared<support::analysis::FakeDeskDriver>(
        desk::DriverType::PhidgetsSpatial, desk::driver::SensesPosition | desk::driver::ShowsPosition, 300);
    driver->setConnected(true);
    driver->setMoveSource(desk::MoveSource::Desk);
    return driver;
}

// Every command sent to the fake desk.
int commands(const support::analysis::FakeDeskDriver& driver)
{
    // The tilt test expects this sum to be 0 after Space and Up, showing that neither key produced
    // any kind of command.
    return driver.upMoves + driver.downMoves + driver.goTos + driver.moveTos;
}

// Only Space carries text (" "), for handlers that look at the text; other keys have none.
// sendEvent delivers the event synchronously, so its effect can be checked as soon as this
// returns. autoRepeat marks a repeat that Qt itself has flagged.
void sendKey(QWidget* widget, QEvent::Type type, int key, bool autoRepeat = false)
{
    QKeyEvent event(type, key, Qt::NoModifier, key == Qt::Key_Space ? QStringLiteral(" ") : QString(), autoRepeat);
    QCoreApplication::sendEvent(widget, &event);
}

// Looks up by object name and type; the result is null when no such child exists.
template <typename T>
T* child(Taking& dialog, const char* name)
{
    return dialog.findChild<T*>(QLatin1String(name));
}

// The gauge's colours: the filled part of its track and the part above the height.
const QColor kGaugeFill(164, 209, 250);
// Pixels are compared exactly. Shades in between, such as blended edges, count as neither fill nor
// track.
const QColor kGaugeTrack(230, 230, 230);

// Pixel counts in one column of the gauge. Pixels of other colours are skipped, so filled + empty
// can be less than the bar's height.
struct GaugeColumn
{
    int filled = 0;
    int empty = 0;
};

// The gauge's middle column as painted into the dialog's picture.
GaugeColumn gaugeColumn(const QImage& image, QWidget* bar, QWidget* dialog)
{
    // The bar's origin is mapped into the dialog's coordinates, so the image must be the dialog's
    // own grab, not a grab of the bar.
    GaugeColumn column;
    const QPoint origin = bar->mapTo(dialog, QPoint(0, 0));
    // Only the middle column is sampled, away from the bar's edges.
    const int x = origin.x() + bar->width() / 2;
    for (int y = origin.y(); y < origin.y() + bar->height(); ++y) {
        const QColor colour = image.pixelColor(x, y);
        if (colour == kGaugeFill)
            ++column.filled;
        else if (colour == kGaugeTrack)
            ++column.empty;
    }
    return column;
}

// Exact-colour count over the whole picture; a count of 0 for the gauge fill shows that no gauge
// was painted.
int colouredPixels(const QImage& image, const QColor& colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == colour ? 1 : 0;
    return count;
}

// Its text shows what closing will do. Across these tests it reads Postpone, Ignore, Cancel or
// Done.
QPushButton* closeButton(Taking& dialog)
{
    return child<QPushButton>(dialog, "closeButton");
}

// The period the statistics column shows first (0, 7 or 28 days), as the settings store it.
void storeStatisticsPeriod(unsigned int days)
{
    // Read, change one field, write back, so every other stored setting is kept. Tests call this
    // before building the Rig, so the dialog starts on this period.
    data::Settings settings = dialogtest::storedSettings();
    settings.setStatisticsDaysToDisplay(days);
    dialogtest::storeSettings(settings);
}
} // namespace

// Test slots run in declaration order, and each builds its own Rig. Only the process-wide
// installation and the registries are shared between tests.
class TestDialogTaking : public QObject
{
    Q_OBJECT

private:
    // The host's desk controller with one driver loaded, presets 7000 and 11000 (1 and 2 for
    // the manual desk), a sit-stand machine in the given posture state, and the dialog, which hides
    // at every state change as under the controller.
    struct Rig
    {
        // Electric: a Linak driver whose simulated cable moves when commanded. Tilt: a fake driver
        // that only reports heights set through place(). Manual: a driver whose positions are the
        // preset numbers 1 and 2 instead of heights.
        enum class Kind
        {
            Electric,
            Tilt,
            Manual
        };

        // What height means depends on the kind. For electric it is the cable's starting height;
        // for tilt, the first placed height. For manual it is a moveTo applied only when positive,
        // so 0 leaves the manual desk between the presets. autoAdjust is stored as the desk
        // auto-adjust setting; the rig turns off the notice and the help balloon, and tests that
        // want them turn them on.
        Rig(Kind kind, int height, ushort postureState, unsigned int autoAdjust = 0)
        {
            // Settings are stored before the dialog is created below, so the dialog starts with
            // them.
            data::Settings settings = dialogtest::storedSettings();
            settings.setDeskAutoAdjust(autoAdjust);
            settings.setDeskAutoAdjustNoticeDisplay(false);
            settings.setTakingHelpDisplay(false);
            settings.setDisplayUnitDesk(0);
            dialogtest::storeSettings(settings);

            desk::Controller_& desk = host.desk();
            // A delay of 0 means tests need not wait for the connection signal.
            desk.setConnectionSignalDelay(0);
            if (kind == Kind::Electric) {
                cable->setHeight(height);
                // Fast enough that tickUntil, with its cap of 100 ticks of 20 ms, reaches the
                // other preset.
                cable->setSpeed(20000);
                bus->addCable(kCablePath, cable);
                // The poll interval of an hour keeps the query timer from firing by itself during
                // a test. tick() calls onTimerQueryTimeout instead, so reads happen only when a
                // test steps the desk.
                linak = std::make_shared<desk::driver::Linak>(nullptr, bus);
                linak->setRetryPause(0);
                linak->setPollInterval(3600 * 1000);
                driver = linak;
                desk.setSittingPosition(kSitting);
                desk.setStandingPosition(kStanding);
            } else if (kind == Kind::Tilt) {
                tilt = tiltDesk();
                driver = tilt;
                desk.setSittingPosition(kSitting);
                desk.setStandingPosition(kStanding);
            } else {
                // Manual presets are the numbers 1 and 2, so a manual height of 2 starts standing
                // and 1 starts sitting.
                driver = std::make_shared<desk::driver::Manual>();
                desk.setSittingPosition(1);
                desk.setStandingPosition(2);
            }
            // The driver is registered under its own type and then selected. Only the electric
            // desk has a device path.
            desk.addDriver(driver->type(), driver);
            desk.setDriver(driver, kind == Kind::Electric ? kCablePath : QString());
            // A first read for Linak, or a placement for tilt, so the controller knows the height
            // before the dialog opens. directionFromTheMidpoint checks that position right after
            // open.
            if (linak)
                linak->onTimerQueryTimeout();
            else if (tilt)
                tilt->place(height);
            else if (height > 0)
                driver->moveTo(height);

            // Switching the state happens after the driver is loaded and before the dialog exists.
            host.machineRig.switchTo({postureState});
            // The Actions menu stands in for the tray menu. Its actions count their triggers,
            // which the standby test reads (id 12).
            host.menu = &actions.menu;
            dialog = std::make_unique<Taking>();
            // As under the controller, the dialog hides whenever the machine leaves a state. In
            // the first test, leaving STATE_TAKING therefore hides it and records
            // resumeDeskTracking.
            host.machine().connectStateChanged(dialog.get(), SLOT(hide()));
        }
        ~Rig()
        {
            // The dialog goes first, while the driver and host still exist. Then the driver is
            // unloaded, so the controller holds none of the rig's drivers when the members are
            // destroyed.
            dialog.reset();
            host.desk().setDriver(nullptr, QString());
        }

        MachineInterface& machine() { return host.machine(); }
        // Prompted: the machine shows the reminder first, then takes it.
        void open(bool prompted)
        {
            if (prompted) {
                // Both timers at their limits and one pulse bring the machine to its reminder. The
                // prompt flag is then set, as if the reminder had been shown.
                machine().setTimerValue(TIMER_SITTING, machine().timerLimit(TIMER_SITTING));
                machine().setTimerValue(TIMER_STANDING, machine().timerLimit(TIMER_STANDING));
                host.machineRig.pulse(1, 1);
                machine().setPromptShown(true);
            }
            // takeNow moves into STATE_TAKING from the prompted state and from the plain one
            // alike.
            machine().takeNow();
            QCOMPARE(machine().currentState(), ushort(STATE_TAKING));
            dialog->show();
            // Clearing the calls and the recorded events drops what opening produced, such as
            // suspendDeskTracking from show(), so later assertions see only what follows.
            host.calls.clear();
            recorded.take();
        }
        // One 20 ms step of the desk: the go-to loop and the height poll.
        void tick()
        {
            // One step: the clock moves 20 ms, the move loop sends its go-to again, and then the
            // height is read, so position() reflects the step just made.
            clock.advanceMSecs(20);
            linak->onTimerMoveTimeout();
            linak->onTimerQueryTimeout();
        }
        void tickUntil(int height)
        {
            // Stops at the target or after 100 steps (2 s of fake time). A desk that never arrives
            // leaves the position short, for the caller's comparison to catch.
            for (int i = 0; i < 100 && host.desk().position() != height; ++i)
                tick();
        }
        bool deskMoving()
        {
            // Ticks once first, so a command just given has reached the cable before its motion is
            // read.
            tick();
            return cable->motion() != support::desk::SimulatedCable::Motion::Still;
        }
        core::DebounceTimer* autoClose()
        {
            // Found by object name. Its interval is 500 ms after an electric arrival, 1000 ms
            // after a tilt preset and 0 after a manual answer.
            return dialog->findChild<core::DebounceTimer*>(QStringLiteral("autoClose"));
        }

        // Members are built in this order and destroyed in reverse. The host installs itself as
        // the prompt host, and the recorder installs the producer sources, before the dialog at
        // the end is created.
        support::FakeClock clock;
        std::shared_ptr<support::desk::SimulatedHidBus> bus = std::make_shared<support::desk::SimulatedHidBus>();
        std::shared_ptr<support::desk::SimulatedCable> cable = std::make_shared<support::desk::SimulatedCable>();
        std::shared_ptr<desk::driver::Linak> linak;
        std::shared_ptr<support::analysis::FakeDeskDriver> tilt;
        std::shared_ptr<desk::driver::Base> driver;
        dialogtest::Host host;
        dialogtest::Recorded recorded;
        dialogtest::Actions actions;
        std::unique_ptr<Taking> dialog;
    };

    // The dialog of the rig opened with a statistics column beside it.
    static gui::widget::Statistics* openWithStatistics(Rig& rig)
    {
        // The widget is attached before open so it is part of the first layout. Its data file is
        // read off the GUI thread; the wait gives it up to 60 s of event-loop time and fails the
        // test if the read never finishes.
        auto* statistics = new gui::widget::Statistics;
        rig.dialog->setStatisticsWidget(statistics);
        rig.open(false);
        // The page reads the data file off the GUI thread; its answer comes through the event loop.
        if (!QTest::qWaitFor([statistics]() { return !statistics->isReading(); }, 60000))
            QTest::qFail("The statistics were never read.", __FILE__, __LINE__);
        return statistics;
    }

private slots:
    // Sets up the temporary installation and the colour, font and picture registries once, before
    // any test reads settings.
    void initTestCase() { dialogtest::installation(); }

    void directionFromTheMidpoint_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("up");
        // The controller counts the midpoint itself as sitting: from there the way is up.
        QTest::newRow("below the midpoint") << (kSitting + kStanding) / 2 - 1 << true;
        QTest::newRow("at the midpoint") << (kSitting + kStanding) / 2 << true;
        QTest::newRow("above the midpoint") << (kSitting + kStanding) / 2 + 1 << false;
    }
    void directionFromTheMidpoint()
    {
        QFETCH(int, height);
        QFETCH(bool, up);
        // Every row uses the same posture state, so the expected direction follows from the height
        // alone.
        Rig rig(Rig::Kind::Electric, height, STATE_WRONG);
        rig.open(false);
        QCOMPARE(rig.host.desk().position(), height);
        QCOMPARE(rig.dialog->isDirectionUp(), up);
    }

    void heldSpaceMovesTheDeskAndTheReleaseAtThePresetCloses()
    {
        Rig rig(Rig::Kind::Electric, kSitting, STATE_SITTING);
        // Prompted from sitting at 7000: the way is up, and closing at this point would postpone.
        rig.open(true);
        Taking& dialog = *rig.dialog;
        QCOMPARE(dialog.objectName(), QStringLiteral("DialogTaking"));
        QVERIFY(dialog.isDirectionUp());
        QCOMPARE(closeButton(dialog)->text(), QStringLiteral("Postpone"));

        // One press starts the move, and tickUntil carries the cable to the standing preset.
        sendKey(&dialog, QEvent::KeyPress, Qt::Key_Space);
        QVERIFY(dialog.isKeyHeld());
        rig.tickUntil(kStanding);
        QCOMPARE(rig.host.desk().position(), kStanding);
        // Still held at the preset: the close waits for the release; repeats change nothing.
        sendKey(&dialog, QEvent::KeyPress, Qt::Key_Space, true);
        // A flagged repeat at the preset neither starts the close nor hides the dialog.
        QVERIFY(!rig.autoClose()->isActive());
        QVERIFY(dialog.isVisible());

        sendKey(&dialog, QEvent::KeyRelease, Qt::Key_Space);
        QVERIFY(!dialog.isKeyHeld());
        // The release at the preset starts a 500 ms close, and the button text turns to Done.
        QVERIFY(rig.autoClose()->isActive());
        QCOMPARE(rig.autoClose()->interval(), 500);
        QCOMPARE(closeButton(dialog)->text(), QStringLiteral("Done"));
        // The close slot is called directly instead of waiting the 500 ms.
        dialog.onAutoClose();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(rig.machine().currentState(), ushort(STATE_STANDING));
        // A single prompted-change event is recorded, the prompt flag is cleared, and the only
        // host call since open is the resume of desk tracking.
        QCOMPARE(rig.recorded.take(), QList<int>{kChangePrompted});
        QVERIFY(!rig.machine().isPromptShown());
        QCOMPARE(rig.host.calls, QStringList{QStringLiteral("resumeDeskTracking")});
    }

    // A desk left still is read less often; the open dialog has it read at full pace, so a move by
    // the desk's own buttons shows in it.
    void deskMovedByItsOwnButtonsShowsInTheOpenDialog()
    {
        Rig rig(Rig::Kind::Electric, kSitting, STATE_SITTING);
        // The rest pace is an hour and the active pace 20 ms. Twelve reads of an unchanged height
        // are enough here for the query timer to fall back to the rest interval.
        rig.linak->setRestPollInterval(3600 * 1000);
        rig.linak->setPollInterval(20);
        auto* query = rig.linak->findChild<QTimer*>(QStringLiteral("queryTimer"));
        for (int i = 0; i < 12; ++i)
            rig.linak->onTimerQueryTimeout();
        QCOMPARE(query->interval(), 3600 * 1000);

        // Opening the dialog switches reads to the fast pace. The QTimer then runs on real time,
        // and the QTRY loops below turn the event loop for up to 30 s.
        rig.open(false);
        auto* indicator = rig.dialog->findChild<gui::widget::DeskIndicator*>();
        QVERIFY(indicator);
        const QString before = indicator->currentLabel()->text();
        // The cable moves without any command, as when the desk's own buttons are pressed.
        rig.cable->setHeight(9000);
        QTRY_COMPARE_WITH_TIMEOUT(rig.host.desk().position(), 9000, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(indicator->currentLabel()->text() != before, 30000);
        // Closed, the still desk is read at the slow pace again.
        rig.dialog->hide();
        for (int i = 0; i < 12; ++i)
            rig.linak->onTimerQueryTimeout();
        QCOMPARE(query->interval(), 3600 * 1000);
    }

    // The window system repeats a held key as release and press, and Qt flags such a pair only
    // when the press is already queued: unflagged, the pair must neither stop nor restart the desk.
    void unflaggedRepeatsOfAHeldKeyKeepTheMove_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("height");
        QTest::addColumn<ushort>("posture");
        QTest::newRow("space") << int(Qt::Key_Space) << kSitting << ushort(STATE_SITTING);
        QTest::newRow("up") << int(Qt::Key_Up) << kSitting << ushort(STATE_SITTING);
        // Down starts from the standing preset and standing state, so that key has a way to go.
        QTest::newRow("down") << int(Qt::Key_Down) << kStanding << ushort(STATE_STANDING);
    }
    void unflaggedRepeatsOfAHeldKeyKeepTheMove()
    {
        QFETCH(int, key);
        QFETCH(int, height);
        QFETCH(ushort, posture);
        // held lists the native scan codes that are down. It is filled for the whole hold and
        // emptied only before the final release, which is what tells that release apart from the
        // unflagged repeats.
        support::HeldKeys keys;
        Rig rig(Rig::Kind::Electric, height, posture);
        rig.open(true);
        Taking& dialog = *rig.dialog;
        // Any fixed native scan code works here, as long as the same one is in held and in every
        // event.
        constexpr quint32 code = 65;
        const auto send = [&dialog, key](QEvent::Type type) {
            // Built with the native scan code and without the autoRepeat flag, so every release
            // and press pair looks like real key use.
            QKeyEvent event(type, key, Qt::NoModifier, code, 0, 0,
                            key == Qt::Key_Space ? QStringLiteral(" ") : QString());
            QCoreApplication::sendEvent(&dialog, &event);
        };
        // Emptying the log leaves sets() with only this test's commands.
        rig.cable->clearLog();
        keys.held.insert(code);
        send(QEvent::KeyPress);
        // Five unflagged release and press pairs, each after a step of the desk.
        for (int repeat = 0; repeat < 5; ++repeat) {
            rig.tick();
            send(QEvent::KeyRelease);
            send(QEvent::KeyPress);
        }
        rig.tick();
        QVERIFY(dialog.isKeyHeld());
        keys.held.clear();
        send(QEvent::KeyRelease);
        QVERIFY(!dialog.isKeyHeld());

        // At least two moves plus the stop. The stop must appear exactly once, at the end, so none
        // of the repeats stopped the desk.
        const QStringList sets = rig.cable->sets();
        const QString stop = QStringLiteral("05 01 80");
        QVERIFY2(sets.size() > 2, qPrintable(sets.join(QLatin1String(", "))));
        QCOMPARE(sets.count(stop), 1);
        QCOMPARE(sets.last(), stop);
        // One go-to from the first press on: its target again at every step, and nothing else.
        const QStringList moves = sets.mid(0, sets.size() - 1);
        // Every entry before the stop equals the first, showing that the go-to was never restarted
        // with another target.
        QCOMPARE(moves.count(moves.first()), moves.size());
    }

    void showSuspendsAndHideResumesDeskTracking()
    {
        Rig rig(Rig::Kind::Electric, kSitting, STATE_SITTING);
        // Without open(), the host calls are not cleared, so the suspend caused by show() stays in
        // the list.
        rig.machine().takeNow();
        rig.dialog->show();
        QCOMPARE(rig.host.calls, QStringList{QStringLiteral("suspendDeskTracking")});
        rig.dialog->hide();
        QCOMPARE(rig.host.calls,
                 (QStringList{QStringLiteral("suspendDeskTracking"), QStringLiteral("resumeDeskTracking")}));
    }

    void unpromptedChangeCountsWhenTheLastPostureLasted_data()
    {
        QTest::addColumn<quint32>("seconds");
        QTest::addColumn<QList<int>>("events");
        // The boundary: 301 s of sitting records a voluntary change and 300 s records nothing, so
        // the change counts only when the earlier posture lasted more than 300 s.
        QTest::newRow("sat 301 s") << quint32(301) << QList<int>{kChangeVoluntary};
        QTest::newRow("sat 300 s") << quint32(300) << QList<int>{};
    }

    void unpromptedChangeCountsWhenTheLastPostureLasted()
    {
        QFETCH(quint32, seconds);
        QFETCH(QList<int>, events);
        Rig rig(Rig::Kind::Electric, kSitting, STATE_SITTING);
        // The sitting timer is set before the unprompted open, which does not touch the timers.
        rig.machine().setTimerValue(TIMER_SITTING, seconds);
        rig.open(false);
        QCOMPARE(closeButton(*rig.dialog)->text(), QStringLiteral("Cancel"));
        sendKey(rig.dialog.get(), QEvent::KeyPress, Qt::Key_Up);
        rig.tickUntil(kStanding);
        sendKey(rig.dialog.get(), QEvent::KeyRelease, Qt::Key_Up);
        // The close slot is called directly after the release, instead of waiting for its timer.
        rig.dialog->onAutoClose();
        QCOMPARE(rig.machine().currentState(), ushort(STATE_STANDING));
        QCOMPARE(rig.recorded.take(), events);
    }

    void closingAtTheStartPosturePostponesIgnoresOrReturns_data()
    {
        QTest::addColumn<bool>("prompted");
        QTest::addColumn<int>("postponed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("events");
        QTest::newRow("prompt: postpone") << true << 0 << QStringLiteral("Postpone") << QList<int>{kPostpone};
        // With two earlier postpones the limit is reached here: closing ignores the reminder
        // instead of postponing it.
        QTest::newRow("prompt, limit reached: ignore") << true << 2 << QStringLiteral("Ignore") << QList<int>{kIgnore};
        QTest::newRow("no prompt: back to sitting") << false << 0 << QStringLiteral("Cancel") << QList<int>{};
    }

    void closingAtTheStartPosturePostponesIgnoresOrReturns()
    {
        QFETCH(bool, prompted);
        QFETCH(int, postponed);
        QFETCH(QString, text);
        QFETCH(QList<int>, events);
        Rig rig(Rig::Kind::Electric, kSitting, STATE_SITTING);
        // The postpone count is raised before open, so the button text is decided with it.
        for (int i = 0; i < postponed; ++i)
            rig.machine().incrementPostponeCount();
        rig.open(prompted);
        QCOMPARE(closeButton(*rig.dialog)->text(), text);
        // Escape closes like the button (the dialog itself never closes on Escape).
        QTest::keyClick(rig.dialog.get(), Qt::Key_Escape);
        // Every row ends back in sitting, with the row's event list and the desk still.
        QCOMPARE(rig.machine().currentState(), ushort(STATE_SITTING));
        QCOMPARE(rig.recorded.take(), events);
        QVERIFY(!rig.deskMoving());
    }

    void automaticMoveStopsAtAnyInputAndClosesAfterArrival()
    {
        // autoAdjust 1 is stored before the dialog is created, and the dialog shows it as auto
        // mode 1.
        Rig rig(Rig::Kind::Electric, kSitting, STATE_SITTING, 1);
        rig.open(true);
        Taking& dialog = *rig.dialog;
        QCOMPARE(dialog.autoMode(), 1);

        // The notice is turned on only after open. With noticeResult 0 the first start only shows
        // the notice, and the desk stays still. With 1 the second start moves it.
        data::Settings settings = dialogtest::storedSettings();
        settings.setDeskAutoAdjustNoticeDisplay(true);
        dialogtest::storeSettings(settings);
        rig.host.noticeResult = 0;
        dialog.startAutoAdjust();
        QCOMPARE(rig.host.calls, QStringList{QStringLiteral("showDialogDeskAutoAdjustNotice")});
        QVERIFY(!rig.deskMoving());
        rig.host.noticeResult = 1;
        dialog.startAutoAdjust();
        QVERIFY(rig.deskMoving());

        // Any key press stops it; the held key's repeats neither restart nor stop it.
        sendKey(&dialog, QEvent::KeyPress, Qt::Key_A);
        QVERIFY(!rig.deskMoving());
        sendKey(&dialog, QEvent::KeyPress, Qt::Key_Space, true);
        QVERIFY(!rig.deskMoving());
        sendKey(&dialog, QEvent::KeyPress, Qt::Key_Space);
        QVERIFY(rig.deskMoving());
        sendKey(&dialog, QEvent::KeyPress, Qt::Key_Space, true);
        QVERIFY(rig.deskMoving());
        // In auto mode the Space release keeps the desk moving, unlike the held-key move, which
        // stops on release.
        sendKey(&dialog, QEvent::KeyRelease, Qt::Key_Space);
        QVERIFY(rig.deskMoving());
        // Mouse use anywhere pauses it too; the shortcut resumes it.
        dialog.onMouseUse(recorder::EventMousePtr());
        QVERIFY(!rig.deskMoving());
        dialog.onHotkey();
        QVERIFY(rig.deskMoving());

        // Arrival at the standing preset starts the 500 ms close; the slot is then called
        // directly.
        rig.tickUntil(kStanding);
        QVERIFY(rig.autoClose()->isActive());
        QCOMPARE(rig.autoClose()->interval(), 500);
        dialog.onAutoClose();
        QCOMPARE(rig.machine().currentState(), ushort(STATE_STANDING));
        QCOMPARE(rig.recorded.take(), QList<int>{kChangePrompted});
    }

    void hidingWhileTheDeskMovesStopsIt()
    {
        Rig rig(Rig::Kind::Electric, kSitting, STATE_SITTING, 1);
        rig.open(true);
        sendKey(rig.dialog.get(), QEvent::KeyPress, Qt::Key_Space);
        QVERIFY(rig.deskMoving());
        // Hiding during the move stops the cable and also resets auto mode to 0.
        rig.dialog->hide();
        QVERIFY(!rig.deskMoving());
        QCOMPARE(rig.dialog->autoMode(), 0);
    }

    void tiltDeskClosesASecondAfterReachingAPresetAndNoKeyMovesIt()
    {
        Rig rig(Rig::Kind::Tilt, kSitting, STATE_SITTING);
        rig.open(true);
        Taking& dialog = *rig.dialog;
        // A tilt desk cannot be driven, so both preset buttons stay hidden and neither Space nor
        // Up sends a command.
        QVERIFY(child<QPushButton>(dialog, "sittingButton")->isHidden());
        QVERIFY(child<QPushButton>(dialog, "standingButton")->isHidden());
        sendKey(&dialog, QEvent::KeyPress, Qt::Key_Space);
        sendKey(&dialog, QEvent::KeyPress, Qt::Key_Up);
        QCOMPARE(commands(*rig.tilt), 0);
        // 9000 lies between the presets, so no close starts. At 11000 a 1000 ms close starts, and
        // the change counts as prompted.
        rig.tilt->place(9000);
        QVERIFY(!rig.autoClose()->isActive());
        rig.tilt->place(kStanding);
        QVERIFY(rig.autoClose()->isActive());
        QCOMPARE(rig.autoClose()->interval(), 1000);
        dialog.onAutoClose();
        QCOMPARE(rig.machine().currentState(), ushort(STATE_STANDING));
        QCOMPARE(rig.recorded.take(), QList<int>{kChangePrompted});
    }

    void manualDeskAsksThePostureThenConfirmsIt()
    {
        // The manual desk at preset 2 starts standing, so only the stay-standing button shows,
        // next to the sitting instruction.
        Rig rig(Rig::Kind::Manual, 2, STATE_STANDING);
        rig.open(false);
        Taking& dialog = *rig.dialog;
        auto* sit = child<QPushButton>(dialog, "sittingButton");
        auto* stand = child<QPushButton>(dialog, "standingButton");
        QCOMPARE(stand->text(), QStringLiteral("Stay standing"));
        QVERIFY(!stand->isHidden());
        QVERIFY(sit->isHidden());
        QVERIFY(!child<QLabel>(dialog, "sittingInstructionLabel")->isHidden());
        // The sitting button appears after a 5000 ms timer. The test stops the timer and calls its
        // slot directly, so nothing waits 5 s.
        QTimer* later = child<QTimer>(dialog, "showPosturaButtonTimer");
        QVERIFY(later->isActive());
        QCOMPARE(later->interval(), 5000);
        later->stop();
        dialog.onTimerShowPosturaButtonTimeout();
        QVERIFY(!sit->isHidden());
        QVERIFY(child<QLabel>(dialog, "sittingInstructionLabel")->isHidden());
        QCOMPARE(sit->text(), QStringLiteral("I'm sitting"));

        // Clicking the sitting button answers the posture question: the close starts with interval
        // 0 and the machine moves to sitting.
        QTest::mouseClick(sit, Qt::LeftButton);
        QVERIFY(rig.autoClose()->isActive());
        QCOMPARE(rig.autoClose()->interval(), 0);
        dialog.onAutoClose();
        QCOMPARE(rig.machine().currentState(), ushort(STATE_SITTING));
    }

    void manualDeskBetweenPresetsOffersStandby()
    {
        // Height 0 leaves the manual desk between the presets. The close button hides and the
        // standby button shows, and the prompt flag is already cleared although the dialog was
        // opened prompted.
        Rig rig(Rig::Kind::Manual, 0, STATE_SITTING);
        rig.open(true);
        Taking& dialog = *rig.dialog;
        QVERIFY(closeButton(dialog)->isHidden());
        auto* standby = child<QPushButton>(dialog, "standbyButton");
        QVERIFY(!standby->isHidden());
        QCOMPARE(standby->toolTip(), QStringLiteral("Not using sit-stand workstation"));
        QVERIFY(!rig.machine().isPromptShown());
        QTest::mouseClick(standby, Qt::LeftButton);
        // The click triggers tray action 12, and only it, among those Actions registered.
        QCOMPARE(rig.actions.triggered, QList<ushort>{12});
    }

    void settingsButtonOpensTheSettingsAndMatchesTheState()
    {
        Rig rig(Rig::Kind::Electric, kSitting, STATE_SITTING);
        rig.open(true);
        // The host must see the calls in this order: main dialog hidden, desk position checked,
        // settings shown.
        rig.dialog->onButtonSettingsClicked();
        QCOMPARE(rig.host.calls, (QStringList{QStringLiteral("hideDialogMain"), QStringLiteral("checkDeskPosition"),
                                              QStringLiteral("showDialogMainSettings")}));
    }

    void keyboardHelpUntilTheUserDeclinesIt()
    {
        Rig rig(Rig::Kind::Electric, kSitting, STATE_SITTING);
        data::Settings settings = dialogtest::storedSettings();
        // The help setting is turned on after the Rig stored it off and before open, when the
        // dialog shows the balloon.
        settings.setTakingHelpDisplay(true);
        dialogtest::storeSettings(settings);
        rig.open(true);
        gui::widget::BalloonTip* balloon = gui::widget::BalloonTip::current();
        QVERIFY(balloon);
        // Above the dialog, pointing down at its top edge, when there is room there; below the
        // point otherwise, and never off the screen.
        const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(free.contains(balloon->geometry()));
        // The branch follows the room above the dialog, allowing for a 5 px gap. With room, the
        // balloon ends at or above the dialog's top. Without room, it starts 5 px above that top.
        // Both cases stay inside the free area, which is checked above.
        if (rig.dialog->y() - 5 - balloon->height() >= free.top())
            QVERIFY(balloon->geometry().bottom() <= rig.dialog->y());
        else
            QCOMPARE(balloon->y(), rig.dialog->y() - 5);
        dialogtest::grab(balloon, QStringLiteral("dialog-taking-help"));
        auto* check = balloon->findChild<QCheckBox*>(QStringLiteral("dontShowCheck"));
        QVERIFY(check);
        // Checking the box clears the stored help setting and schedules the balloon's deletion.
        // Sending the deferred deletes is what makes current() return null here.
        check->setChecked(true);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!gui::widget::BalloonTip::current());
        QVERIFY(!dialogtest::storedSettings().TakingHelpDisplay);
    }

    // Opened for the automatic move, the dialog shows the notice about it, or starts moving, and
    // not the help on moving the desk by holding a key as well.
    void automaticMoveShowsNoHelpForHeldKeys_data()
    {
        QTest::addColumn<bool>("notice");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("moves");
        QTest::newRow("notice, OK") << true << 1 << true;
        QTest::newRow("notice, Cancel") << true << 0 << false;
        QTest::newRow("no notice") << false << 1 << true;
    }
    void automaticMoveShowsNoHelpForHeldKeys()
    {
        QFETCH(bool, notice);
        QFETCH(int, answer);
        QFETCH(bool, moves);
        Rig rig(Rig::Kind::Electric, kSitting, STATE_SITTING, 1);
        data::Settings settings = dialogtest::storedSettings();
        settings.setTakingHelpDisplay(true);
        settings.setDeskAutoAdjustNoticeDisplay(notice);
        dialogtest::storeSettings(settings);
        const auto balloonShown = [] {
            const gui::widget::BalloonTip* balloon = gui::widget::BalloonTip::current();
            return balloon && balloon->isVisible();
        };
        bool balloonWithNotice = false;
        rig.host.noticeResult = answer;
        // The hook runs while the notice is shown, so a help balloon visible at the same time is
        // caught even if it is gone by the end.
        rig.host.whileNoticeShown = [&] { balloonWithNotice = balloonShown(); };
        // As the controller's automatic-adjust action does it: the dialog opens, then starts.
        rig.open(true);
        rig.dialog->startAutoAdjust();
        // The notice is asked for only in rows that turn it on. No row may show the balloon during
        // the notice or after it. The desk moves unless the notice is declined.
        QCOMPARE(rig.host.calls.contains(QStringLiteral("showDialogDeskAutoAdjustNotice")), notice);
        QVERIFY(!balloonWithNotice);
        QVERIFY(!balloonShown());
        QCOMPARE(rig.deskMoving(), moves);
    }

    // In automatic mode a click on the arrow starts the move, press and release together, and a
    // further click pauses it; adjusted by hand the desk moves only while the button is held.
    void arrowClickInAutomaticMode_data()
    {
        QTest::addColumn<unsigned int>("autoAdjust");
        QTest::addColumn<bool>("movingAfterClick");
        QTest::newRow("automatic") << 1u << true;
        QTest::newRow("by hand") << 0u << false;
    }
    void arrowClickInAutomaticMode()
    {
        QFETCH(unsigned int, autoAdjust);
        QFETCH(bool, movingAfterClick);
        // Same click twice: automatic mode starts on the first click and pauses on the second. By
        // hand, a completed click leaves the desk still both times.
        Rig rig(Rig::Kind::Electric, kSitting, STATE_SITTING, autoAdjust);
        rig.open(true);
        auto* arrow = rig.dialog->findChild<gui::widget::DeskDirectionIndicator*>();
        QVERIFY(arrow);
        QTest::mouseClick(arrow, Qt::LeftButton);
        QCOMPARE(rig.deskMoving(), movingAfterClick);
        QTest::mouseClick(arrow, Qt::LeftButton);
        QVERIFY(!rig.deskMoving());
    }

    void todaysFiguresShowBesideTheArrow()
    {
        // Today so far: two hours at the computer, half an hour of it standing.
        {
            // The block closes the data file before the rig opens and the statistics page reads
            // it. Today has 7200 s at the computer and 1800 s standing, hence the 30m text, and 42
            // extra calories.
            auto db = data::Database::openDataFile();
            QVERIFY(db);
            data::record::daily::Usage usage;
            usage.Date = QDate::currentDate();
            usage.Total = 7200;
            usage.TotalStanding = 1800;
            QVERIFY(db->insertDailyUsage(usage));
            data::record::daily::Breaks breaks;
            breaks.Date = usage.Date;
            breaks.ChangesAvgTimeBetween = 40;
            breaks.Calories = 42;
            QVERIFY(db->insertDailyBreaks(breaks));
        }
        Rig rig(Rig::Kind::Electric, kSitting, STATE_SITTING);
        auto* statistics = openWithStatistics(rig);

        QStringList figures;
        for (const QLabel* label : statistics->findChildren<QLabel*>())
            figures << label->text();
        QVERIFY2(figures.contains(QStringLiteral("30m <font color=\"#808080\">standing</font>")),
                 qPrintable(figures.join(QLatin1Char('|'))));
        QVERIFY2(figures.contains(QStringLiteral("42 <font color=\"#808080\">extra calories</font>")),
                 qPrintable(figures.join(QLatin1Char('|'))));
        const auto gauges = statistics->findChildren<gui::widget::RoundIndicator*>();
        QVERIFY(!gauges.isEmpty());
        // Every round gauge must have segments, showing that the day's figures reached it.
        for (const gui::widget::RoundIndicator* gauge : gauges)
            QVERIFY(!gauge->segments().isEmpty());
    }

    // The figures beside the arrow keep to their column in every language: long texts wrap, as on
    // the History tab, and both period arrows show.
    void statisticsKeepToTheirColumn_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<unsigned int>("period");
        // Three rows per layout language, one for each period the statistics column can show
        // first: 0, 7 and 28 days.
        for (const auto& [language, name] : support::kLayoutLanguages) {
            QTest::addRow("%s, today", name) << int(language) << 0u;
            QTest::addRow("%s, last 7 days", name) << int(language) << 7u;
            QTest::addRow("%s, last 4 weeks", name) << int(language) << 28u;
        }
    }
    void statisticsKeepToTheirColumn()
    {
        QFETCH(int, language);
        QFETCH(unsigned int, period);
        // The translation stays loaded while this object lives, which covers the whole test.
        const support::Language translation(dialogtest::installation(), QLocale::Language(language));
        QVERIFY(translation.loaded());
        // Stored before the Rig, so the page opens on this period.
        storeStatisticsPeriod(period);
        Rig rig(Rig::Kind::Electric, kSitting, STATE_SITTING);
        auto* statistics = openWithStatistics(rig);
        // As a person sees it: once the layouts have taken the texts in.
        QCoreApplication::processEvents();
        Taking& dialog = *rig.dialog;
        auto* column = child<QWidget>(dialog, "statistics");
        // The column must lie whole inside the dialog before the texts are checked against the
        // column.
        QVERIFY(dialog.rect().contains(QRect(column->mapTo(&dialog, QPoint()), column->size())));
        QCOMPARE(dialogtest::firstOutside(statistics, column), QString());
        dialogtest::grab(&dialog, QStringLiteral("dialog-taking-statistics-%1-%2").arg(language).arg(period));
    }

    // Stepping through the periods never moves the arrows, whatever the length of the period's name
    // in the language: a second click where the first one was reaches the same arrow.
    void periodArrowsStayInPlace_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QString>("arrow");
        for (const auto& [language, name] : support::kLayoutLanguages) {
            // Each language is run on two screen sizes, clicking either arrow.
            for (const QSize& screen : {QSize(1280, 800), QSize(800, 600)}) {
                for (const char* arrow : {"nextPeriod", "previousPeriod"}) {
                    QTest::addRow("%s, %dx%d, %s", name, screen.width(), screen.height(), arrow)
                        << int(language) << screen << QString::fromLatin1(arrow);
                }
            }
        }
    }
    void periodArrowsStayInPlace()
    {
        QFETCH(int, language);
        QFETCH(QSize, screen);
        QFETCH(QString, arrow);
        const support::Language translation(dialogtest::installation(), QLocale::Language(language));
        QVERIFY(translation.loaded());
        // The screen area is set before the Rig, so the dialog is placed and sized for it.
        const support::ScreenArea area(screen);
        storeStatisticsPeriod(0);
        Rig rig(Rig::Kind::Electric, kSitting, STATE_SITTING);
        auto* statistics = openWithStatistics(rig);
        QCoreApplication::processEvents();
        Taking& dialog = *rig.dialog;
        // Positions are taken in dialog coordinates, so they compare across steps even though the
        // texts beside the arrows change.
        const auto placeOf = [&](const char* name) {
            const QWidget* w = statistics->findChild<QWidget*>(QLatin1String(name));
            return QRect(w->mapTo(&dialog, QPoint()), w->size());
        };
        const QRect previous = placeOf("previousPeriod");
        const QRect next = placeOf("nextPeriod");
        // The centre of the arrow's first place. Every later click goes there, whatever moved.
        const QPoint click = (arrow == QLatin1String("nextPeriod") ? next : previous).center();
        QList<unsigned int> periods{dialogtest::storedSettings().StatisticsDaysToDisplay};
        for (int step = 0; step < 3; ++step) {
            // Clicked where the arrow was at first, as the user clicks again without looking.
            QWidget* under = dialog.childAt(click);
            while (under && under->objectName() != arrow && under->parentWidget() != &dialog)
                under = under->parentWidget();
            QVERIFY2(under && under->objectName() == arrow, qPrintable(QStringLiteral("step %1").arg(step)));
            // The click point is mapped into the found widget's coordinates, so it lands at the
            // same screen spot.
            QTest::mouseClick(under, Qt::LeftButton, Qt::NoModifier, under->mapFrom(&dialog, click));
            QTRY_VERIFY_WITH_TIMEOUT(!statistics->isReading(), 60000);
            QCoreApplication::processEvents();
            // The stored period after each click records the order the arrow steps through.
            periods << dialogtest::storedSettings().StatisticsDaysToDisplay;
            QCOMPARE(placeOf("previousPeriod"), previous);
            QCOMPARE(placeOf("nextPeriod"), next);
            // The new period's texts are laid out through the event loop, which a loaded machine
            // may not have run yet.
            QTRY_COMPARE_WITH_TIMEOUT(
                dialogtest::firstOutside(statistics, dialog.findChild<QWidget*>(QStringLiteral("statistics"))),
                QString(), 30000);
            dialogtest::grab(&dialog, QStringLiteral("dialog-taking-period-%1-%2x%3-%4")
                                          .arg(language)
                                          .arg(screen.width())
                                          .arg(screen.height())
                                          .arg(periods.last()));
        }
        // Every period once, and back to the first.
        const QList<unsigned int> expected =
            arrow == QLatin1String("nextPeriod") ? QList<unsigned int>{0, 28, 7, 0} : QList<unsigned int>{0, 7, 28, 0};
        QCOMPARE(periods, expected);
    }

    // On a screen smaller than the dialog every button stays on the screen, in every language, with
    // or without a panel taking part of it.
    void buttonsStayOnASmallScreen_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("height");
        QTest::addColumn<QRect>("available");
        // The whole 800x600 screen, or the same screen with a 24 px strip taken off the top.
        const QRect whole(0, 0, 800, 600);
        const QRect belowPanel(0, 24, 800, 576);
        for (const auto& [language, name] : support::kLayoutLanguages) {
            // Each language gets an electric desk on both areas, plus a manual desk between the
            // presets (height 0) and a sitting manual desk (height 1) below the strip.
            QTest::addRow("%s, electric desk", name) << int(language) << int(Rig::Kind::Electric) << kSitting << whole;
            QTest::addRow("%s, electric desk, panel at the top", name)
                << int(language) << int(Rig::Kind::Electric) << kSitting << belowPanel;
            QTest::addRow("%s, manual desk between the presets", name)
                << int(language) << int(Rig::Kind::Manual) << 0 << belowPanel;
            QTest::addRow("%s, manual desk sitting", name)
                << int(language) << int(Rig::Kind::Manual) << 1 << belowPanel;
        }
    }
    void buttonsStayOnASmallScreen()
    {
        QFETCH(int, language);
        QFETCH(int, kind);
        QFETCH(int, height);
        QFETCH(QRect, available);
        const support::Language translation(dialogtest::installation(), QLocale::Language(language));
        QVERIFY(translation.loaded());
        const support::ScreenArea screen(QRect(0, 0, 800, 600), available);
        Rig rig(Rig::Kind(kind), height, STATE_SITTING);
        // The statistics widget is attached without waiting for its read, so the buttons are
        // checked against the layout as first shown.
        rig.dialog->setStatisticsWidget(new gui::widget::Statistics);
        rig.open(false);
        // Both posture buttons, as once the instruction has been read.
        rig.dialog->onTimerShowPosturaButtonTimeout();
        QCoreApplication::processEvents();
        QCOMPARE(dialogtest::firstOutOfReach(rig.dialog.get()), QString());
        dialogtest::grab(rig.dialog.get(), QStringLiteral("dialog-taking-small-screen-%1-%2").arg(language).arg(kind));
    }

    // Whatever changes the dialog's contents while it is shown (another desk driver loaded, as
    // after the first setup; the posture buttons after the instruction), it stays wholly in the
    // free area.
    void fitsTheFreeAreaWhateverCameBefore_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<bool>("driverChanges");
        for (const auto& [language, name] : support::kLayoutLanguages) {
            for (const QSize& size : {QSize(800, 600), QSize(1280, 800)}) {
                const QRect screen(QPoint(), size);
                const QRect belowPanel = screen.adjusted(0, 24, 0, 0);
                // A 24 px strip is taken off the top of each size. The true rows start electric
                // and load a manual desk while the dialog is shown; the false rows are manual from
                // the start.
                QTest::addRow("%s, %dx%d, manual desk loaded while shown", name, size.width(), size.height())
                    << int(language) << screen << belowPanel << true;
                QTest::addRow("%s, %dx%d, manual desk", name, size.width(), size.height())
                    << int(language) << screen << belowPanel << false;
            }
        }
    }
    void fitsTheFreeAreaWhateverCameBefore()
    {
        QFETCH(int, language);
        QFETCH(QRect, screen);
        QFETCH(QRect, available);
        QFETCH(bool, driverChanges);
        const support::Language translation(dialogtest::installation(), QLocale::Language(language));
        QVERIFY(translation.loaded());
        const support::ScreenArea area(screen, available);
        Rig rig(driverChanges ? Rig::Kind::Electric : Rig::Kind::Manual, driverChanges ? kSitting : 0, STATE_SITTING);
        rig.dialog->setStatisticsWidget(new gui::widget::Statistics);
        rig.open(false);
        QCoreApplication::processEvents();
        if (driverChanges) {
            // The manual desk of a user without a connected desk, loaded once the setup has ended.
            auto manual = std::make_shared<desk::driver::Manual>();
            desk::Controller_& desk = rig.host.desk();
            // The manual presets 1 and 2 are set before the driver is switched, as the manual rig
            // sets them.
            desk.setSittingPosition(1);
            desk.setStandingPosition(2);
            desk.setDriver(manual, QString());
            QCoreApplication::processEvents();
        }
        // Checked twice: once after the driver change and once after the posture buttons appear.
        // Each change of contents must leave the dialog inside the free area.
        QCOMPARE(dialogtest::firstOutOfReach(rig.dialog.get()), QString());
        rig.dialog->onTimerShowPosturaButtonTimeout();
        QCoreApplication::processEvents();
        QCOMPARE(dialogtest::firstOutOfReach(rig.dialog.get()), QString());
        // Unloads the manual driver made here before the Rig's destructor unloads the rig's own
        // driver.
        rig.host.desk().setDriver(nullptr, QString());
    }

    // The status panel stays in view: the dialog opens beside it, never over it, and still whole in
    // the free area.
    void opensClearOfTheStatusPanel_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("panel");
        for (const auto& [language, name] : support::kLayoutLanguages) {
            // Panels placed just below a top strip, just above a bottom strip, and lower down in
            // the middle. Each lies inside the free area.
            QTest::addRow("%s, 800x600, panel below a strip at the top", name)
                << int(language) << QRect(0, 0, 800, 600) << QRect(0, 20, 800, 580) << QRect(608, 20, 192, 25);
            QTest::addRow("%s, 800x600, panel above a strip at the bottom", name)
                << int(language) << QRect(0, 0, 800, 600) << QRect(0, 0, 800, 576) << QRect(608, 551, 192, 25);
            QTest::addRow("%s, 1280x800, panel in the middle at the top", name)
                << int(language) << QRect(0, 0, 1280, 800) << QRect(0, 27, 1280, 773) << QRect(540, 120, 200, 25);
        }
    }
    void opensClearOfTheStatusPanel()
    {
        QFETCH(int, language);
        QFETCH(QRect, screen);
        QFETCH(QRect, available);
        QFETCH(QRect, panel);
        const support::Language translation(dialogtest::installation(), QLocale::Language(language));
        QVERIFY(translation.loaded());
        const support::ScreenArea area(screen, available);
        Rig rig(Rig::Kind::Manual, 0, STATE_SITTING);
        // The panel's frame is set before open, since the host reports it through
        // statusPanelFrame.
        rig.host.panelFrame = panel;
        rig.dialog->setStatisticsWidget(new gui::widget::Statistics);
        rig.open(false);
        rig.dialog->onTimerShowPosturaButtonTimeout();
        QCoreApplication::processEvents();
        // The dialog's frame, as gui::frameRect gives it, must not meet the panel, and every
        // button must still be in reach.
        const QRect frame = gui::frameRect(rig.dialog.get());
        QVERIFY2(
            !frame.intersects(panel),
            qPrintable(
                QStringLiteral("%1,%2 %3x%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())));
        QCOMPARE(dialogtest::firstOutOfReach(rig.dialog.get()), QString());
    }

    // Where the screen has room the dialog keeps its own size, whatever the screen's.
    void sizeStaysOnALargeScreen_data() { support::addLargeScreenRows(); }
    void sizeStaysOnALargeScreen()
    {
        QFETCH(int, language);
        QFETCH(QSize, screen);
        const support::Language translation(dialogtest::installation(), QLocale::Language(language));
        QVERIFY(translation.loaded());
        // Each call builds its own screen area and Rig, so each size gets a fresh dialog that is
        // destroyed on return.
        const auto shownSize = [](const QSize& size) {
            const support::ScreenArea area(size);
            Rig rig(Rig::Kind::Manual, 0, STATE_SITTING);
            rig.dialog->setStatisticsWidget(new gui::widget::Statistics);
            rig.open(false);
            QCoreApplication::processEvents();
            return rig.dialog->size();
        };
        // A 4000x3000 screen gives the reference size. A width over 800 shows that this reference
        // is larger than the 800-wide screens the other tests use.
        const QSize own = shownSize(QSize(4000, 3000));
        QCOMPARE(shownSize(screen), own);
        QVERIFY2(own.width() > 800, qPrintable(QString::number(own.width())));
    }

    void drawnAsAPersonSeesIt()
    {
        // Starts at 9000, midway between the presets, so the gauge should be half filled.
        Rig rig(Rig::Kind::Electric, 9000, STATE_SITTING);
        rig.open(false);
        Taking& dialog = *rig.dialog;
        const QImage image = dialogtest::grab(&dialog, QStringLiteral("dialog-taking"));
        // A white dialog with the blue gauge beside the arrow, filled half-way: 9000 lies midway
        // between the sitting and standing heights.
        QCOMPARE(image.pixel(2, 2), qRgb(255, 255, 255));
        auto* gauge = dialog.findChild<QWidget*>(QStringLiteral("deskIndicator"));
        QVERIFY(gauge && !gauge->isHidden());
        auto* bar = gauge->findChild<gui::widget::detail::DeskIndicator_*>();
        QVERIFY(bar);
        const GaugeColumn column = gaugeColumn(image, bar, &dialog);
        // More than 50 filled pixels shows that a gauge was painted at all. A filled and empty
        // difference of at most 2 pixels shows that it is filled half-way.
        QVERIFY2(column.filled > 50, qPrintable(QString::number(column.filled)));
        QVERIFY2(qAbs(column.filled - column.empty) <= 2,
                 qPrintable(QStringLiteral("%1 filled, %2 empty").arg(column.filled).arg(column.empty)));

        // A manual desk reports no height: no gauge is painted.
        Rig manual(Rig::Kind::Manual, 2, STATE_STANDING);
        manual.open(false);
        const QImage manualImage = dialogtest::grab(manual.dialog.get(), QStringLiteral("dialog-taking-manual"));
        // The manual dialog hides its height indicator, and not one pixel of the gauge's fill
        // colour appears in its picture.
        QVERIFY(manual.dialog->findChild<QWidget*>(QStringLiteral("deskIndicator"))->isHidden());
        QCOMPARE(colouredPixels(manualImage, kGaugeFill), 0);
    }
};

POSTURA_TEST_MAIN(TestDialogTaking)
#include "test_dialog_taking.moc"
