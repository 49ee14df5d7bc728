/*
 * Drives the posture reminder window, a Warning, through its timer slots and through mouse and key
 * input, with a dialogtest host, recorder and action rig around it. Tests call onTimeoutMove,
 * onTimeoutBounce and onTimeoutOverdue directly instead of waiting on the timers, and they read
 * each timer's state by object name, so every run is deterministic. The cursor and the dialogtest
 * configuration are shared across tests, and the tests that change them put them back. Each Rig
 * rewrites the stored settings it needs. Pictures are compared pixel by pixel after both sides are
 * converted to one premultiplied format.
 */
#include "gui/dialog/Warning.h"
#include "gui/widget/Label.h"
#include "support/TestMain.h"
#include "test_dialog_rig.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

using gui::dialog::Warning;
using namespace state::postura;

namespace {
// Event codes the recorder is expected to capture for a stand prompt, a sit prompt, a postpone and
// an ignore; the tests only compare them against what rig.recorded.take() returns.
constexpr int kStandPrompt = 157;
constexpr int kSitPrompt = 156;
constexpr int kPostpone = 153;
constexpr int kIgnore = 150;

// Looks up a QTimer child by object name, such as moveTimer, bounceTimer or overdueTimer,
// searching recursively as findChild does by default.
QTimer* timer(Warning& dialog, const char* name)
{
    return dialog.findChild<QTimer*>(QLatin1String(name));
}

// Same lookup for widgets such as bar, closeButton and settingsButton.
QWidget* child(Warning& dialog, const char* name)
{
    return dialog.findChild<QWidget*>(QLatin1String(name));
}

gui::widget::Label* imageLabel(Warning& dialog)
{
    // The label found here shows the prompt picture and receives the picture clicks.
    return dialog.findChild<gui::widget::Label*>(QStringLiteral("imageLabel"));
}

// Animation steps until the window settles; -1 when it has not after the given number.
int stepsUntilSettled(Warning& dialog, int limit = 1000)
{
    // Each iteration performs one animation step and returns the first step after which moveTimer
    // is no longer active, so a result of 1 means the first call already landed the window.
    for (int step = 1; step <= limit; ++step) {
        dialog.onTimeoutMove();
        if (!timer(dialog, "moveTimer")->isActive())
            return step;
    }
    // Reached only when every one of the limit steps left moveTimer running.
    return -1;
}

// The bar with its buttons shows once the window rests, and works while the mouse is inside.
void settleUnderTheMouse(Warning& dialog)
{
    // The step count is ignored; callers only need the window at rest so that its bar is shown.
    stepsUntilSettled(dialog);
    // A synthetic Enter event sent straight to the dialog stands in for the mouse moving over it,
    // while the real cursor stays parked away from the window.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(&dialog, &enter);
}

QImage picture(Warning& dialog)
{
    // ReturnByValue gives the label's current pixmap, which is converted to a QImage for pixel
    // access.
    return imageLabel(dialog)->pixmap(Qt::ReturnByValue).toImage();
}

// The rows in which two pictures of the same size differ.
QList<int> differingRows(const QImage& a, const QImage& b)
{
    // Only a's size is walked, so b must be at least as large. The break records each row once,
    // which gives an ascending list such as {12, 13, 14} for a change three rows tall.
    QList<int> rows;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) {
                rows << y;
                break;
            }
        }
    }
    return rows;
}
} // namespace

// QtTest runs these private slots in declaration order, and each slot builds its own Rig so no
// Warning outlives its test.
class TestDialogWarning : public QObject
{
    Q_OBJECT

private:
    // A fresh reminder for a machine whose posture is given, with the help balloon off.
    struct Rig
    {
        // Settings are stored before the Warning is created: the help balloon count as given, the
        // hotkey off so the picture is the plain resource, and automatic desk adjustment on. The
        // host's machine gets the posture, and the host gets the rig's action menu.
        explicit Rig(ushort posture, unsigned int helpCount = 0)
        {
            data::Settings settings = dialogtest::storedSettings();
            settings.setWarningHelpDisplayCount(helpCount);
            settings.setHotkeyEnabled(false);
            settings.setDeskAutoAdjust(1);
            dialogtest::storeSettings(settings);
            host.machine().setDeskPosition(posture);
            host.menu = &actions.menu;
            dialog = std::make_unique<Warning>();
        }
        // Hides any balloon the dialog left open so it cannot show up in the next test.
        ~Rig() { gui::widget::BalloonTip::hideBalloon(); }

