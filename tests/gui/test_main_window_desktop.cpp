// The main window on a private X server of the size the test is given, framed by openbox, with
// trayer's notification area keeping a strip along the bottom of the screen: twenty first
// openings in a row in each language, each wholly within the free area, and one size for the
// window from page to page, the presets open too; with the status panel at its first place the
// window opens clear of it.
#include "gui/FrameWatch.h"
#include "gui/dialog/Main.h"
#include "gui/dialog/StatusPanel.h"
#include "gui/widget/IconButton.h"
#include "gui/widget/Settings.h"
#include "gui/widget/SettingsPresets.h"
#include "openbox_desktop.h"
#include "support/TestHome.h"
#include "support/analysis/FakeDeskDriver.h"
#include "support/gui/Language.h"
#include "support/gui/ToolbarActions.h"
#include "support/recorder/PrivateDisplay.h"
#include "test_dialog_rig.h"
#include "test_main_window_rig.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

using gui::dialog::Main;
using namespace state::postura;

using namespace desktoptest;

namespace {

constexpr int kOpenings = 20;

std::shared_ptr<support::analysis::FakeDeskDriver> connectedDesk()
{
    auto driver = std::make_shared<support::analysis::FakeDeskDriver>(desk::DriverType::Linak, desk::driver::CanMove);
    driver->setConnected(true);
    return driver;
}

// Waits until the window manager has framed the window (where it frames it) and the frame has kept
// its place and size for a few looks in a row: a window manager may place a window again once it
// is on the screen. The frame is the one the window manager says, not the one Qt last saw.
QRect settledFrame(QWidget* window, bool withFrame = true)
{
    QRect before;
    int same = 0;
    // The callers judge the frame, settled or not.
    (void)QTest::qWaitFor(
        [&] {
            const QRect frame = gui::frameRect(window);
            const bool framed = !withFrame || frame.size() != window->size();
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

struct Rig
{
    Rig()
    {
        dialogtest::configure({});
        data::Settings settings = dialogtest::storedSettings();
        settings.setDeskAutoAdjust(0);
        settings.setSittingDuration(40);
        settings.setStandingDuration(20);
        settings.setDisplayStatusPanel(true);
        dialogtest::storeSettings(settings);
    }
    ~Rig() { host.deskController.setDriver(nullptr, QString()); }

    mainwindowtest::Host host;
    support::ToolbarActions actions;
};

} // namespace

class TestMainWindowDesktop : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!noDesktopReason().isEmpty())
            QSKIP(qPrintable(noDesktopReason()));
        dialogtest::installation();
        const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
        // Trayer's strip is taken from the free area.
        QVERIFY2(free.height() < screenSize().height() && free.bottom() < screenSize().height() - 1,
                 qPrintable(rect(free)));
    }

