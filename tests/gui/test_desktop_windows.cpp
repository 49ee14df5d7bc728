// The adjust-workstation dialog and the status panel on a private X server of the size the test is
// given, framed by openbox, with trayer's notification area keeping a strip along the top of the
// screen: opening after opening in each language, for a manual desk as the first setup leaves it,
// the dialog's frame is wholly within the free area, clear of the strip and its icons, and clear of
// the status panel where that stands beside the real icon in the strip; the panel is
// a tool strip out of the window lists, at every showing, and keeps its place from state to state.
#include "desk/driver/Manual.h"
#include "gui/FrameWatch.h"
#include "gui/Resources.h"
#include "gui/dialog/Background.h"
#include "gui/dialog/StatusPanel.h"
#include "gui/dialog/Taking.h"
#include "gui/widget/Statistics.h"
#include "openbox_desktop.h"
#include "platform/display/Display.h"
#include "support/TestHome.h"
#include "support/gui/Language.h"
#include "support/recorder/PrivateDisplay.h"
#include "test_dialog_rig.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using gui::dialog::Taking;
using namespace state::postura;

using namespace desktoptest;

namespace {

constexpr int kOpenings = 10;

// Waits until the window manager has framed the window and the frame has kept its place and size
// for a few looks in a row. The callers judge the frame, settled or not.
QRect settledFrame(QWidget* window)
{
    QRect before;
    int same = 0;
    (void)QTest::qWaitFor(
        [&] {
            const QRect frame = gui::frameRect(window);
            const bool framed = frame.size() != window->size();
            same = framed && frame == before ? same + 1 : 0;
            before = frame;
            return same >= 3;
        },
        kWaitMs);
    return gui::frameRect(window);
}

// Where a person can look at the screen as the test left it.
void saveScreen(const QString& name)
{
    const QString folder = qEnvironmentVariable("POSTURA_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// The controller's side as this desktop answers it: the notification area as the program finds it,
// the icon where the test's own icon is (none, for one shown over D-Bus), the panel where it is.
struct DesktopHost : dialogtest::Host
{
    QRect trayIconGeometry() const override { return icon ? icon->geometry() : QRect(); }
    QRect notificationAreaPanel() const override { return gui::dialog::panelOnScreen(*desktop); }
    QRect statusPanelFrame() const override
    {
        return panel && panel->isVisible() ? gui::dialog::frameOnScreen(*panel, *desktop) : QRect();
    }
    std::shared_ptr<platform::DisplayDesktop> desktop{platform::createDisplayDesktop()};
    QSystemTrayIcon* icon = nullptr;
    QPointer<QWidget> panel;
};

// Waits until the window's frame, read from the X server, lies in the area and kept its place for
// two looks in a row; the callers judge it, settled or not.
QRect settledServerFrame(const QWidget* window, const QRect& area)
{
    QRect frame;
    QRect before;
    (void)QTest::qWaitFor(
        [&] {
            before = frame;
            frame = serverFrame(window);
            return area.contains(frame) && frame == before;
        },
        kWaitMs);
    return frame;
}

} // namespace

class TestDesktopWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!noDesktopReason().isEmpty())
            QSKIP(qPrintable(noDesktopReason()));
        dialogtest::installation();
        const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
        // Trayer's strip at the top is taken from the free area.
        QVERIFY2(free.top() > 0, qPrintable(rect(free)));
    }

    void openingsInTheFreeArea_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("statusPanel");
        for (const auto& [language, name] : support::kLayoutLanguages) {
            QTest::addRow("%s", name) << int(language) << false;
            QTest::addRow("%s, status panel by the icon", name) << int(language) << true;
        }
    }
    void openingsInTheFreeArea()
    {
        QFETCH(int, language);
        QFETCH(bool, statusPanel);
        const support::Language translation(dialogtest::installation(), QLocale::Language(language));
        QVERIFY(translation.loaded());
        const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
        const QString languageName = QLocale::languageToString(QLocale::Language(language));
        data::Settings settings = dialogtest::storedSettings();
        settings.setDeskAutoAdjust(0);
        settings.setTakingHelpDisplay(false);
        settings.setDisplayStatusPanel(statusPanel);
        dialogtest::storeSettings(settings);
        DesktopHost host;
        desk::Controller_& desk = host.desk();
        desk.setConnectionSignalDelay(0);
        desk.setSittingPosition(1);
        desk.setStandingPosition(2);
        auto manual = std::make_shared<desk::driver::Manual>();
        desk.addDriver(manual->type(), manual);
        desk.setDriver(manual, QString());
        host.machineRig.switchTo({STATE_WRONG});
        // The real icon in trayer's strip, and the real panel at its first place beside it.
        QSystemTrayIcon icon(gui::icon(gui::ResourceApplicationIcon));
        QRect iconPlace;
        QRect panelFrame;
        std::unique_ptr<gui::dialog::StatusPanel> panel;
        if (statusPanel) {
            icon.show();
            host.icon = &icon;
            QTRY_VERIFY2_WITH_TIMEOUT((iconPlace = icon.geometry(), iconPlace.isValid() && !free.intersects(iconPlace)),
                                      qPrintable(rect(iconPlace)), kWaitMs);
            data::SettingsDataStore_::instance().setGeometry(QStringLiteral("DialogStatusPanel"), QByteArray());
            panel = std::make_unique<gui::dialog::StatusPanel>();
            panel->setAttribute(Qt::WA_DeleteOnClose, false);
            host.panel = panel.get();
            panel->show();
            QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
            panelFrame = settledServerFrame(panel.get(), free);
            QVERIFY2(free.contains(panelFrame), qPrintable(rect(panelFrame)));
        }
        for (int opening = 1; opening <= kOpenings; ++opening) {
            // A new dialog each time, as at each start of the program.
            Taking dialog;
            dialog.setStatisticsWidget(new gui::widget::Statistics);
            host.machine().takeNow();
            QCOMPARE(host.machine().currentState(), ushort(STATE_TAKING));
            dialog.setWindowModality(Qt::ApplicationModal);
            dialog.show();
            dialog.raise();
            dialog.activateWhenExposed();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            const QRect frame = settledFrame(&dialog);
            const QString where = QStringLiteral("%1, opening %2: the dialog at %3 in a free area %4")
                                      .arg(languageName)
                                      .arg(opening)
                                      .arg(rect(frame), rect(free));
            if (opening == 1)
                saveScreen(QStringLiteral("taking-%1-%2x%3")
                               .arg(languageName)
                               .arg(screenSize().width())
                               .arg(screenSize().height()));
            QVERIFY2(frame.size() != dialog.size(), qPrintable(where + QStringLiteral(" unframed")));
            // As the X server has it once the window manager has placed it: on a loaded machine
            // Qt's own view of the frame can lag behind.
            const QRect onServer = settledServerFrame(&dialog, free);
            QVERIFY2(free.contains(onServer),
                     qPrintable(where + QStringLiteral(" (%1 on the server)").arg(rect(onServer))));
            if (statusPanel) {
                // As the X server has them: the dialog covers neither the panel nor the icon.
                const QRect panelNow = serverFrame(panel.get());
                const QString around =
                    QStringLiteral(" (%1 on the server), the panel at %2 (%3 to Qt), the icon at %4")
                        .arg(rect(onServer), rect(panelNow), rect(host.statusPanelFrame()), rect(iconPlace));
                QVERIFY2(free.contains(onServer), qPrintable(where + around));
                QVERIFY2(!onServer.intersects(panelNow), qPrintable(where + around));
                QVERIFY2(!onServer.intersects(iconPlace), qPrintable(where + around));
                QVERIFY2(panelNow == panelFrame, qPrintable(where + around));
            }
            QCOMPARE(dialogtest::firstOutOfReach(&dialog), QString());
            dialog.hide();
            host.machine().doSwitchTo(STATE_WRONG);
        }
        desk.setDriver(nullptr, QString());
    }

    // Placed by its corner, the panel is placed again each second for a while; from state to state
    // its frame stays where it first settled, whatever the desktop answers for the notification area.
    void statusPanelKeepsItsPlaceBetweenStates()
    {
        data::Settings settings = dialogtest::storedSettings();
        settings.setDisplayStatusPanel(true);
        dialogtest::storeSettings(settings);
        data::SettingsDataStore_::instance().setGeometry(QStringLiteral("DialogStatusPanel"), QByteArray());
        // The icon has no place of its own, as one shown over D-Bus.
        DesktopHost host;
        host.machineRig.switchTo({STATE_SITTING});
        QPointer<gui::dialog::StatusPanel> panel = new gui::dialog::StatusPanel;
        panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(panel.data()));
        auto* watch = panel->findChild<QTimer*>(QStringLiteral("iconWatch"));
        QVERIFY(watch);
        const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
        // Where it settles: in the free area, the same at two looks in a row.
        QRect first;
        QRect before;
        QTRY_VERIFY2_WITH_TIMEOUT(
            (before = first, first = serverFrame(panel.data()), free.contains(first) && first == before),
            qPrintable(rect(first)), kWaitMs);
        for (const ushort state : {STATE_WARNING, STATE_TAKING, STATE_STANDING, STATE_WARNING, STATE_SITTING}) {
            host.machine().doSwitchTo(state);
            // A few of the panel's own looks for the icon, or all that are left of them.
            QSignalSpy looks(watch, &QTimer::timeout);
            for (int look = 0; look < 3; ++look) {
                (void)QTest::qWaitFor([&] { return looks.count() > look || !watch->isActive(); }, kWaitMs);
                const QRect frame = serverFrame(panel.data());
                QVERIFY2(frame == first,
                         qPrintable(QStringLiteral("state %1: the panel at %2, first at %3; free area %4, to Qt %5")
                                        .arg(state)
                                        .arg(rect(frame), rect(first), rect(workArea()),
                                             rect(QGuiApplication::primaryScreen()->availableGeometry()))));
                if (!watch->isActive())
                    break;
            }
        }
        delete panel.data();
    }

    void statusPanelIsAToolStrip()
    {
        data::Settings settings = dialogtest::storedSettings();
        settings.setDisplayStatusPanel(true);
        dialogtest::storeSettings(settings);
        dialogtest::Host host;
        host.machineRig.switchTo({STATE_SITTING});
        const auto panelState = [](QWidget* panel) {
            return run(QStringLiteral("xprop"),
                       {QStringLiteral("-id"), QString::number(panel->winId()), QStringLiteral("_NET_WM_STATE"),
                        QStringLiteral("_NET_WM_WINDOW_TYPE")});
        };
        for (int start = 1; start <= 3; ++start) {
            // A new panel each time, as at each start of the program.
            QPointer<gui::dialog::StatusPanel> panel = new gui::dialog::StatusPanel;
            for (int showing = 1; showing <= 2; ++showing) {
                panel->show();
                QVERIFY(QTest::qWaitForWindowExposed(panel.data()));
                // The window manager writes the state of a mapped window once it manages it.
                QString state;
                const auto listedOut = [&] {
                    state = panelState(panel.data());
                    for (const char* wanted :
                         {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER", "_NET_WM_WINDOW_TYPE_UTILITY"}) {
                        if (!state.contains(QLatin1String(wanted)))
                            return false;
                    }
                    return true;
                };
                QVERIFY2(QTest::qWaitFor(listedOut, kWaitMs), qPrintable(state));
                panel->hide();
            }
            delete panel.data();
        }
    }
};

int main(int argc, char** argv)
{
    return desktoptest::runOnOpenbox<TestDesktopWindows>(argc, argv, "800x600",
                                                         {"--edge", "top", "--align", "right", "--height", "20"});
}

#include "test_desktop_windows.moc"