        // Declared before dialog, so by C++ member destruction order the Warning is destroyed
        // first, while the host, recorder and actions still exist.
        dialogtest::Host host;
        dialogtest::Recorded recorded;
        dialogtest::Actions actions;
        std::unique_ptr<Warning> dialog;
    };

private slots:
    void initTestCase()
    {
        // Sets up the test installation and an empty configuration list before any Rig is built.
        dialogtest::installation();
        dialogtest::configure({});
        // Far from the bottom right corner, where the reminder rests.
        QCursor::setPos(0, 0);
    }

    void isThePictureItsFrameHolds()
    {
        Rig rig(DESK_POSITION_SITTING);
        Warning& dialog = *rig.dialog;
        // The window is frameless, stays above other windows and is shown without taking
        // activation.
        QCOMPARE(dialog.objectName(), QStringLiteral("DialogWarning"));
        QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(dialog.testAttribute(Qt::WA_ShowWithoutActivating));
        dialog.show();
        // Once shown, the window takes the background pixmap's size. The label takes the stand-up
        // picture's size, because a sitting desk prompts standing.
        QCOMPARE(dialog.size(), gui::pixmap(gui::ResourceWarningBackground).size());
        QCOMPARE(imageLabel(dialog)->size(), gui::pixmap(gui::ResourceWarningUp).size());
        QCOMPARE(imageLabel(dialog)->toolTip(), QStringLiteral("Click to stand"));
        QCOMPARE(child(dialog, "settingsButton")->toolTip(), QStringLiteral("Settings"));
    }

    void springsIntoViewAndSettles_data()
    {
        // Sitting desks get the stand prompt, which starts resting on its floor and leaves with
        // velocity -100, upward. Standing desks get the sit prompt, which starts fully above the
        // available area with velocity 0 and falls.
        QTest::addColumn<ushort>("posture");
        QTest::addColumn<int>("event");
        QTest::addColumn<bool>("fromFloor");
        QTest::addColumn<int>("velocity");
        QTest::addColumn<QString>("toolTip");
        QTest::newRow("stand prompt jumps from the floor")
            << ushort(DESK_POSITION_SITTING) << kStandPrompt << true << -100 << QStringLiteral("Click to stand");
        QTest::newRow("sit prompt falls from above")
            << ushort(DESK_POSITION_STANDING) << kSitPrompt << false << 0 << QStringLiteral("Click to sit");
    }

