// The windows on a private X server of 800 × 600 whose window manager draws a frame with a title
// bar around them and leaves a panel at the top: the adjust-workstation dialog opens centred in the
// free area on its first showing as on later ones, and the setup on its showing, though the frame
// is known only once the window is on the screen; the first reminder of a run rests at the bottom
// right of the free area; and neither the dialog nor the main window leaves a button off the screen.
#include "desk/driver/Manual.h"
#include "gui/dialog/Main.h"
#include "gui/dialog/Taking.h"
#include "gui/dialog/Warning.h"
#include "gui/widget/Statistics.h"
#include "gui/wizard/Configuration.h"
#include "support/TestHome.h"
#include "support/recorder/PrivateDisplayMain.h"
#include "test_dialog_rig.h"
#include "test_main_window_rig.h"
#include "test_wizard_rig.h"
#include <QScopeGuard>

#include <QApplication>
#include <QProcess>
#include <QScreen>
#include <QTabWidget>
#include <QtTest>

using namespace state::postura;

namespace {
using support::noDisplayReason;

// The frame the window manager draws: left, right, title bar, bottom.
const QMargins kFrame(1, 21, 1, 1);
// The free area: a 24-pixel panel at the top of the screen.
const QRect kFree(0, 24, 800, 576);
// How long the window manager may take to frame and place a window.
constexpr int kFrameWaitMs = 30000;

QString rect(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Waits for the window manager's frame around the shown window and for the frame to be centred in
// the free area; the failure is reported to the test.
void expectCentredFrame(QWidget* window, const QString& what)
{
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const auto frame = [window] { return window->frameGeometry(); };
    // Generous: on a loaded machine the window manager may take seconds to frame the window.
    QTRY_COMPARE_WITH_TIMEOUT(frame().size() - window->size(),
                              QSize(kFrame.left() + kFrame.right(), kFrame.top() + kFrame.bottom()), kFrameWaitMs);
    QTRY_VERIFY2_WITH_TIMEOUT(
        (frame().center() - kFree.center()).manhattanLength() <= 1,
        qPrintable(QStringLiteral("%1: the frame at %2 in a free area %3").arg(what, rect(frame()), rect(kFree))),
        kFrameWaitMs);
}

// The manual desk at the sitting height and the machine taking a prompt, as when the dialog opens.
struct TakingRig
{
    TakingRig()
    {
        data::Settings settings = dialogtest::storedSettings();
        settings.setTakingHelpDisplay(false);
        dialogtest::storeSettings(settings);
        desk::Controller_& desk = host.desk();
        desk.setConnectionSignalDelay(0);
        desk.setSittingPosition(1);
        desk.setStandingPosition(2);
        desk.addDriver(driver->type(), driver);
        desk.setDriver(driver, QString());
        driver->moveTo(1);
        host.machineRig.switchTo({STATE_SITTING});
        host.menu = &actions.menu;
        dialog = std::make_unique<gui::dialog::Taking>();
        dialog->setStatisticsWidget(new gui::widget::Statistics);
    }
    ~TakingRig()
    {
        dialog.reset();
        host.desk().setDriver(nullptr, QString());
    }

    void open()
    {
        host.machine().takeNow();
        dialog->show();
    }

    dialogtest::Host host;
    dialogtest::Actions actions;
    std::shared_ptr<desk::driver::Manual> driver = std::make_shared<desk::driver::Manual>();
    std::unique_ptr<gui::dialog::Taking> dialog;
};

} // namespace

class TestWindowFrames : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!noDisplayReason().isEmpty())
            QSKIP(qPrintable(noDisplayReason()));
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), kFree);
        dialogtest::installation();
        dialogtest::configure({});
    }

    void takingOpensCentredEveryTime()
    {
        TakingRig rig;
        for (int showing = 1; showing <= 3; ++showing) {
            rig.open();
            expectCentredFrame(rig.dialog.get(), QStringLiteral("showing %1").arg(showing));
            if (QTest::currentTestFailed())
                return;
            rig.dialog->hide();
            rig.host.machineRig.switchTo({STATE_SITTING});
        }
    }

    void setupOpensCentred()
    {
        wizardtest::Rig rig(wizardtest::DeskKind::None);
        gui::wizard::Configuration wizard;
        wizard.show();
        expectCentredFrame(&wizard, QStringLiteral("the setup"));
        wizard.hide();
    }

    void takingButtonsInReach()
    {
        TakingRig rig;
        rig.open();
        QVERIFY(QTest::qWaitForWindowExposed(rig.dialog.get()));
        rig.dialog->onTimerShowPosturaButtonTimeout();
        QTRY_COMPARE_WITH_TIMEOUT(dialogtest::firstOutOfReach(rig.dialog.get()), QString(), kFrameWaitMs);
    }

    // The first reminder of a run, at the bottom right of the free area once the window is on the
    // screen, a stand prompt and a sit prompt alike.
    void firstReminderRestsAtTheBottomRight_data()
    {
        QTest::addColumn<ushort>("posture");
        QTest::addColumn<bool>("leftBefore");
        QTest::newRow("stand prompt") << ushort(DESK_POSITION_SITTING) << false;
        QTest::newRow("sit prompt") << ushort(DESK_POSITION_STANDING) << false;
        QTest::newRow("stand prompt, dragged left in the run before") << ushort(DESK_POSITION_SITTING) << true;
    }
    void firstReminderRestsAtTheBottomRight()
    {
        QFETCH(ushort, posture);
        QFETCH(bool, leftBefore);
        data::Settings settings = dialogtest::storedSettings();
        settings.setWarningHelpDisplayCount(0);
        dialogtest::storeSettings(settings);
        dialogtest::Host host;
        dialogtest::Actions actions;
        host.menu = &actions.menu;
        host.machine().setDeskPosition(posture);
        if (leftBefore) {
            gui::dialog::Warning before;
            before.show();
            QVERIFY(QTest::qWaitForWindowExposed(&before));
            before.move(kFree.left(), kFree.bottom() - before.height());
            QTRY_COMPARE_WITH_TIMEOUT(before.frameGeometry().left(), kFree.left(), kFrameWaitMs);
            before.hide();
        }
        gui::dialog::Warning reminder;
        reminder.show();
        QVERIFY(QTest::qWaitForWindowExposed(&reminder));
        const auto frame = [&reminder] { return reminder.frameGeometry(); };
        QTRY_VERIFY2_WITH_TIMEOUT(
            frame().right() == kFree.right() && frame().bottom() == kFree.bottom() - 10,
            qPrintable(QStringLiteral("the reminder at %1 in a free area %2").arg(rect(frame()), rect(kFree))),
            kFrameWaitMs);
        reminder.hide();
    }

    void mainWindowButtonsInReach_data()
    {
        QTest::addColumn<int>("tab");
        QTest::newRow("History") << int(gui::dialog::Main::TAB_HISTORY);
        QTest::newRow("Settings") << int(gui::dialog::Main::TAB_SETTINGS);
        QTest::newRow("System") << int(gui::dialog::Main::TAB_SYSTEM);
    }
    void mainWindowButtonsInReach()
    {
        QFETCH(int, tab);
        mainwindowtest::Host host;
        dialogtest::Actions actions;
        auto* window = new gui::dialog::Main(host);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->setCurrentTab(tab);
        QTRY_COMPARE_WITH_TIMEOUT(dialogtest::firstOutOfReach(window), QString(), kFrameWaitMs);
        window->close();
    }
};

int main(int argc, char** argv)
{
    QProcess windowManager;
    const auto stopped = qScopeGuard([&windowManager]() {
        windowManager.terminate();
        windowManager.waitForFinished(5000);
    });
    return support::runOnPrivateDisplay<TestWindowFrames>(
        argc, argv, {QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("800x600x24")}, [&windowManager]() {
            windowManager.start(
                QStringLiteral(POSTURA_TEST_WM),
                {QStringLiteral("--frame"),
                 QStringLiteral("%1,%2,%3,%4")
                     .arg(kFrame.left())
                     .arg(kFrame.right())
                     .arg(kFrame.top())
                     .arg(kFrame.bottom()),
                 QStringLiteral("--workarea"),
                 QStringLiteral("%1,%2,%3,%4").arg(kFree.x()).arg(kFree.y()).arg(kFree.width()).arg(kFree.height())});
            if (!windowManager.waitForReadyRead(10000) || !windowManager.readAllStandardOutput().startsWith("ready"))
                return QStringLiteral("The window manager did not start.");
            return QString();
        });
}

#include "test_window_frames.moc"
