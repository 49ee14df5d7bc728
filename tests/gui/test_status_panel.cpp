/*
 * Tests the status panel, a 24-pixel strip holding a progress bar, a sit/stand button and a close
 * button, against a real state machine and a fake desk driver. Each test builds a Rig, which
 * stores the display setting, connects the fake driver to the host's desk controller and only then
 * creates the StatusPanel. Tests then drive the machine through doSwitchTo and its timer setters,
 * call updateState or wait for the panel to react, and read the bar's text and enabled state, the
 * button's frames, the panel's visibility and its geometry. Placement tests fake the screens with
 * ScreenArea and SecondScreen, and clear or seed the geometry stored under "DialogStatusPanel"
 * before the Rig exists so the panel finds it. Layout tests load each layout language and compare
 * grabbed images.
 */
#include "data/SettingsDataStore.h"
#include "gui/Actions.h"
#include "gui/dialog/EasterEgg.h"
#include "gui/dialog/StatusPanel.h"
#include "gui/dialog/Warning.h"
#include "gui/widget/IconButton.h"
#include "gui/widget/MessageWindow.h"
#include "gui/widget/ProgressBar.h"
#include "support/TestMain.h"
#include "support/analysis/FakeDeskDriver.h"
#include "support/gui/Language.h"
#include "support/gui/ScreenArea.h"
#include "support/gui/UserClose.h"
#include "test_dialog_rig.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <optional>

using gui::dialog::StatusPanel;
using namespace state::postura;

// Registered so that QTest data columns and QFETCH can carry these list types.
Q_DECLARE_METATYPE(QList<ushort>)
Q_DECLARE_METATYPE(QList<Qt::Key>)
Q_DECLARE_METATYPE(QList<QRect>)

namespace {
// In the program's rules the wrong-height standby passes straight on to a posture; held here so
// that what the panel shows for it can be seen.
class HeldWrongStandby : public state::postura::StateHost
{
    Q_OBJECT

public:
    using StateHost::StateHost;

public slots:
    // Left empty, so entering STATE_WRONG_STANDBY runs nothing onward here, and the "wrong
    // standby" row of barText can read the panel while the machine is still in that state.
    void onWrongStandbyEnter() {}
};

// Host whose machine is a real Machine built on HeldWrongStandby. Rig uses it, and so does the
// reminder measurement in firstPositionIsBesideTheTrayIcon, which needs a host alive while the
// Warning shows.
class PanelHost : public dialogtest::Host
{
public:
    PanelHost()
    {
        // Installs the subclass whose wrong-height standby entry does nothing, before durations
        // and flags are set on the machine.
        held.doInitialize(new HeldWrongStandby(&held));
        // progressPair reads a sitting limit of 2700 s from this. With 900 s counted, 1800 s are
        // left, which is the "30:00 mins" that barText expects.
        held.setSittingDuration(support::state::SitStandMachine::kSitting);
        held.setStandingDuration(support::state::SitStandMachine::kStanding);
        held.setPostponeDuration(support::state::SitStandMachine::kPostpone);
        held.setPostpones(2);
        held.setEnabled(true);
    }
    // Rig::machine reaches the machine through here, so whatever a test changes on it is what the
    // panel shows.
    MachineInterface& machine() override { return held; }

    state::postura::Machine held;
};

// Whether the button shows a frame of its second set of four.
bool showsAlternate(const gui::widget::IconButton* button)
{
    // The strip holds the button's frames as 21×21 squares laid side by side.
    const QPixmap strip(gui::resourcePath(gui::ResourceButtonPostura21));
    // The first four frames are the normal set and the next four the alternate set. Frame 2, for
    // instance, maps to frame 6, whose square starts at x 126.
    const int frame = button->currentFrame() + 4;
    // Compared pixel for pixel, so the button counts as alternate only when its pixmap is exactly
    // that square.
    return button->framePixmap().toImage() == strip.copy(frame * 21, 0, 21, 21).toImage();
}
} // namespace

// Counts the paint events of the widgets it watches.
class PaintCounter : public QObject
{
public:
    // Reset by no one. Tests install the filter only after the panel's first paints have been
    // flushed, so the count starts from that point.
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Only paint events are counted. Moves, resizes and updates that never reach a paint leave
        // the count alone.
        if (event->type() == QEvent::Paint)
            ++count;
        // Returning false passes the event on, so the watched widgets still paint normally while
        // being counted.
        return false;
    }
};

// The notice of a desktop without a notification area, as the controller words it.
const char* const kNoAreaNotice =
    "This desktop has no notification area, so the %1 icon is not shown. %1 runs all the same: start it again "
    "(from the applications menu, for instance) to open its window, whose toolbar and tabs, like the right-click "
    "menu of its status panel, offer all that the icon's menu does, Exit too.";

// Test class. Each slot builds its own Rig, so no panel, driver or setting from one test carries
// over to the next, apart from the stored geometry that placement tests clear or seed themselves.
class TestStatusPanel : public QObject
{
    Q_OBJECT

private:
    // Everything a panel needs, built in an order the panel depends on: settings first, then the
    // connected desk and the menu, and the panel last.
    struct Rig
    {
        // displayPanel becomes the stored DisplayStatusPanel setting. type picks the fake driver's
        // kind, which decides, for example, what the bar says while taking.
        explicit Rig(bool displayPanel = true, desk::DriverType type = desk::DriverType::Linak)
            : driver(std::make_shared<support::analysis::FakeDeskDriver>(type))
        {
            // Read, change one field and store again, so the other stored settings stay as
            // configured.
            data::Settings settings = dialogtest::storedSettings();
            settings.setDisplayStatusPanel(displayPanel);
            dialogtest::storeSettings(settings);
            // Connected before it is set on the controller, so the desk is reachable from the
            // start and the sit/stand button can be enabled.
            driver->setConnected(true);
            desk::Controller_& desk = host.desk();
            // Registered under its type and then selected, so the controller both knows the driver
            // and uses it.
            desk.addDriver(driver->type(), driver);
            desk.setDriver(driver, QStringLiteral("fake"));
            // The panel's right-click menu is this one, which lets
            // doubleClickOpensHistoryAndRightClickTheMenu watch its visibility.
            host.menu = &actions.menu;
            // Created after the setting and desk are in place, so what the panel reads at creation
            // is already settled.
            panel = new StatusPanel;
        }
        // Runs before the members are destroyed. The panel goes first, then the controller lets go
        // of the fake driver.
        ~Rig()
        {
            // The QPointer is null if the panel deleted itself on close, and deleting null does
            // nothing, so this is right either way.
            delete panel.data();
            // Clears the controller's driver so nothing keeps using the fake after this Rig is
            // gone.
            host.desk().setDriver(nullptr, QString());
        }

        MachineInterface& machine() { return host.machine(); }
        gui::widget::ProgressBar* bar() { return panel->timeBar(); }
        // The tray menu's action that shows the panel. Tests read its visibility and enabled state
        // as the panel closes or hides.
        QAction* displayAction() { return gui::action(gui::ActionDisplayStatusPanel); }

        // Initialized in the member list before host is built, because the constructor body hands
        // it to host's desk.
        std::shared_ptr<support::analysis::FakeDeskDriver> driver;
        PanelHost host;
        dialogtest::Actions actions;
        // A guarded pointer, so tests can check with QVERIFY(rig.panel) whether the panel still
        // exists after a close or Escape.
        QPointer<StatusPanel> panel;
    };