    void springsIntoViewAndSettles()
    {
        QFETCH(ushort, posture);
        QFETCH(int, event);
        QFETCH(bool, fromFloor);
        QFETCH(int, velocity);
        QFETCH(QString, toolTip);
        Rig rig(posture);
        Warning& dialog = *rig.dialog;
        dialog.show();

        // Example: with an available area whose bottom is 1079, floorY is 1080 - 10 = 1070, and a
        // stand prompt 100 px high starts at y 970.
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        // At the right edge, resting 10 px above the bottom of the available area.
        QCOMPARE(dialog.x(), available.right() + 1 - dialog.width());
        QCOMPARE(dialog.floorY(), available.bottom() + 1 - 10);
        QCOMPARE(dialog.y(), fromFloor ? dialog.floorY() - dialog.height() : available.top() - dialog.height());
        QCOMPARE(dialog.velocity(), velocity);
        QCOMPARE(imageLabel(dialog)->toolTip(), toolTip);
        // Showing the window marks the prompt as shown on the machine and records exactly one
        // event.
        QVERIFY(rig.host.machine().isPromptShown());
        QCOMPARE(rig.recorded.take(), QList<int>{event});
        // The animation runs on a 33 ms move timer. The bounce timer and the button bar wait until
        // the window lands.
        QVERIFY(timer(dialog, "moveTimer")->isActive());
        QCOMPARE(timer(dialog, "moveTimer")->interval(), 33);
        QVERIFY(!timer(dialog, "bounceTimer")->isActive());
        QVERIFY(child(dialog, "bar")->isHidden());

        int bounces = 0;
        int lowest = dialog.y();
        // At most 200 steps are taken. The window must never pass below its floor at any step, and
        // the lowest point it reaches is exactly the floor.
        for (int step = 0; step < 200 && timer(dialog, "moveTimer")->isActive(); ++step) {
            dialog.onTimeoutMove();
            bounces = std::max(bounces, dialog.bounces());
            lowest = std::max(lowest, dialog.y());
            QVERIFY(dialog.y() + dialog.height() <= dialog.floorY());
        }
        QVERIFY(!timer(dialog, "moveTimer")->isActive());
        QCOMPARE(bounces, 4); // the fifth ends the drop
        QCOMPARE(lowest + dialog.height(), dialog.floorY());
        QCOMPARE(dialog.y() + dialog.height(), dialog.floorY());
        // Once the window settles, the move timer stops, the bounce timer starts at 30000 ms and
        // the bar appears.
        QVERIFY(timer(dialog, "bounceTimer")->isActive());
        QCOMPARE(timer(dialog, "bounceTimer")->interval(), 30000);
        QVERIFY(!child(dialog, "bar")->isHidden());
    }

    void dropEndsEvenWhenTheWindowIsHeldAboveItsFloor()
    {
        Rig rig(DESK_POSITION_STANDING);
        Warning& dialog = *rig.dialog;
        dialog.show();
        // A window manager that never lets the window down to its floor.
        const int ceiling = dialog.floorY() - dialog.height() - 40;
        // Each step the window is pushed back 40 px above its floor, so it never lands. The loop
        // allows ten times kMaxDropSteps, but the move must stop after exactly kMaxDropSteps steps
        // and still start the bounce timer.
        int steps = 0;
        while (timer(dialog, "moveTimer")->isActive() && steps < 10 * Warning::kMaxDropSteps) {
            dialog.onTimeoutMove();
            if (dialog.y() > ceiling)
                dialog.move(dialog.x(), ceiling);
            ++steps;
        }
        QCOMPARE(steps, Warning::kMaxDropSteps);
        QVERIFY(timer(dialog, "bounceTimer")->isActive());
    }

    void jumpsAgainOnlyWhileTheMouseIsFar()
    {
        Rig rig(DESK_POSITION_SITTING);
        Warning& dialog = *rig.dialog;
        dialog.show();
        QVERIFY(stepsUntilSettled(dialog) > 0);
        const int resting = dialog.y();

        // A point 150 px below the window's centre counts as near, so the bounce timeout starts no
        // animation.
        QCursor::setPos(dialog.geometry().center() + QPoint(0, 150));
        dialog.onTimeoutBounce();
        QVERIFY(!timer(dialog, "moveTimer")->isActive());

        // With the cursor back at the far corner, the bounce restarts the animation, stops the
        // bounce timer and hides the bar again.
        QCursor::setPos(0, 0);
        dialog.onTimeoutBounce();
        QVERIFY(timer(dialog, "moveTimer")->isActive());
        QVERIFY(!timer(dialog, "bounceTimer")->isActive());
        QVERIFY(child(dialog, "bar")->isHidden());
        // On the floor with a downward start: the first step is the first bounce.
        dialog.onTimeoutMove();
        QCOMPARE(dialog.bounces(), 1);
        // Example: the first step leaves the window 74 px above its resting y, with velocity -74
        // and one bounce counted. Later steps bring it back to the same resting y.
        QCOMPARE(dialog.velocity(), -74);
        QCOMPARE(dialog.y(), resting - 74);
        QVERIFY(stepsUntilSettled(dialog) > 0);
        QCOMPARE(dialog.y(), resting);
    }

