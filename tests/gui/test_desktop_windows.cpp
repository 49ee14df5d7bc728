// The adjust-workstation dialog and the status panel on a private X server of the size the test is
// given, framed by openbox, with trayer's notification area keeping a strip along the top of the
// screen: opening after opening in each language, for a manual desk as the first setup leaves it,
// the dialog's frame is wholly within the free area, clear of the strip and its icons; the panel is
// a tool strip out of the window lists, at every showing.
#include "desk/driver/Manual.h"
#include "gui/FrameWatch.h"
#include "gui/dialog/StatusPanel.h"
#include "gui/dialog/Taking.h"
#include "gui/widget/Statistics.h"
#include "support/TestHome.h"
#include "support/gui/Language.h"
#include "support/recorder/PrivateDisplay.h"
#include "test_dialog_rig.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using gui::dialog::Taking;
using namespace state::postura;

namespace {

// How long the window manager may take to frame and place a window, and trayer to take its strip.
constexpr int kWaitMs = 60000;
constexpr int kOpenings = 10;

QString& noDesktopReason()
{
    static QString reason;
    return reason;
}

QSize& screenSize()
{
    static QSize size;
    return size;
}

QString rect(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// A tool run to its end: its standard output.
QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(kWaitMs)) {
        process.kill();
        process.waitForFinished();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The free area the window manager gives the windows, from the root window: empty until it says.
QRect workArea()
{
    const QStringList fields = run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA")})
                                   .section(QLatin1Char('='), 1)
                                   .split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (fields.size() < 4)
        return QRect();
    return QRect(fields.at(0).trimmed().toInt(), fields.at(1).trimmed().toInt(), fields.at(2).trimmed().toInt(),
                 fields.at(3).trimmed().toInt());
}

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
        for (const auto& [language, name] : support::kLayoutLanguages)
            QTest::addRow("%s", name) << int(language);
    }
    void openingsInTheFreeArea()
    {
        QFETCH(int, language);
        const support::Language translation(dialogtest::installation(), QLocale::Language(language));
        QVERIFY(translation.loaded());
        const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
        const QString languageName = QLocale::languageToString(QLocale::Language(language));
        data::Settings settings = dialogtest::storedSettings();
        settings.setDeskAutoAdjust(0);
        settings.setTakingHelpDisplay(false);
        dialogtest::storeSettings(settings);
        dialogtest::Host host;
        desk::Controller_& desk = host.desk();
        desk.setConnectionSignalDelay(0);
        desk.setSittingPosition(1);
        desk.setStandingPosition(2);
        auto manual = std::make_shared<desk::driver::Manual>();
        desk.addDriver(manual->type(), manual);
        desk.setDriver(manual, QString());
        host.machineRig.switchTo({STATE_WRONG});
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
            QVERIFY2(free.contains(frame), qPrintable(where));
            QCOMPARE(dialogtest::firstOutOfReach(&dialog), QString());
            dialog.hide();
            host.machine().doSwitchTo(STATE_WRONG);
        }
        desk.setDriver(nullptr, QString());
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
                QTest::qWait(500);
                const QString state = panelState(panel.data());
                for (const char* wanted :
                     {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER", "_NET_WM_WINDOW_TYPE_UTILITY"})
                    QVERIFY2(state.contains(QLatin1String(wanted)), qPrintable(state));
                panel->hide();
            }
            delete panel.data();
        }
    }
};

int main(int argc, char** argv)
{
    support::TestHome home;
    QTemporaryDir noBus;
    // Neither the test nor what it starts reaches a session bus: none is started for the display.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + noBus.filePath(QStringLiteral("none")).toLocal8Bit());
    const QByteArray size = qgetenv("POSTURA_TEST_SCREEN").isEmpty() ? "800x600" : qgetenv("POSTURA_TEST_SCREEN");
    screenSize() = QSize(size.split('x').value(0).toInt(), size.split('x').value(1).toInt());
    support::PrivateDisplay display;
    QProcess windowManager;
    QProcess tray;
    QString reason;
    for (const char* tool : {"openbox", "trayer", "xprop"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            noDesktopReason() = QStringLiteral("%1 is needed (scripts/deps.sh installs it).").arg(QLatin1String(tool));
    }
    if (!noDesktopReason().isEmpty()) {
    } else if (display.start(&reason, {QStringLiteral("-screen"), QStringLiteral("0"),
                                       QString::fromLatin1(size) + QStringLiteral("x24")})) {
        qputenv("DISPLAY", display.name());
        qputenv("QT_QPA_PLATFORM", "xcb");
        windowManager.start(QStandardPaths::findExecutable(QStringLiteral("openbox")), QStringList());
        // Once openbox manages the screen it says where the free area is.
        if (!QTest::qWaitFor([] { return workArea().isValid(); }, kWaitMs))
            noDesktopReason() = QStringLiteral("openbox did not start.");
        tray.start(QStandardPaths::findExecutable(QStringLiteral("trayer")),
                   {"--edge", "top", "--align", "right", "--widthtype", "pixel", "--width", "100", "--height", "20",
                    "--SetDockType", "true", "--SetPartialStrut", "true"});
        const QRect whole(QPoint(), screenSize());
        if (noDesktopReason().isEmpty() &&
            !QTest::qWaitFor([&] { return workArea().isValid() && workArea() != whole; }, kWaitMs))
            noDesktopReason() = QStringLiteral("trayer took no strip of the screen.");
    } else {
        noDesktopReason() = reason.isEmpty() ? QStringLiteral("No private X server.") : reason;
    }
    int result = 0;
    {
        QApplication app(argc, argv);
        support::setApplicationIdentity();
        app.setAttribute(Qt::AA_Use96Dpi, true);
        TestDesktopWindows tc;
        QTEST_SET_MAIN_SOURCE_PATH
        result = QTest::qExec(&tc, argc, argv);
    }
    for (QProcess* process : {&tray, &windowManager}) {
        process->terminate();
        if (!process->waitForFinished(5000)) {
            process->kill();
            process->waitForFinished();
        }
    }
    return result;
}

#include "test_desktop_windows.moc"