    // Types the keys at the panel; the game, if it opens, is noted and closed.
    static QString typeAtPanel(StatusPanel& panel, const QList<Qt::Key>& keys)
    {
        // Stays empty unless some modal widget becomes active while the keys are typed.
        QString opened;
        QTimer watcher;
        // Polls every 10 ms for as long as events are processed. If the game runs a modal loop,
        // the timer fires inside it, records the dialog and closes it, so the remaining key clicks
        // go on.
        watcher.setInterval(10);
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                // The object name is what keySequence checks; "DialogEasterEgg" means the game
                // opened.
                opened = modal->objectName();
                modal->close();
            }
        });
        watcher.start();
        for (const Qt::Key key : keys)
            QTest::keyClick(&panel, key);
        return opened;
    }

    // Ten keys. keySequence_data changes the first (index 0) and the tenth (index 9) and cuts the
    // list to nine, so its rows depend on this length and order.
    static QList<Qt::Key> sequence()
    {
        return {Qt::Key_Up,    Qt::Key_Up,   Qt::Key_Down,  Qt::Key_Down, Qt::Key_Left,
                Qt::Key_Right, Qt::Key_Left, Qt::Key_Right, Qt::Key_B,    Qt::Key_A};
    }

private slots:
    // Runs once before any test. Each test relies on the installation and configuration set up
    // here.
    void initTestCase()
    {
        dialogtest::installation();
        dialogtest::configure({});
    }

    // The program's own message with its check box, beside the status panel's strip on a small screen, in
    // each language: the check box's text and OK show whole, and the window stands clear of the panel.
    void messageWindowShowsItsCheckBoxWhole_data()
    {
        // Stored as an int because the column needs a registered type, and the enum is cast back
        // with QLocale::Language at the fetch.
        QTest::addColumn<int>("language");
        // One row per layout language; the row's tag is the language's name.
        for (const auto& [language, name] : support::kLayoutLanguages)
            QTest::newRow(name) << int(language);
    }
    void messageWindowShowsItsCheckBoxWhole()
    {
        QFETCH(int, language);
        // Keeps the language's translations loaded while this object lives, so the notice below is
        // translated.
        const support::Language translation(dialogtest::installation(), QLocale::Language(language));
        QVERIFY(translation.loaded());
        // Fakes a small 800×600 screen, where a long translated notice is hardest to fit.
        const support::ScreenArea screen(QSize(800, 600));
        // A strip where the status panel stands, at the bottom right.
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // A frameless top-level window with the panel's height of 24, so the message window has
        // something real to avoid.
        QWidget panel(nullptr, Qt::Window | Qt::FramelessWindowHint);
        // With width 280 and left at right − 300, its right edge sits 21 px from the free area's
        // right edge. Its bottom edge sits 7 px above the free area's bottom.
        panel.setGeometry(area.right() - 300, area.bottom() - 30, 280, 24);
        panel.show();
        // Message windows avoid the registered widget. It is reset to nullptr at the end, so later
        // tests don't inherit it.
        gui::widget::MessageWindow::keepClearOf(&panel);
        bool ticked = false;
        // Translated under the controller's context, so each language's own notice, usually the
        // longest text the window gets, is laid out. The callback records that the check box was
        // ticked.
        gui::widget::MessageWindow::showMessage(
            QStringLiteral("Korvane Postura"),
            QCoreApplication::translate("gui::Controller_", kNoAreaNotice).arg(QStringLiteral("Korvane Postura")),
            [&ticked] { ticked = true; });
        QWidget* window = nullptr;
        // Scans every top-level widget, because the window is reached only by its object name;
        // only a visible one counts.
        for (QWidget* shown : QApplication::topLevelWidgets()) {
            if (shown->objectName() == QLatin1String("messageWindow") && shown->isVisible())
                window = shown;
        }
        QVERIFY(window);
        auto* box = window->findChild<QCheckBox*>();
        auto* ok = window->findChild<QPushButton*>();
        QVERIFY(box && ok);
        // Lets pending layout and move events settle before the window is grabbed and measured.
        QCoreApplication::processEvents();
        dialogtest::grab(window, QStringLiteral("message-window-800x600-%1").arg(language));
        for (QWidget* part : {static_cast<QWidget*>(box), static_cast<QWidget*>(ok)}) {
            // A width below the size hint would mean the text of the check box or of OK is cut.
            QVERIFY(part->isVisible() && part->width() >= part->sizeHint().width());
            // The part's rectangle, mapped into window coordinates, must lie wholly within the
            // window.
            QVERIFY(QRect(QPoint(), window->size()).contains(QRect(part->mapTo(window, QPoint()), part->size())));
        }
        // Frame geometry, title bar included, so no part of the window is off the free area.
        QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(window->frameGeometry()));
        QVERIFY(!window->frameGeometry().intersects(panel.frameGeometry()));
        // Clicking the box must reach the callback passed to showMessage.
        box->click();
        QVERIFY(ticked);
        window->close();
        // Undoes the keepClearOf above so the fake window is no longer avoided.
        gui::widget::MessageWindow::keepClearOf(nullptr);
    }

    // Checks the panel's fixed properties right after construction, before any state change has
    // shown it.
    void isAPanelThatStaysOnTop()
    {
        Rig rig;
        StatusPanel& panel = *rig.panel;
        QCOMPARE(panel.objectName(), QStringLiteral("DialogStatusPanel"));
        QVERIFY(!panel.banner());
        // Deletes on close, yet aUserCloseOnlyHides and escapeNeitherClosesNorDeletes show the
        // object surviving a user close and Escape.
        QVERIFY(panel.testAttribute(Qt::WA_DeleteOnClose));
        QVERIFY(panel.windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(panel.contextMenuPolicy(), Qt::CustomContextMenu);
        // The 24-pixel height is the panel height that the 24-pixel strips in the placement rows
        // are measured against.
        QCOMPARE(panel.maximumHeight(), 24);
        QCOMPARE(panel.posturaButton()->toolTip(), QStringLiteral("Adjust workstation height"));
        QCOMPARE(panel.closeButton()->toolTip(), QStringLiteral("Close"));
        // None of these children take focus, so keys clicked at the panel are not taken by a
        // child; keySequence types at the panel itself.
        for (QWidget* child : {static_cast<QWidget*>(panel.posturaButton()), static_cast<QWidget*>(panel.closeButton()),
                               static_cast<QWidget*>(panel.timeBar())})
            QCOMPARE(child->focusPolicy(), Qt::NoFocus);
        panel.show();
        dialogtest::grab(&panel, QStringLiteral("status-panel"));
    }

    // Each row gives a path of states, the desk position, the enabled and standby flags, and the
    // text, bar state and button frame expected.
    void barText_data()
    {
        QTest::addColumn<QList<ushort>>("path");
        QTest::addColumn<ushort>("posture");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("standby");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("barEnabled");
        QTest::addColumn<bool>("alternate");

        // Most rows sit at the sitting height; rows about standing or a wrong height set their
        // own.
        const ushort sitting = DESK_POSITION_SITTING;
        using Path = QList<ushort>;
        // A disabled machine shows "Timer off" yet leaves the bar enabled; barText also checks
        // that the button goes disabled.
        QTest::newRow("machine disabled")
            << Path{STATE_SITTING} << sitting << false << false << "Timer off" << true << false;
        QTest::newRow("standby") << Path{STATE_SITTING} << sitting << true << true << "Standby" << true << false;
        QTest::newRow("sitting") << Path{STATE_SITTING} << sitting << true << false << "30:00 mins" << true << false;
        QTest::newRow("standing") << Path{STATE_STANDING} << ushort(DESK_POSITION_STANDING) << true << false
                                  << "10:00 mins" << true << false;
        QTest::newRow("wrong") << Path{STATE_WRONG} << sitting << true << false << "Wrong height" << true << false;
        QTest::newRow("warning while sitting")
            << Path{STATE_SITTING, STATE_WARNING} << sitting << true << false << "Time to stand" << true << false;
        QTest::newRow("warning while standing") << Path{STATE_STANDING, STATE_WARNING} << ushort(DESK_POSITION_STANDING)
                                                << true << false << "Time to sit" << true << false;
        // A warning at a wrong height shows no text at all, unlike the warnings at a sitting or
        // standing height.
        QTest::newRow("warning at a wrong height") << Path{STATE_SITTING, STATE_WARNING} << ushort(DESK_POSITION_WRONG)
                                                   << true << false << "" << true << false;
        QTest::newRow("taking") << Path{STATE_TAKING} << sitting << true << false << "Adjusting desk" << true << false;
        // With no desk, the bar itself goes disabled as well as showing "No desk".
        QTest::newRow("error") << Path{STATE_ERROR} << sitting << true << false << "No desk" << false << false;
        QTest::newRow("error standby") << Path{STATE_ERROR, STATE_ERROR_STANDBY} << sitting << true << false
                                       << "No desk" << false << false;
        // The only row with the alternate frames, reached because HeldWrongStandby keeps the
        // machine in this state.
        QTest::newRow("wrong standby") << Path{STATE_WRONG, STATE_WRONG_STANDBY} << sitting << true << false
                                       << "Wrong height" << true << true;
        // Remote desktop shares the standby wording but disables the bar.
        QTest::newRow("remote desktop") << Path{STATE_REMOTE_DESKTOP} << sitting << true << false << "Standby" << false
                                        << false;
        QTest::newRow("desk configuration")
            << Path{STATE_DESK_CONFIGURATION} << sitting << true << false << "Timer off" << false << false;
        // An empty path leaves the machine in STATE_START, as barText checks, and the panel shows
        // no text there.
        QTest::newRow("start") << Path{} << sitting << true << false << "" << true << false;
    }

    void barText()
    {
        QFETCH(QList<ushort>, path);
        QFETCH(ushort, posture);
        QFETCH(bool, enabled);
        QFETCH(bool, standby);
        QFETCH(QString, text);
        QFETCH(bool, barEnabled);
        QFETCH(bool, alternate);

        Rig rig;
        MachineInterface& machine = rig.machine();
        // Switched in order, so a warning is entered from sitting or standing, as it would be in
        // use.
        for (const ushort state : path)
            machine.doSwitchTo(state);
        // Confirms the path really ended where the row says, so a refused switch can't pass
        // unnoticed.
        QCOMPARE(machine.currentState(), path.isEmpty() ? ushort(STATE_START) : path.last());
        machine.setDeskPosition(posture);
        // 900 s into the 2700 s sitting limit leaves 30:00. 300 s into standing leaves the "10:00
        // mins" of the standing row.
        machine.setTimerValue(TIMER_SITTING, 900);
        machine.setTimerValue(TIMER_STANDING, 300);
        machine.setStandby(standby);
        machine.setEnabled(enabled);
        // Refreshed explicitly, because the setters above need not reach the panel on their own.
        rig.panel->updateState();

        QCOMPARE(rig.bar()->text(), text);
        QCOMPARE(rig.bar()->isEnabled(), barEnabled);
        QCOMPARE(showsAlternate(rig.panel->posturaButton()), alternate);
        // Checked only when disabled; when enabled, the button's state depends on the desk, which
        // sitStandButtonFollowsTakeAndTheDesk covers.
        if (!enabled)
            QVERIFY(!rig.panel->posturaButton()->isEnabled());
    }

    // While the adjustment is open the bar names what happens: a desk that moves, or the question
    // to the user of a manual desk, which nothing moves.
    void takingNamesWhatItWaitsFor_data()
    {
        // The driver type travels as an int and is cast back to desk::DriverType for the Rig.
        QTest::addColumn<int>("driver");
        QTest::addColumn<QString>("text");
        QTest::newRow("electric desk") << int(desk::DriverType::Linak) << "Adjusting desk";
        QTest::newRow("tilt sensor") << int(desk::DriverType::PhidgetsSpatial) << "Adjusting desk";
        // Only the manual driver changes the wording: nothing moves, so the bar asks the user
        // instead.
        QTest::newRow("manual desk") << int(desk::DriverType::Manual) << "Sitting or standing?";
    }
    void takingNamesWhatItWaitsFor()
    {
        QFETCH(int, driver);
        QFETCH(QString, text);
        Rig rig(true, desk::DriverType(driver));
        // Taking is entered from sitting, as the barText path for it starts.
        rig.machine().doSwitchTo(STATE_SITTING);
        rig.machine().doSwitchTo(STATE_TAKING);
        rig.panel->updateState();
        QCOMPARE(rig.bar()->text(), text);
    }

    // Each text of the bar shows whole, clear of the bar's frame at both ends, in each language.
    void textsFitTheBar_data()
    {
        // Built as the cross product of every layout language and the nine states below.
        QTest::addColumn<int>("language");
        QTest::addColumn<QList<ushort>>("path");
        QTest::addColumn<ushort>("posture");
        QTest::addColumn<bool>("standby");
        QTest::addColumn<int>("driver");
        const ushort sitting = DESK_POSITION_SITTING;
        const ushort standing = DESK_POSITION_STANDING;
        using Path = QList<ushort>;
        // A local table of states. The driver defaults to the Rig's default type, so only the
        // manual-desk row names one.
        const struct
        {
            const char* name;
            Path path;
            ushort posture;
            bool standby;
            desk::DriverType driver = desk::DriverType::Linak;
        } states[] = {{"desk moves", {STATE_TAKING}, sitting, false},
                      {"manual desk asks", {STATE_TAKING}, sitting, false, desk::DriverType::Manual},
                      {"time to stand", {STATE_SITTING, STATE_WARNING}, sitting, false},
                      {"time to sit", {STATE_STANDING, STATE_WARNING}, standing, false},
                      {"wrong height", {STATE_WRONG}, sitting, false},
                      {"no desk", {STATE_ERROR}, sitting, false},
                      {"standby", {STATE_SITTING}, sitting, true},
                      {"timer off", {STATE_DESK_CONFIGURATION}, sitting, false},
                      {"hours left", {STATE_SITTING}, sitting, false}};
        // Tags read "language, state"; textsFitTheBar takes the part after ", " back out for the
        // image name.
        for (const auto& [language, name] : support::kLayoutLanguages) {
            for (const auto& state : states)
                QTest::addRow("%s, %s", name, state.name)
                    << int(language) << state.path << state.posture << state.standby << int(state.driver);
        }
    }

    void textsFitTheBar()
    {
        QFETCH(int, language);
        QFETCH(QList<ushort>, path);
        QFETCH(ushort, posture);
        QFETCH(bool, standby);
        QFETCH(int, driver);
        const support::Language translation(dialogtest::installation(), QLocale::Language(language));
        QVERIFY(translation.loaded());
        Rig rig(true, desk::DriverType(driver));
        MachineInterface& machine = rig.machine();
        for (const ushort state : path)
            machine.doSwitchTo(state);
        machine.setDeskPosition(posture);
        // Longer than an hour: the widest duration there is.
        machine.setTimerLimit(TIMER_SITTING, 86399);
        machine.setStandby(standby);
        rig.panel->show();
        rig.panel->updateState();
        gui::widget::ProgressBar* bar = rig.bar();
        // Every row must have some text, or the width checks below would have nothing to measure.
        QVERIFY(!bar->text().isEmpty());
        // The language's name and the state's tag, spaces turned to hyphens. A tag of "German,
        // time to stand" would give status-panel-German-time-to-stand.
        const QString name = QStringLiteral("status-panel-%1-%2")
                                 .arg(QLocale::languageToString(QLocale::Language(language)),
                                      QString::fromLatin1(QTest::currentDataTag()).section(QLatin1String(", "), 1))
                                 .replace(QLatin1Char(' '), QLatin1Char('-'));
        const QImage image = dialogtest::grab(bar, name);
        // Where the text is drawn on a bar: what it adds to the bar without it, whatever its colour.
        const QString text = bar->text();
        // Grabs the same bar without its text and restores the text. drawnColumns then reports the
        // first and last columns where the two images differ, so the text's colour plays no part.
        const auto drawn = [&text](gui::widget::ProgressBar* shown, const QImage& withText) {
            shown->setText(QString());
            const QImage plain = shown->grab().toImage();
            shown->setText(text);
            return dialogtest::drawnColumns(withText, plain);
        };
        const auto [left, right] = drawn(bar, image);
        // The whole text: as wide as on a bar with room to spare.
        gui::widget::ProgressBar wide;
        wide.setFont(bar->font());
        wide.setEnabled(bar->isEnabled());
        wide.resize(1000, bar->height());
        wide.setText(text);
        // The grab passed in is taken with the text; the lambda supplies the plain grab.
        const auto [wideLeft, wideRight] = drawn(&wide, wide.grab().toImage());
        const QString where = QStringLiteral("\"%1\", %2 px wide, drawn from x %3 to %4 in a bar %5 wide")
                                  .arg(text)
                                  .arg(wideRight - wideLeft + 1)
                                  .arg(left)
                                  .arg(right)
                                  .arg(image.width());
        // (Centred at another fraction of a pixel, its edges may blend into one pixel more or less.)
        QVERIFY2(wideRight > wideLeft && right - left >= wideRight - wideLeft - 1, qPrintable(where));
        // Clear of the frame's line by a few pixels at both ends.
        const int clear = 3;
        // The frame line occupies column 0 and column width − 1. With clear 3, a 200-pixel bar
        // needs text between columns 4 and 195.
        QVERIFY2(left >= 1 + clear && right <= image.width() - 2 - clear, qPrintable(where));
    }

    void sitStandButtonFollowsTakeAndTheDesk()
    {
        Rig rig;
        rig.machine().doSwitchTo(STATE_SITTING);
        rig.panel->updateState();
        // The button's state follows canTake exactly, and in sitting with a connected desk that is
        // true.
        QCOMPARE(rig.panel->posturaButton()->isEnabled(), rig.machine().canTake());
        QVERIFY(rig.panel->posturaButton()->isEnabled());
        // A disconnected desk disables the button after the next refresh.
        rig.driver->setConnected(false);
        rig.panel->updateState();
        QVERIFY(!rig.panel->posturaButton()->isEnabled());
        rig.driver->setConnected(true);
        rig.panel->updateState();
        QTest::mouseClick(rig.panel->posturaButton(), Qt::LeftButton);
        // The click must trigger the take action, and nothing else. It is polled because the
        // action may reach the list only after events are processed.
        QTRY_COMPARE(rig.actions.triggered, QList<ushort>{gui::ActionTake});
    }

    // A third of 45 minutes counted fills a third of the bar; the idle timer is the second pair.
    void progressPair()
    {
        // Reads both value pairs of the bar: the sitting timer as the primary, and the sitting
        // idle timer as the secondary.
        Rig rig;
        MachineInterface& machine = rig.machine();
        machine.doSwitchTo(STATE_SITTING);
        machine.setTimerValue(TIMER_SITTING, 900);
        machine.setTimerValue(TIMER_SITTING_IDLE, 30);
        rig.panel->updateState();
        gui::widget::ProgressBar* bar = rig.bar();
        QCOMPARE(bar->primaryMaximum(), quint32(2700));
        QCOMPARE(bar->primaryValue(), 900);
        QCOMPARE(bar->secondaryMaximum(), machine.timerLimit(TIMER_SITTING_IDLE));
        QCOMPARE(bar->secondaryValue(), 30);
        // The text shows the time left, 2700 − 900 = 1800 s, in the bar's own duration format.
        QCOMPARE(bar->text(), gui::widget::ProgressBar::durationText(1800));

        // The idle value is cleared before the grab, so the pixels checked show only the primary
        // fill.
        machine.setTimerValue(TIMER_SITTING_IDLE, 0);
        rig.panel->updateState();
        rig.panel->show();
        const QImage image = dialogtest::grab(bar, QStringLiteral("status-panel-third"));
        // One third of the inner width. For a 121-pixel bar that is 40, so column 37 must be
        // filled and column 43 white, near the bottom at height − 4.
        const int third = (bar->width() - 1) / 3;
        const int y = bar->height() - 4;
        QVERIFY(QColor(image.pixel(third - 3, y)) != QColor(Qt::white));
        QCOMPARE(QColor(image.pixel(third + 3, y)), QColor(Qt::white));
    }

    void followsThePulses()
    {
        Rig rig;
        rig.machine().doSwitchTo(STATE_SITTING);
        rig.machine().setTimerValue(TIMER_SITTING, 900);
        // An activity before each pulse keeps the sitting time counting, so sixty pulses move the
        // timer past its starting 900.
        for (int i = 0; i < 60; ++i) {
            rig.machine().onActivity();
            rig.machine().onPulse();
        }
        QVERIFY(rig.machine().timerValue(TIMER_SITTING) > 900);
        // No updateState here, so the bar must have taken the timer's new value from the pulses by
        // itself.
        QCOMPARE(rig.bar()->primaryValue(), int(rig.machine().timerValue(TIMER_SITTING)));
    }

    // A pulse that changes nothing the panel shows paints nothing: a panel on all day would else
    // be drawn every second in a state whose text stands still.
    void aPulseThatChangesNothingPaintsNothing()
    {
        Rig rig;
        MachineInterface& machine = rig.machine();
        // Wrong height shows a fixed text, so repeated refreshes there have nothing new to draw.
        machine.doSwitchTo(STATE_WRONG);
        rig.panel->updateState();
        rig.panel->show();
        // Waits for the first paints, then flushes pending events, so those paints are done before
        // counting starts.
        QVERIFY(QTest::qWaitForWindowExposed(rig.panel.data()));
        QCoreApplication::processEvents();
        PaintCounter paints;
        const QList<QWidget*> widgets = rig.panel->findChildren<QWidget*>();
        // The filter goes on every child widget of the panel; the count sums all of them.
        for (QWidget* widget : widgets)
            widget->installEventFilter(&paints);
        // Five refreshes stand for five pulses, each followed by event processing, so any paint
        // they cause would be counted.
        for (int pulse = 0; pulse < 5; ++pulse) {
            rig.panel->updateState();
            QCoreApplication::processEvents();
        }
        QCOMPARE(paints.count, 0);

        // The counter must also see a real change. A switch to sitting with a running timer has to
        // paint, possibly after a delay, hence the polled check.
        machine.doSwitchTo(STATE_SITTING);
        machine.setTimerValue(TIMER_SITTING, 900);
        rig.panel->updateState();
        QTRY_VERIFY(paints.count > 0);
    }

    void closeAndReopenWithTheSetting()
    {
        Rig rig;
        StatusPanel& panel = *rig.panel;
        rig.machine().doSwitchTo(STATE_SITTING);
        // The switch alone shows the panel, because the Rig stored the display setting as true.
        QVERIFY(panel.isVisible());
        // Hidden first, so the check after the close shows that closing the panel makes the action
        // visible again.
        rig.displayAction()->setVisible(false);

        // The close button hides the panel and stores the display setting as false.
        QTest::mouseClick(panel.closeButton(), Qt::LeftButton);
        QVERIFY(!panel.isVisible());
        QVERIFY(rig.displayAction()->isVisible());
        QVERIFY(!dialogtest::storedSettings().DisplayStatusPanel);
        // With the setting off, a state change no longer brings the panel back.
        rig.machine().doSwitchTo(STATE_STANDING);
        QVERIFY(!panel.isVisible());

        // The tray action stores the setting again; the next state change shows the panel.
        data::Settings settings = dialogtest::storedSettings();
        settings.setDisplayStatusPanel(true);
        dialogtest::storeSettings(settings);
        // Once the setting is true again, the next switch shows the same panel object.
        rig.machine().doSwitchTo(STATE_SITTING);
        QVERIFY(panel.isVisible());
    }

    void aUserCloseOnlyHides()
    {
        Rig rig;
        rig.machine().doSwitchTo(STATE_SITTING);
        QVERIFY(rig.panel->isVisible());
        rig.displayAction()->setVisible(false);
        // Unlike the close button, a user's close reports back false, and the panel object
        // survives.
        QVERIFY(!support::closeByUser(rig.panel));
        QVERIFY(rig.panel);
        QVERIFY(!rig.panel->isVisible());
        QVERIFY(rig.displayAction()->isVisible());
        // The setting stays true, which is why the switch below shows the panel again.
        QVERIFY(dialogtest::storedSettings().DisplayStatusPanel);
        rig.machine().doSwitchTo(STATE_STANDING);
        QVERIFY(rig.panel->isVisible());
    }

    void escapeNeitherClosesNorDeletes()
    {
        Rig rig;
        rig.machine().doSwitchTo(STATE_SITTING);
        QTest::keyClick(rig.panel, Qt::Key_Escape);
        // Flushes any pending deferred deletion, so a panel that had queued its own deletion would
        // show up as a null pointer here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(rig.panel);
        QVERIFY(rig.panel->isVisible());
    }

    // Both are states where the desk can't be used from this session or has failed and rested.
    void hidesInRemoteDesktopAndErrorStandby_data()
    {
        QTest::addColumn<QList<ushort>>("path");
        QTest::newRow("remote desktop") << QList<ushort>{STATE_REMOTE_DESKTOP};
        QTest::newRow("error standby") << QList<ushort>{STATE_ERROR, STATE_ERROR_STANDBY};
    }

    void hidesInRemoteDesktopAndErrorStandby()
    {
        QFETCH(QList<ushort>, path);
        Rig rig;
        rig.machine().doSwitchTo(STATE_SITTING);
        QVERIFY(rig.panel->isVisible());
        // The display action is enabled in sitting; in these states it is disabled, as well as the
        // panel being hidden.
        QVERIFY(rig.displayAction()->isEnabled());
        // The error standby is entered through the error state, as the machine goes there.
        for (const ushort state : path)
            rig.machine().doSwitchTo(state);
        QVERIFY(!rig.panel->isVisible());
        QVERIFY(!rig.displayAction()->isEnabled());
    }

    void doubleClickOpensHistoryAndRightClickTheMenu()
    {
        Rig rig;
        rig.machine().doSwitchTo(STATE_SITTING);
        QTest::mouseDClick(rig.panel->timeBar(), Qt::LeftButton);
        // The host records the calls it receives; a double-click on the bar must have made exactly
        // one, to open the history.
        QCOMPARE(rig.host.calls, QStringList{QStringLiteral("showDialogMainHistory")});
        // A mouse context-menu event sent straight to the panel, since its policy is
        // CustomContextMenu.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5));
        QCoreApplication::sendEvent(rig.panel, &event);
        // Polled, because the menu may be shown only after the request is handled. It is hidden
        // again so no later test sees it open.
        QTRY_VERIFY(rig.actions.menu.isVisible());
        rig.actions.menu.hide();
    }

    // With no stored position the panel opens in the corner of the free screen area nearest the tray
    // icon (when the icon's place is unknown, by a panel's strip at the top, else at the bottom
    // right), beside the icon where that corner is the icon's own place, clear of the place where
    // the reminder rests, and from then on where it was left.
    void firstPositionIsBesideTheTrayIcon_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("icon");
        QTest::addColumn<int>("corner");
        // Where the panel's top edge is in a top corner, its bottom edge in a bottom one.
        QTest::addColumn<int>("edge");
        // The edge values follow from these rectangles. With no strip and an icon at rows 1 to 22,
        // the panel's top is at 23, just below the icon. With a bottom strip, the panel's bottom
        // is at 575, the free area's last row.
        const QRect whole(0, 0, 800, 600);
        const QRect belowTopStrip(0, 24, 800, 576);
        const QRect aboveBottomStrip(0, 0, 800, 576);
        const QRect topRight(770, 1, 22, 22);
        const QRect topLeft(4, 1, 22, 22);
        const QRect bottomRight(770, 578, 22, 22);
        const QRect bottomLeft(4, 578, 22, 22);
        // With nothing known about the icon and no strip, the panel takes the bottom right corner,
        // bottom edge at 599.
        QTest::newRow("icon unknown") << whole << whole << QRect() << int(Qt::BottomRightCorner) << 599;
        // The strip at the top is the only hint about where the icon is, so the panel goes to the
        // top right.
        QTest::newRow("icon unknown, strip at the top")
            << whole << belowTopStrip << QRect() << int(Qt::TopRightCorner) << 24;
        QTest::newRow("top right, strip") << whole << belowTopStrip << topRight << int(Qt::TopRightCorner) << 24;
        QTest::newRow("top right, no strip") << whole << whole << topRight << int(Qt::TopRightCorner) << 23;
        QTest::newRow("top left, strip") << whole << belowTopStrip << topLeft << int(Qt::TopLeftCorner) << 24;
        QTest::newRow("top left, no strip") << whole << whole << topLeft << int(Qt::TopLeftCorner) << 23;
        QTest::newRow("bottom right, strip")
            << whole << aboveBottomStrip << bottomRight << int(Qt::BottomRightCorner) << 575;
        QTest::newRow("bottom right, no strip") << whole << whole << bottomRight << int(Qt::BottomRightCorner) << 577;
        QTest::newRow("bottom left, strip")
            << whole << aboveBottomStrip << bottomLeft << int(Qt::BottomLeftCorner) << 575;
        QTest::newRow("bottom left, no strip") << whole << whole << bottomLeft << int(Qt::BottomLeftCorner) << 577;
        const QRect large(0, 0, 1280, 1024);
        QTest::newRow("1280x1024, top right, no strip")
            << large << large << QRect(1257, 1, 22, 22) << int(Qt::TopRightCorner) << 23;
        // The same rules on a larger screen: a strip above row 1000 puts the panel's bottom at
        // 999.
        QTest::newRow("1280x1024, bottom right, strip")
            << large << QRect(0, 0, 1280, 1000) << QRect(1257, 1001, 22, 22) << int(Qt::BottomRightCorner) << 999;
    }
    void firstPositionIsBesideTheTrayIcon()
    {
        QFETCH(QRect, screen);
        QFETCH(QRect, available);
        QFETCH(QRect, icon);
        QFETCH(int, corner);
        QFETCH(int, edge);
        // Fakes the screen and its free area for the rest of this test.
        const support::ScreenArea area(screen, available);
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), available);
        // Where the reminder comes to rest.
        QRect reminder;
        {
            PanelHost host;
            host.machine().setDeskPosition(DESK_POSITION_SITTING);
            gui::dialog::Warning warning;
            warning.show();
            // Where the reminder rests on this screen; the panel may not overlap it, and that is
            // checked later.
            reminder = warning.frameGeometry();
            warning.hide();
        }
        QVERIFY(available.contains(reminder));

        // Empty stored geometry makes the panel take its first place instead of a stored one.
        data::SettingsDataStore_::instance().setGeometry(QStringLiteral("DialogStatusPanel"), QByteArray());
        // The icon laid out in its notification area, a strip along its edge of the screen.
        const QRect trayPanel = icon.isEmpty() ? QRect() : icon.adjusted(-60, -1, 1, 1).intersected(screen);
        {
            Rig rig;
            // Set before the switch, because the switch shows the panel and places it.
            rig.host.trayIcon = icon;
            rig.host.trayPanel = trayPanel;
            rig.machine().doSwitchTo(STATE_SITTING);
            QTRY_VERIFY(rig.panel->isVisible());
            const QRect panel = rig.panel->frameGeometry();
            const auto text = [](const QRect& r) {
                return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
            };
            const QString where =
                QStringLiteral("panel at %1, icon at %2, reminder at %3").arg(text(panel), text(icon), text(reminder));
            QVERIFY2(available.contains(panel), qPrintable(where));
            QVERIFY2(!panel.intersects(icon), qPrintable(where));
            QVERIFY2(!panel.intersects(reminder), qPrintable(where));
            const bool top = corner == Qt::TopLeftCorner || corner == Qt::TopRightCorner;
            const bool left = corner == Qt::TopLeftCorner || corner == Qt::BottomLeftCorner;
            QVERIFY2((top ? panel.top() : panel.bottom()) == edge, qPrintable(where));
            // On its side of the screen, at most the reminder's width away from the corner.
            if (left)
                QVERIFY2(panel.left() - available.left() <= reminder.width(), qPrintable(where));
            else
                QVERIFY2(available.right() - panel.right() <= reminder.width(), qPrintable(where));
            // Moved by hand to a known spot; the second Rig must open there.
            rig.panel->move(available.topLeft() + QPoint(100, 80));
            rig.panel->hide();
        }
        // A second panel finds the position left by the first, wherever the icon is.
        Rig again;
        again.host.trayIcon = icon;
        again.host.trayPanel = trayPanel;
        again.machine().doSwitchTo(STATE_STANDING);
        QTRY_VERIFY(again.panel->isVisible());
        QCOMPARE(again.panel->pos(), available.topLeft() + QPoint(100, 80));
    }

    // The panel that holds the tray moves from the bottom edge of the screen to the top: the status
    // panel, still in its corner by the icon, goes with it.
    void followsTheTrayToAnotherEdge()
    {
        const QRect screen(0, 0, 800, 600);
        // Optional, so the fake screen can be destroyed and built anew mid-test; reset runs before
        // emplace, so the two never overlap.
        std::optional<support::ScreenArea> area;
        area.emplace(screen, QRect(0, 0, 800, 575));
        data::SettingsDataStore_::instance().setGeometry(QStringLiteral("DialogStatusPanel"), QByteArray());
        Rig rig;
        rig.host.trayIcon = QRect(777, 577, 22, 22);
        rig.host.trayPanel = QRect(0, 576, 800, 24);
        rig.machine().doSwitchTo(STATE_SITTING);
        QTRY_VERIFY(rig.panel->isVisible());
        // The free area ends at row 574, just above the bottom tray strip, and the panel's bottom
        // sits there.
        QTRY_COMPARE(rig.panel->frameGeometry().bottom(), 574);

        // The tray moves to the top strip, and the free area then starts at row 25.
        rig.host.trayIcon = QRect(777, 1, 22, 22);
        rig.host.trayPanel = QRect(0, 0, 800, 24);
        area.reset();
        area.emplace(screen, QRect(0, 25, 800, 575));
        // Nothing here calls the panel, so it must notice the move itself; polled until its top
        // reaches 25.
        QTRY_COMPARE(rig.panel->frameGeometry().top(), 25);
        QVERIFY(QRect(0, 25, 800, 575).contains(rig.panel->frameGeometry()));
    }

    // A notification area may embed a new icon before it lays it out: first where the program's
    // window was, then at the corner of its panel, partly outside it, and only then in its place.
    // The panel opens at once, and goes beside the icon when the icon is in its place.
    void firstPlaceWaitsForTheIconToSettle_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("trayPanel");
        QTest::addColumn<QList<QRect>>("icons");
        // Where the panel's bottom edge ends.
        QTest::addColumn<int>("edge");
        // Icons in the order they are reported: first at the window's old place, then near the
        // panel's corner, and only then settled. The panel's bottom ends at 1053, the free area's
        // last row.
        QTest::newRow("1920x1080, strip at the bottom")
            << QRect(0, 0, 1920, 1080) << QRect(0, 0, 1920, 1054) << QRect(1820, 1054, 100, 26)
            << QList<QRect>{QRect(0, 0, 22, 22), QRect(1819, 1053, 22, 22), QRect(1897, 1055, 22, 24)} << 1053;
        QTest::newRow("800x600, strip at the bottom, embedded at the corner first")
            << QRect(0, 0, 800, 600) << QRect(0, 0, 800, 574) << QRect(700, 574, 100, 26)
            << QList<QRect>{QRect(699, 573, 22, 22), QRect(777, 575, 22, 24)} << 573;
        // Without a strip, the panel must still end above the settled icon's top row, at 574.
        QTest::newRow("800x600, area without a strip")
            << QRect(0, 0, 800, 600) << QRect(0, 0, 800, 600) << QRect(700, 574, 100, 26)
            << QList<QRect>{QRect(0, 0, 22, 22), QRect(699, 573, 22, 22), QRect(777, 575, 22, 24)} << 574;
    }

    void firstPlaceWaitsForTheIconToSettle()
    {
        QFETCH(QRect, screen);
        QFETCH(QRect, available);
        QFETCH(QRect, trayPanel);
        QFETCH(QList<QRect>, icons);
        QFETCH(int, edge);
        const support::ScreenArea area(screen, available);
        data::SettingsDataStore_::instance().setGeometry(QStringLiteral("DialogStatusPanel"), QByteArray());
        Rig rig;
        rig.host.trayPanel = trayPanel;
        // The first, unsettled position is known before the switch that shows the panel.
        rig.host.trayIcon = icons.first();
        rig.machine().doSwitchTo(STATE_SITTING);
        QTRY_VERIFY(rig.panel->isVisible());
        // Built each time it is called, so messages show the panel and icon at the moment of the
        // check.
        const auto where = [&] {
            const auto text = [](const QRect& r) {
                return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
            };
            return QStringLiteral("panel at %1, icon at %2")
                .arg(text(rig.panel->frameGeometry()), text(rig.host.trayIcon));
        };
        // Wherever the icon is meanwhile, the panel is on the screen and off the notification area.
        for (const QRect& icon : icons) {
            rig.host.trayIcon = icon;
            // Each position is held for 300 ms, giving the panel time to react before the checks.
            QTest::qWait(300);
            QVERIFY2(available.contains(rig.panel->frameGeometry()), qPrintable(where()));
            QVERIFY2(!rig.panel->frameGeometry().intersects(trayPanel), qPrintable(where()));
        }
        const QRect icon = icons.last();
        // Up to 20 s, because the panel moves beside the icon only once the icon has stopped
        // changing.
        QTRY_VERIFY2_WITH_TIMEOUT(rig.panel->frameGeometry().bottom() == edge, qPrintable(where()), 20000);
        const QRect panel = rig.panel->frameGeometry();
        QVERIFY2(available.contains(panel), qPrintable(where()));
        QVERIFY2(!panel.intersects(icon), qPrintable(where()));
        // The panel ends within 250 px of the screen's right edge, the side where the icon
        // settled.
        QVERIFY2(screen.right() - panel.right() <= 250, qPrintable(where()));
        rig.panel->hide();
    }

    // Where the icon gives no place of its own (a notification area reached over D-Bus), the panel
    // opens by the notification area's panel: at the top of the screen when that is at the top.
    void firstPlaceByTheNotificationArea_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("trayPanel");
        QTest::addColumn<int>("corner");
        // Where the panel's top edge is in a top corner, its bottom edge in a bottom one.
        QTest::addColumn<int>("edge");
        const QRect whole(0, 0, 800, 600);
        QTest::newRow("top right, strip")
            << QRect(0, 24, 800, 576) << QRect(700, 0, 100, 24) << int(Qt::TopRightCorner) << 24;
        QTest::newRow("top left, strip") << QRect(0, 24, 800, 576) << QRect(0, 0, 100, 24) << int(Qt::TopLeftCorner)
                                         << 24;
        // A tray strip across the whole top with no strip kept free: the panel's top goes just
        // below it, at 26.
        QTest::newRow("across the top, no strip") << whole << QRect(0, 0, 800, 26) << int(Qt::TopRightCorner) << 26;
        QTest::newRow("bottom right, strip")
            << QRect(0, 0, 800, 576) << QRect(700, 576, 100, 24) << int(Qt::BottomRightCorner) << 575;
        QTest::newRow("bottom left, strip")
            << QRect(0, 0, 800, 576) << QRect(0, 576, 100, 24) << int(Qt::BottomLeftCorner) << 575;
        // A strip across the bottom from row 574: the panel's bottom goes to 573.
        QTest::newRow("across the bottom, no strip")
            << whole << QRect(0, 574, 800, 26) << int(Qt::BottomRightCorner) << 573;
        // A notification area over D-Bus whose panel cannot be found (it takes no embedded icons):
        // the strip a panel keeps for itself tells where it is.
        QTest::newRow("no panel found, strip at the top")
            << QRect(0, 24, 800, 576) << QRect() << int(Qt::TopRightCorner) << 24;
        QTest::newRow("no panel found, strip at the bottom")
            << QRect(0, 0, 800, 576) << QRect() << int(Qt::BottomRightCorner) << 575;
        // With no tray panel and no strip there is no hint at all, and the panel takes the bottom
        // right corner.
        QTest::newRow("no panel found, no strip") << whole << QRect() << int(Qt::BottomRightCorner) << 599;
    }
    void firstPlaceByTheNotificationArea()
    {
        QFETCH(QRect, available);
        QFETCH(QRect, trayPanel);
        QFETCH(int, corner);
        QFETCH(int, edge);
        const QRect screen(0, 0, 800, 600);
        const support::ScreenArea area(screen, available);
        data::SettingsDataStore_::instance().setGeometry(QStringLiteral("DialogStatusPanel"), QByteArray());
        Rig rig;
        // No icon rectangle, so only the tray panel, or failing that the free area, can decide
        // where the panel goes.
        rig.host.trayIcon = QRect();
        rig.host.trayPanel = trayPanel;
        rig.machine().doSwitchTo(STATE_SITTING);
        QTRY_VERIFY(rig.panel->isVisible());
        const QRect panel = rig.panel->frameGeometry();
        const QString where =
            QStringLiteral("panel at %1,%2 %3x%4").arg(panel.x()).arg(panel.y()).arg(panel.width()).arg(panel.height());
        QVERIFY2(available.contains(panel), qPrintable(where));
        QVERIFY2(!panel.intersects(trayPanel), qPrintable(where));
        const bool top = corner == Qt::TopLeftCorner || corner == Qt::TopRightCorner;
        const bool left = corner == Qt::TopLeftCorner || corner == Qt::BottomLeftCorner;
        QVERIFY2((top ? panel.top() : panel.bottom()) == edge, qPrintable(where));
        // On the notification area's side, at most a reminder's width from the corner.
        if (left)
            QVERIFY2(panel.left() - available.left() <= 250, qPrintable(where));
        else
            QVERIFY2(available.right() - panel.right() <= 250, qPrintable(where));
        rig.panel->hide();
    }

    // A panel wider than the one whose place was stored (another language's texts, a larger
    // font) is pulled back into the free area of its screen, its close button in reach.
    void widerPanelStaysInTheFreeArea_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("available");
        // How far the stored place's right edge is left of the free area's.
        QTest::addColumn<int>("gap");
        // Three placements per layout language: flush right on a large screen, 10 px in on a small
        // one, and below a top strip.
        for (const auto& [language, name] : support::kLayoutLanguages) {
            QTest::addRow("%s, 1920x1080, at the right edge", name)
                << int(language) << QRect(0, 0, 1920, 1080) << QRect(0, 0, 1920, 1054) << 0;
            QTest::addRow("%s, 800x600, 10 px from the right edge", name)
                << int(language) << QRect(0, 0, 800, 600) << QRect(0, 0, 800, 576) << 10;
            QTest::addRow("%s, 800x600, strip at the top", name)
                << int(language) << QRect(0, 0, 800, 600) << QRect(0, 24, 800, 576) << 0;
        }
    }
    void widerPanelStaysInTheFreeArea()
    {
        QFETCH(int, language);
        QFETCH(QRect, screen);
        QFETCH(QRect, available);
        QFETCH(int, gap);
        const support::ScreenArea area(screen, available);
        const support::Language translation(dialogtest::installation(), QLocale::Language(language));
        QVERIFY(translation.loaded());
        // Stored by a panel narrower than this one, its right edge at the free area's right edge
        // (less the gap), its bottom edge at the free area's bottom.
        constexpr int kNarrower = 150;
        // Example: an 800×576 free area with gap 10 puts the 150-pixel stored panel from x 640 to
        // 789, at y 100.
        const QRect stored(available.right() - gap - kNarrower + 1, available.top() + 100, kNarrower, 24);
        {
            // A plain widget given this geometry writes the blob that the panel later restores. It
            // is destroyed right after storing.
            QWidget before;
            before.setGeometry(stored);
            data::SettingsDataStore_::instance().setGeometry(QStringLiteral("DialogStatusPanel"),
                                                             before.saveGeometry());
        }
        Rig rig;
        rig.machine().doSwitchTo(STATE_SITTING);
        QTRY_VERIFY(rig.panel->isVisible());
        const QRect panel = rig.panel->frameGeometry();
        // Wider than the stored panel plus the gap, so kept at the stored left edge it would cross
        // the free area's right edge.
        QVERIFY2(panel.width() > kNarrower + gap, qPrintable(QString::number(panel.width())));
        QVERIFY2(available.contains(panel), qPrintable(QStringLiteral("panel at %1,%2 %3x%4 in a free area to %5")
                                                           .arg(panel.x())
                                                           .arg(panel.y())
                                                           .arg(panel.width())
                                                           .arg(panel.height())
                                                           .arg(available.right())));
        // Moved only as far as it must be.
        QCOMPARE(panel.right(), available.right());
        QCOMPARE(panel.top(), stored.top());
        rig.panel->hide();
    }

    // A place kept from a screen that is gone, or from a panel left half over an edge, is not
    // taken: the panel opens at its first place instead. A place mostly on the screens is taken.
    void storedPlaceMostlyOffTheScreens_data()
    {
        QTest::addColumn<QRect>("second");
        QTest::addColumn<QRect>("stored");
        QTest::addColumn<bool>("restored");
        const QRect none;
        // A second 800×600 screen to the right of the first, for the rows that use two.
        const QRect right(800, 0, 800, 600);
        // 120 of the panel's 160 columns lie past the right edge, too many to keep the place.
        QTest::newRow("off the right") << none << QRect(760, 300, 160, 26) << false;
        QTest::newRow("off the bottom") << none << QRect(300, 590, 160, 26) << false;
        QTest::newRow("off the left") << none << QRect(-150, 300, 160, 26) << false;
        QTest::newRow("wholly off") << none << QRect(1200, 900, 160, 26) << false;
        QTest::newRow("off every screen of two") << right << QRect(600, 620, 160, 26) << false;
        QTest::newRow("off the right of the second") << right << QRect(1580, 300, 160, 26) << false;
        // 60 of 160 columns past the edge, with 100 still on: mostly on, so the place is kept.
        QTest::newRow("partly off but mostly on") << none << QRect(700, 300, 160, 26) << true;
        QTest::newRow("on the second screen") << right << QRect(1000, 300, 160, 26) << true;
        // Spans both screens with no part outside their union, so the place is kept whole.
        QTest::newRow("across two screens") << right << QRect(720, 300, 160, 26) << true;
        QTest::newRow("inside") << none << QRect(100, 80, 160, 26) << true;
    }

    void storedPlaceMostlyOffTheScreens()
    {
        QFETCH(QRect, second);
        QFETCH(QRect, stored);
        QFETCH(bool, restored);
        const QRect screen(0, 0, 800, 600);
        const support::ScreenArea area(screen, screen);
        // Added only for rows with a second screen; the row count checked below confirms it.
        std::unique_ptr<support::SecondScreen> other;
        if (!second.isEmpty())
            other = std::make_unique<support::SecondScreen>(second);
        QCOMPARE(QGuiApplication::screens().size(), second.isEmpty() ? 1 : 2);
        {
            QWidget before;
            before.setGeometry(stored);
            data::SettingsDataStore_::instance().setGeometry(QStringLiteral("DialogStatusPanel"),
                                                             before.saveGeometry());
        }
        Rig rig;
        rig.machine().doSwitchTo(STATE_SITTING);
        QTRY_VERIFY(rig.panel->isVisible());
        const QRect panel = rig.panel->frameGeometry();
        if (restored) {
            // Where it reaches past the free area, pulled back in as far as it must be.
            QCOMPARE(panel.top(), stored.top());
            // Pulled left only if it reaches past the screens. With the union ending at 799 and a
            // 180-pixel panel, the limit is 620, so a stored left of 700 becomes 620.
            QCOMPARE(panel.left(), qMin(stored.left(), screen.united(second).right() + 1 - panel.width()));
        } else {
            QVERIFY2(screen.contains(panel),
                     qPrintable(QStringLiteral("panel at %1,%2").arg(panel.x()).arg(panel.y())));
            // Refused places fall back to the first place. Here the icon is unknown and there is
            // no strip, so that is the bottom right, bottom edge at 599.
            QCOMPARE(panel.bottom(), screen.bottom());
        }
        rig.panel->hide();
    }

    void dragMovesThePanel()
    {
        Rig rig;
        rig.machine().doSwitchTo(STATE_SITTING);
        const QPoint start = rig.panel->pos();
        // Pressed at 40,5 inside the panel.
        QTest::mousePress(rig.panel, Qt::LeftButton, Qt::NoModifier, QPoint(40, 5));
        // Built by hand, with the left button held in buttons(), so the panel sees a drag to a
        // global point 30 right and 20 down.
        QMouseEvent move(QEvent::MouseMove, QPointF(40, 5),
                         QPointF(rig.panel->mapToGlobal(QPoint(40, 5)) + QPoint(30, 20)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(rig.panel, &move);
        QTest::mouseRelease(rig.panel, Qt::LeftButton, Qt::NoModifier, QPoint(40, 5));
        // The panel moves by exactly the pointer's offset.
        QCOMPARE(rig.panel->pos(), start + QPoint(30, 20));
    }

    void keySequence_data()
    {
        QTest::addColumn<QList<Qt::Key>>("keys");
        QTest::addColumn<bool>("opens");
        const QList<Qt::Key> keys = sequence();
        QTest::newRow("the sequence") << keys << true;
        QList<Qt::Key> wrongFirst = keys;
        // The first Up changed to Left, so the sequence never starts.
        wrongFirst[0] = Qt::Key_Left;
        QTest::newRow("a wrong first key") << wrongFirst << false;
        QList<Qt::Key> wrongTenth = keys;
        // The final A changed to B, so the sequence stops one key short.
        wrongTenth[9] = Qt::Key_B;
        QTest::newRow("a wrong tenth key") << wrongTenth << false;
        QList<Qt::Key> withOthers = keys;
        // An X and a Space between the sequence's keys are skipped, and the sequence still
        // completes.
        withOthers.insert(3, Qt::Key_X);
        withOthers.insert(7, Qt::Key_Space);
        QTest::newRow("other keys between are ignored") << withOthers << true;
        // Escape throws away the partial Up, Down, so the full sequence after it opens the game.
        QTest::newRow("escape starts over")
            << (QList<Qt::Key>{Qt::Key_Up, Qt::Key_Down, Qt::Key_Escape} + keys) << true;
        // A wrong B, then keys 2 to 10, then the full sequence: the wrong start doesn't block the
        // complete sequence that follows.
        QTest::newRow("a wrong key, then the sequence") << (QList<Qt::Key>{Qt::Key_B} + keys.mid(1) + keys) << true;
        // Only the first nine keys, which is not enough to open the game.
        QTest::newRow("nine keys") << keys.mid(0, 9) << false;
    }

    void keySequence()
    {
        QFETCH(QList<Qt::Key>, keys);
        QFETCH(bool, opens);
        Rig rig;
        rig.machine().doSwitchTo(STATE_SITTING);
        const QString opened = typeAtPanel(*rig.panel, keys);
        // Opens only where the row says, and then the modal dialog found is the game's.
        QCOMPARE(opened, opens ? QStringLiteral("DialogEasterEgg") : QString());
        QVERIFY(rig.panel);
        QVERIFY(rig.panel->isVisible());
        // The game has been closed by the watcher in typeAtPanel, so the panel no longer holds
        // one.
        QVERIFY(!rig.panel->game());
        // Once the game opens, the typed keys are cleared, so the next attempt starts from an
        // empty buffer.
        if (opens)
            QVERIFY(rig.panel->keyBuffer().isEmpty());
    }
};

POSTURA_TEST_MAIN(TestStatusPanel)
#include "test_status_panel.moc"