    void turnsMoreUrgentInStagesThenBlinks()
    {
        // Overdue stages of 3, 4 and 5 minutes, configured before the Rig so that the dialog built
        // there sees them.
        dialogtest::configure({QStringLiteral("ReminderOverdue1Duration=3"),
                               QStringLiteral("ReminderOverdue2Duration=4"),
                               QStringLiteral("ReminderOverdue3Duration=5")});
        Rig rig(DESK_POSITION_SITTING);
        Warning& dialog = *rig.dialog;
        dialog.show();
        QTimer* overdue = timer(dialog, "overdueTimer");
        // Before the first stage the overdue timer runs at 1 ms.
        QCOMPARE(overdue->interval(), 1);
        QVERIFY(stepsUntilSettled(dialog) > 0);

        // Each tick moves one stage on and rearms the timer with that stage's length. Stage 1
        // waits 3 * 60000 = 180000 ms and keeps the plain picture. Stages 2 and 3 wait 240000 and
        // 300000 ms and show the more urgent pictures.
        const QList<std::pair<int, gui::ResourceId>> stages = {{3 * 60000, gui::ResourceWarningUp},
                                                               {4 * 60000, gui::ResourceWarningUp1},
                                                               {5 * 60000, gui::ResourceWarningUp2}};
        for (int stage = 1; stage <= 3; ++stage) {
            dialog.onTimeoutOverdue();
            QCOMPARE(dialog.stage(), stage);
            QCOMPARE(overdue->interval(), stages[stage - 1].first);
            QCOMPARE(dialog.imageId(), stages[stage - 1].second);
        }

        // Blinking: the picture toggles on the first ticks of a cycle, then stays.
        QWidget* image = imageLabel(dialog);
        QList<bool> shown;
        // After stage 3 the timer switches to 500 ms blink ticks. Over the first eight ticks the
        // picture is hidden and shown three times, then stays visible.
        for (int tick = 0; tick < 8; ++tick) {
            dialog.onTimeoutOverdue();
            shown << !image->isHidden();
        }
        QCOMPARE(overdue->interval(), 500);
        QCOMPARE(shown, (QList<bool>{false, true, false, true, false, true, true, true}));

        // The next cycle: with the mouse near, a hidden picture comes back and a visible one stays.
        while (dialog.blinkCounter() != Warning::kBlinkCycle)
            dialog.onTimeoutOverdue();
        // One tick past kBlinkCycle starts a new cycle and hides the picture.
        dialog.onTimeoutOverdue();
        QVERIFY(image->isHidden());
        // With the cursor over the window the picture comes back and stays while the mouse
        // remains. Once the mouse moves away, the next tick hides it again.
        QCursor::setPos(dialog.geometry().center());
        dialog.onTimeoutOverdue();
        QVERIFY(!image->isHidden());
        dialog.onTimeoutOverdue();
        QVERIFY(!image->isHidden());
        QCursor::setPos(0, 0);
        dialog.onTimeoutOverdue();
        QVERIFY(image->isHidden());

        // Hidden half-way through a blink: the next show brings the picture back.
        dialog.hide();
        // hide resets the stage to 0 and stops the overdue timer. The next show restores the base
        // picture and its visibility.
        QCOMPARE(dialog.stage(), 0);
        QVERIFY(!overdue->isActive());
        dialog.show();
        QVERIFY(!image->isHidden());
        QCOMPARE(dialog.imageId(), gui::ResourceWarningUp);
        // Restores the empty configuration for the tests that follow.
        dialogtest::configure({});
    }