    // Each opening a new window, as at each start of the program; on its pages one size.
    void firstOpeningsInTheFreeArea_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("statusPanel");
        for (const auto& [language, name] : support::kLayoutLanguages) {
            QTest::addRow("%s, desk connected", name) << int(language) << true << false;
            QTest::addRow("%s, no desk", name) << int(language) << false << false;
            QTest::addRow("%s, desk connected, status panel", name) << int(language) << true << true;
        }
    }
    void firstOpeningsInTheFreeArea()
    {
        QFETCH(int, language);
        QFETCH(bool, connected);
        QFETCH(bool, statusPanel);
        const support::Language translation(dialogtest::installation(), QLocale::Language(language));
        QVERIFY(translation.loaded());
        const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
        const QString size = QStringLiteral("%1x%2").arg(screenSize().width()).arg(screenSize().height());
        const QString languageName = QLocale::languageToString(QLocale::Language(language));
        for (int opening = 1; opening <= kOpenings; ++opening) {
            Rig rig;
            if (connected)
                rig.host.useDriver(connectedDesk());
            QPointer<gui::dialog::StatusPanel> panel;
            QRect panelFrame;
            if (statusPanel) {
                data::SettingsDataStore_::instance().setGeometry(QStringLiteral("DialogStatusPanel"), QByteArray());
                panel = new gui::dialog::StatusPanel;
                rig.host.machine().doSwitchTo(STATE_SITTING);
                QVERIFY(QTest::qWaitForWindowExposed(panel.data()));
                // A window without a title bar gets no frame.
                panelFrame = settledFrame(panel.data(), false);
                // At its first place, by the notification area at the bottom right, once the window
                // manager has put it where the panel asked (it may first put it elsewhere).
                QTRY_VERIFY2_WITH_TIMEOUT(
                    (panelFrame = settledFrame(panel.data(), false), panelFrame.bottom() == free.bottom()),
                    qPrintable(rect(panelFrame)), kWaitMs);
                QVERIFY2(free.contains(panelFrame), qPrintable(rect(panelFrame)));
                rig.host.statusPanel = panelFrame;
            }
            QPointer<Main> window = new Main(rig.host);
            window->show();
            window->raise();
            window->activateWindow();
            QVERIFY(QTest::qWaitForWindowExposed(window.data()));
            const QRect frame = settledFrame(window.data());
            const QString where = QStringLiteral("%1, opening %2: the window at %3 in a free area %4")
                                      .arg(languageName)
                                      .arg(opening)
                                      .arg(rect(frame), rect(free));
            QVERIFY2(frame.size() != window->size(), qPrintable(where + QStringLiteral(" unframed")));
            QVERIFY2(free.contains(frame), qPrintable(where));
            if (panel)
                QVERIFY2(!frame.intersects(panelFrame),
                         qPrintable(where + QStringLiteral(", panel at ") + rect(panelFrame)));
            if (opening == 1)
                saveScreen(QStringLiteral("main-%1-%2-%3%4")
                               .arg(languageName, size, connected ? QStringLiteral("desk") : QStringLiteral("nodesk"),
                                    panel ? QStringLiteral("-panel") : QString()));

            // From page to page, and with the presets open, the same size at the same place.
            const auto samePlace = [&](const QString& page) {
                const QRect now = settledFrame(window.data());
                QVERIFY2(now == frame, qPrintable(QStringLiteral("%1, opening %2, %3: the window at %4, first at %5")
                                                      .arg(languageName)
                                                      .arg(opening)
                                                      .arg(page, rect(now), rect(frame))));
                QCOMPARE(dialogtest::firstOutOfReach(window.data()), QString());
            };
            for (int tab = window->tabs()->count() - 1; tab >= 0 && !QTest::currentTestFailed(); --tab) {
                window->setCurrentTab(tab);
                samePlace(window->tabs()->tabText(tab));
                if (tab != Main::TAB_SETTINGS || QTest::currentTestFailed())
                    continue;
                auto* pages = window->settingsPage()->findChild<QTabWidget*>();
                QVERIFY(pages);
                for (int page = 0; page < pages->count() && !QTest::currentTestFailed(); ++page) {
                    pages->setCurrentIndex(page);
                    samePlace(pages->tabText(page));
                }
                pages->setCurrentIndex(0);
                auto* presetsPanel = window->settingsPage()->findChild<gui::widget::SettingsPresets*>();
                QVERIFY(presetsPanel);
                auto* presets = presetsPanel->findChild<gui::widget::IconButton*>();
                QVERIFY(presets && presets->isVisible());
                QTest::mouseClick(presets, Qt::LeftButton);
                samePlace(QStringLiteral("presets open"));
                if (opening == 1)
                    saveScreen(QStringLiteral("main-%1-%2-presets").arg(languageName, size));
                QTest::mouseClick(presets, Qt::LeftButton);
                samePlace(QStringLiteral("presets closed"));
            }
            window->close();
            delete window.data();
            delete panel.data();
            if (QTest::currentTestFailed())
                return;
        }
    }
};

int main(int argc, char** argv)
{
    return desktoptest::runOnOpenbox<TestMainWindowDesktop>(argc, argv, "1280x800",
                                                            {"--edge", "bottom", "--align", "right", "--height", "24"});
}

#include "test_main_window_desktop.moc"