    void paintsTheShortcutInReadingOrder_data()
    {
        QTest::addColumn<ushort>("posture");
        QTest::addColumn<gui::ResourceId>("raw");
        // Each prompt is drawn on its own raw resource: the up picture for a sitting desk, the
        // down picture for a standing one.
        QTest::newRow("stand prompt") << ushort(DESK_POSITION_SITTING) << gui::ResourceWarningUp;
        QTest::newRow("sit prompt") << ushort(DESK_POSITION_STANDING) << gui::ResourceWarningDown;
    }

    void paintsTheShortcutInReadingOrder()
    {
        QFETCH(ushort, posture);
        QFETCH(gui::ResourceId, raw);
        // Stores the given hotkey, renders a fresh Warning and returns its label picture. Each
        // call builds its own host, so renders share no dialog state.
        const auto render = [posture](const QString& hotkey, bool enabled) {
            data::Settings settings = dialogtest::storedSettings();
            settings.setHotkeyEnabled(enabled);
            settings.setHotkey(hotkey);
            dialogtest::storeSettings(settings);
            dialogtest::Host host;
            host.machine().setDeskPosition(posture);
            Warning dialog;
            dialog.show();
            return picture(dialog);
        };
        // With the hotkey disabled, the rendered picture equals the raw resource exactly once both
        // are in one format.
        const QImage plain = gui::pixmap(raw).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(render(QStringLiteral("Ctrl+Alt+P"), false).convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 plain);

        const QImage shortcut = render(QStringLiteral("Ctrl+Alt+P"), true);
        // The rows where the shortcut picture differs from the raw one mark how tall the painted
        // text is.
        const QList<int> text = differingRows(shortcut, plain);
        QVERIFY(!text.isEmpty());
        // The first key name is the top line, the last one the bottom line.
        const QList<int> first = differingRows(shortcut, render(QStringLiteral("Win+Alt+P"), true));
        const QList<int> last = differingRows(shortcut, render(QStringLiteral("Ctrl+Alt+F"), true));
        // Changing only the first key alters rows from the text's top, and changing only the last
        // key alters rows down to its bottom. The first key's rows all lie above the last key's,
        // so the key names run top to bottom.
        QCOMPARE(first.first(), text.first());
        QVERIFY(first.last() < last.first());
        QCOMPARE(last.last(), text.last());
        // Saves a copy per posture in the temp directory so it can be looked at by eye. The
        // posture number goes into the file name.
        shortcut.save(QDir::temp().filePath(QStringLiteral("warning-shortcut-%1.png").arg(posture)));
    }

    void helpBalloonAfterSettlingUntilCountedDown_data()
    {
        QTest::addColumn<unsigned int>("count");
        QTest::addColumn<bool>("balloon");
        QTest::newRow("count 0: no balloon") << 0u << false;
        QTest::newRow("count 2: balloon") << 2u << true;
    }

    void helpBalloonAfterSettlingUntilCountedDown()
    {
        QFETCH(unsigned int, count);
        QFETCH(bool, balloon);
        Rig rig(DESK_POSITION_SITTING, count);
        Warning& dialog = *rig.dialog;
        dialog.show();
        QVERIFY(stepsUntilSettled(dialog) > 0);
        // A balloon appears after the window settles only when the stored count is above zero.
        QCOMPARE(gui::widget::BalloonTip::current() != nullptr, balloon);
        if (balloon) {
            QStringList texts;
            for (const QLabel* label : gui::widget::BalloonTip::current()->findChildren<QLabel*>())
                texts << label->text();
            // No desk that can move is loaded.
            QVERIFY(
                texts.contains(QStringLiteral("Click on arrow when you're ready to adjust your workstation height.")));
            QVERIFY(texts.contains(QStringLiteral("Korvane Postura")));
            // Above the window, which rests in the lower half of the screen.
            QVERIFY(gui::widget::BalloonTip::current()->geometry().center().y() < dialog.y());
        }
        // The hotkey counts one showing down, so 2 becomes 1, while 0 stays 0 instead of wrapping
        // as an unsigned value.
        dialog.onHotkey();
        QCOMPARE(dialogtest::storedSettings().WarningHelpDisplayCount, count ? count - 1 : 0u);
        // Hiding the dialog also removes its balloon.
        dialog.hide();
        QVERIFY(gui::widget::BalloonTip::current() == nullptr);
    }

    void clickOnThePictureStartsTheAdjustment_data()
    {
        QTest::addColumn<unsigned int>("autoAdjust");
        QTest::addColumn<ushort>("action");
        // The action a click triggers depends on the stored auto-adjust flag: 11 with it on, 10
        // with it off.
        QTest::newRow("automatic adjust") << 1u << ushort(11);
        QTest::newRow("adjust by hand") << 0u << ushort(10);
    }

    void clickOnThePictureStartsTheAdjustment()
    {
        QFETCH(unsigned int, autoAdjust);
        QFETCH(ushort, action);
        Rig rig(DESK_POSITION_SITTING, 1);
        // The flag is stored after the Warning is created, so the dialog must read it at show or
        // click time, not during construction.
        data::Settings settings = dialogtest::storedSettings();
        settings.setDeskAutoAdjust(autoAdjust);
        dialogtest::storeSettings(settings);
        Warning& dialog = *rig.dialog;
        dialog.show();

        // Only the mask's coloured part is the picture's clickable area.
        const QImage mask = gui::pixmap(gui::ResourceWarningUpMask).toImage();
        QPoint black(-1, -1), coloured(-1, -1);
        // (0, 0) would be the label's centre to QTest.
        for (int y = 1; y < mask.height(); ++y) {
            for (int x = 1; x < mask.width(); ++x) {
                // A pixel counts as black when its RGB bits are all zero, whatever its alpha. The
                // scan keeps the first black and the first coloured pixel in row-major order.
                const bool isBlack = (mask.pixel(x, y) & 0xffffff) == 0;
                if (isBlack && black.x() < 0)
                    black = QPoint(x, y);
                if (!isBlack && coloured.x() < 0)
                    coloured = QPoint(x, y);
            }
        }
        QVERIFY(black.x() >= 0 && coloured.x() >= 0);
        // A left click on a black mask pixel triggers nothing and leaves the help count at 1.
        QTest::mouseClick(imageLabel(dialog), Qt::LeftButton, Qt::NoModifier, black);
        QVERIFY(rig.actions.triggered.isEmpty());
        QCOMPARE(dialogtest::storedSettings().WarningHelpDisplayCount, 1u);
        // A right click triggers nothing, even on the coloured part.
        QTest::mouseClick(imageLabel(dialog), Qt::RightButton, Qt::NoModifier, coloured);
        QVERIFY(rig.actions.triggered.isEmpty());
        // A left click on the coloured part triggers the action once and counts help down from 1
        // to 0. A further click leaves the count at 0.
        QTest::mouseClick(imageLabel(dialog), Qt::LeftButton, Qt::NoModifier, coloured);
        QCOMPARE(rig.actions.triggered, QList<ushort>{action});
        QCOMPARE(dialogtest::storedSettings().WarningHelpDisplayCount, 0u);
        QTest::mouseClick(imageLabel(dialog), Qt::LeftButton, Qt::NoModifier, coloured);
        QCOMPARE(dialogtest::storedSettings().WarningHelpDisplayCount, 0u);
    }

    void closePostponesUntilTheLimitThenIgnores()
    {
        Rig rig(DESK_POSITION_SITTING);
        // Uses the real sit/stand state machine. Each round sets the sitting timer to its limit
        // and pulses once, which puts the machine in STATE_WARNING.
        support::state::SitStandMachine& machine = rig.host.machineRig;
        machine.switchTo({STATE_SITTING});
        Warning& dialog = *rig.dialog;
        QList<int> events;
        for (int prompt = 0; prompt < 3; ++prompt) {
            machine.machine().setTimerValue(TIMER_SITTING, machine->timerLimit(TIMER_SITTING));
            machine.pulse(1, 1);
            QCOMPARE(machine->currentState(), ushort(STATE_WARNING));
            dialog.show();
            settleUnderTheMouse(dialog);
            // The close button postpones on the first two prompts and ignores on the third. Either
            // way the machine returns to sitting.
            const bool last = prompt == 2;
            QCOMPARE(child(dialog, "closeButton")->toolTip(),
                     last ? QStringLiteral("Ignore") : QStringLiteral("Postpone"));
            QTest::mouseClick(child(dialog, "closeButton"), Qt::LeftButton);
            QCOMPARE(machine->currentState(), ushort(STATE_SITTING));
            dialog.hide();
            // Each round records the prompt's event followed by the close's event.
            events << rig.recorded.take();
        }
        QCOMPARE(events, (QList<int>{kStandPrompt, kPostpone, kStandPrompt, kPostpone, kStandPrompt, kIgnore}));
    }

    void settingsButtonOpensTheSettings()
    {
        Rig rig(DESK_POSITION_SITTING);
        rig.dialog->show();
        settleUnderTheMouse(*rig.dialog);
        QTest::mouseClick(child(*rig.dialog, "settingsButton"), Qt::LeftButton);
        // Clicking the settings button makes exactly one host call, which opens the main settings.
        QCOMPARE(rig.host.calls, QStringList{QStringLiteral("showDialogMainSettings")});
    }

    void contextMenuHoldsTheTrayMenuWithoutExit()
    {
        Rig rig(DESK_POSITION_SITTING);
        rig.dialog->show();
        // The menu is built as a child of the dialog. Each action's text carries its id as the
        // second space-separated word, and the ids must be 10, 11, 12 and 5 in that order.
        rig.dialog->onLabelImageContextMenu(QPoint(10, 10));
        const QList<QMenu*> menus = rig.dialog->findChildren<QMenu*>();
        QCOMPARE(menus.size(), 1);
        QList<ushort> ids;
        for (const QAction* action : menus.first()->actions())
            ids << action->text().section(QLatin1Char(' '), 1).toUShort();
        QCOMPARE(ids, (QList<ushort>{10, 11, 12, 5}));
        // Closed so it does not stay open into later tests.
        menus.first()->close();
    }

    void drawnAsAPersonSeesIt()
    {
        Rig rig(DESK_POSITION_SITTING);
        data::Settings settings = dialogtest::storedSettings();
        // The hotkey is enabled so the picture carries the shortcut text.
        settings.setHotkeyEnabled(true);
        settings.setHotkey(QStringLiteral("Ctrl+Alt+P"));
        dialogtest::storeSettings(settings);
        Warning& dialog = *rig.dialog;
        dialog.show();
        QVERIFY(stepsUntilSettled(dialog) > 0);
        const QImage image = dialogtest::grab(&dialog, QStringLiteral("dialog-warning"))
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // The card's rounded corner lets the desktop through; its middle is the picture.
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(image.pixel(image.width() / 2, image.height() / 2)), 255);
        // The stand-up picture with the shortcut on it shows whole where its label sits.
        const QImage shown = picture(dialog).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // The picture's place in window coordinates, starting at the label's top-left mapped onto
        // the dialog. It must lie wholly inside the grab.
        const QRect place(imageLabel(dialog)->mapTo(&dialog, QPoint(0, 0)), shown.size());
        QVERIFY(QRect(QPoint(0, 0), image.size()).contains(place));
        // Only fully opaque picture pixels are compared, because translucent ones blend with the
        // card behind them. Every compared pixel must match the grab exactly.
        int opaque = 0, differing = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                if (qAlpha(shown.pixel(x, y)) != 255)
                    continue;
                ++opaque;
                differing += image.pixel(place.topLeft() + QPoint(x, y)) != shown.pixel(x, y) ? 1 : 0;
            }
        }
        // The arrow covers about half of it.
        QVERIFY2(opaque > shown.width() * shown.height() / 3, qPrintable(QString::number(opaque)));
        QCOMPARE(differing, 0);
    }
};

POSTURA_TEST_MAIN(TestDialogWarning)
#include "test_dialog_warning.moc"
