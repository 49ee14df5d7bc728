// The built program on a private X server with the server's key auto-repeat on, an electric desk
// adjusted by hand behind the tests' hidapi shim (a desk that moves as it is told and notes every
// report it gets): the shortcut opens the adjust-workstation dialog, and Space held through XTEST
// moves the desk in one go until the release stops it, once. So on a loaded machine too, and where
// the repeats reach the program unflagged, as a busy machine gives them.
#include "program_rig.h"
#include "support/BusyLoad.h"
#include "support/ProgramHome.h"
#include "support/TestMain.h"
#include "support/recorder/PrivateDisplay.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QThread>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

// A window of the program may go between the look for it and the look at it.
int ignoreError(Display*, XErrorEvent*)
{
    return 0;
}

constexpr int kSitting = 6500;
constexpr int kStanding = 12500;
// What the simulated desk notes: the go-to the standing height (12500, low byte first), the stop,
// and a status read.
const QString kMove = QStringLiteral("set 05 D4 30");
const QString kStop = QStringLiteral("set 05 01 80");
const QString kRead = QStringLiteral("get 04");
// The driver stops a desk on its own once its height stays the same over this many reads.
constexpr int kQuietReads = 10;

// A user's keyboard at the private X server. Keys pressed through XTEST change the server's key
// state, as a real keyboard does; events sent to a window as they are leave it as it is.
class Keyboard
{
public:
    explicit Keyboard(const QByteArray& display)
        : m_display(XOpenDisplay(display.constData()))
    {
        XSetErrorHandler(ignoreError);
    }
    ~Keyboard()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    bool isOpen() const
    {
        int event = 0, error = 0, major = 0, minor = 0;
        return m_display && XTestQueryExtension(m_display, &event, &error, &major, &minor);
    }

    // The server repeats a held key, soon and fast: a hold of two seconds repeats about a hundred times.
    bool repeatHeldKeys()
    {
        XAutoRepeatOn(m_display);
        const bool set = XkbSetAutoRepeatRate(m_display, XkbUseCoreKbd, 100, 20);
        XSync(m_display, False);
        return set;
    }

    void press(KeySym key, bool down)
    {
        XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, key), down ? True : False, CurrentTime);
        XFlush(m_display);
    }

    // A key event delivered to the window as it is, at a time of its own that no event of the server
    // has, so that Qt cannot pair a release with the press after it.
    void send(Window window, KeySym key, bool down, Time time)
    {
        XKeyEvent event{};
        event.type = down ? KeyPress : KeyRelease;
        event.display = m_display;
        event.window = window;
        event.root = DefaultRootWindow(m_display);
        event.time = time;
        event.same_screen = True;
        event.keycode = XKeysymToKeycode(m_display, key);
        XSendEvent(m_display, window, False, down ? KeyPressMask : KeyReleaseMask, reinterpret_cast<XEvent*>(&event));
        XFlush(m_display);
    }

    // The window that has the keyboard when it is a window of the program larger than its status
    // panel (a strip 24 pixels high), shown: the dialog the shortcut opens. 0 otherwise.
    Window dialogWithFocus(qint64 pid)
    {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(m_display, &focus, &revert);
        if (focus == None || focus == PointerRoot || windowPid(focus) != pid)
            return 0;
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(m_display, focus, &attributes) || attributes.map_state != IsViewable ||
            attributes.height <= 40)
            return 0;
        return focus;
    }

private:
    qint64 windowPid(Window window)
    {
        const Atom pidAtom = XInternAtom(m_display, "_NET_WM_PID", False);
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, left = 0;
        unsigned char* data = nullptr;
        qint64 pid = -1;
        if (XGetWindowProperty(m_display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &left,
                               &data) == Success &&
            data && format == 32 && items == 1)
            pid = qint64(*reinterpret_cast<unsigned long*>(data));
        if (data)
            XFree(data);
        return pid;
    }

    Display* m_display;
};

// The commands as the desk got them, a run of the same told once with its length, and each stop
// with the reads since the command before it: "set 05 D4 30 x104, set 05 01 80 after 1 read".
QString told(const QStringList& reports)
{
    QStringList commands;
    QList<int> runs;
    int reads = 0;
    for (const QString& report : reports) {
        if (report == kRead) {
            ++reads;
            continue;
        }
        const QString command = report == kStop && !commands.isEmpty()
                                    ? QStringLiteral("%1 after %2 reads").arg(report).arg(reads)
                                    : report;
        reads = 0;
        if (!commands.isEmpty() && commands.last() == command) {
            ++runs.last();
        } else {
            commands << command;
            runs << 1;
        }
    }
    for (int i = 0; i < commands.size(); ++i) {
        if (runs.at(i) > 1)
            commands[i] += QStringLiteral(" x%1").arg(runs.at(i));
    }
    return commands.join(QLatin1String(", "));
}

// What is wrong with the reports from the first move on, or nothing: moves only (and reads) up to
// the release's stop; after it no move, and a further stop only as the driver's own, once the
// desk has kept its height through its quiet reads.
QString fault(const QStringList& reports)
{
    const int stop = reports.indexOf(kStop);
    if (stop < 0)
        return QStringLiteral("no stop");
    for (int i = 0; i < stop; ++i) {
        if (reports.at(i) != kMove && reports.at(i) != kRead)
            return QStringLiteral("%1 before the stop").arg(reports.at(i));
    }
    int reads = 0;
    for (int i = stop + 1; i < reports.size(); ++i) {
        if (reports.at(i) == kRead) {
            ++reads;
        } else if (reports.at(i) != kStop) {
            return QStringLiteral("%1 after the stop").arg(reports.at(i));
        } else if (reads < kQuietReads) {
            return QStringLiteral("a second stop after %1 reads").arg(reads);
        } else {
            reads = 0;
        }
    }
    return QString();
}

} // namespace

class TestAdjustKeys : public QObject
{
    Q_OBJECT

private slots:
    void heldSpaceMovesTheDeskInOneGo_data()
    {
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<bool>("unflagged");
        QTest::newRow("server's repeats") << false << false;
        QTest::newRow("server's repeats, loaded machine") << true << false;
        QTest::newRow("repeats that come unflagged") << false << true;
        QTest::newRow("repeats that come unflagged, loaded machine") << true << true;
    }

    void heldSpaceMovesTheDeskInOneGo()
    {
        QFETCH(bool, loaded);
        QFETCH(bool, unflagged);
        support::PrivateDisplay display;
        QString reason;
        QVERIFY2(display.start(&reason), qPrintable(reason));
        Keyboard keyboard(display.name());
        QVERIFY(keyboard.isOpen());
        QVERIFY(keyboard.repeatHeldKeys());

        support::ProgramHome home(QStringLiteral("xcb"));
        {
            // A finished setup with an electric desk at its sitting height, adjusted by hand, and the
            // shortcut on.
            QSettings settings(home.settingsFilePath(), QSettings::IniFormat);
            settings.setValue(QStringLiteral("Settings/DeskControllerId"), 1);
            settings.setValue(QStringLiteral("Settings/ConnectedDesk"), true);
            settings.setValue(QStringLiteral("Settings/DeskAutoAdjust"), 0);
            settings.setValue(QStringLiteral("Settings/SittingPosition"), kSitting);
            settings.setValue(QStringLiteral("Settings/StandingPosition"), kStanding);
            settings.setValue(QStringLiteral("Settings/HotkeyEnabled"), true);
            settings.setValue(QStringLiteral("Settings/Hotkey"), QStringLiteral("F8"));
        }
        const QString power = home.path() + QStringLiteral("/desk-power");
        const QString reports = home.path() + QStringLiteral("/cable-reports");
        QFile height(power);
        QVERIFY(height.open(QIODevice::WriteOnly));
        height.write(QByteArray::number(kSitting));
        height.close();
        home.setEnvironmentValue(QStringLiteral("DISPLAY"), QString::fromLatin1(display.name()));
        home.setEnvironmentValue(QStringLiteral("LD_PRELOAD"), QStringLiteral(POSTURA_HIDAPI_SHIM));
        home.setEnvironmentValue(QStringLiteral("POSTURA_TEST_CABLE"), power);
        home.setEnvironmentValue(QStringLiteral("POSTURA_TEST_CABLE_LOG"), reports);
        const auto deskLog = [&reports] {
            QFile file(reports);
            QStringList lines = file.open(QIODevice::ReadOnly)
                                    ? QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'))
                                    : QStringList();
            lines.removeAll(QString());
            return lines;
        };

        QProcess program;
        program.setProcessEnvironment(home.environment());
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QStringLiteral(POSTURA_EXECUTABLE), QStringList());
        QVERIFY2(program.waitForStarted(apptest::kStepMs), qPrintable(program.errorString()));
        // The desk is found: the driver halts a desk just found, which may still be running.
        QTRY_VERIFY_WITH_TIMEOUT(deskLog().contains(kStop) || program.state() != QProcess::Running, apptest::kStepMs);
        QCOMPARE(program.state(), QProcess::Running);

        // The shortcut, pressed again until the dialog has the keyboard: the program takes it only
        // once it has registered it.
        Window dialog = 0;
        const QDeadlineTimer deadline(apptest::kStepMs);
        while (!dialog && !deadline.hasExpired() && program.state() == QProcess::Running) {
            keyboard.press(XK_F8, true);
            keyboard.press(XK_F8, false);
            for (int i = 0; i < 40 && !dialog; ++i) {
                QTest::qWait(50);
                dialog = keyboard.dialogWithFocus(program.processId());
            }
        }
        QVERIFY2(dialog, qPrintable(home.logLines().join(QLatin1Char('\n'))));

        QStringList fromFirstMove;
        {
            // Busy processes on every core.
            const support::BusyLoad load(loaded ? QThread::idealThreadCount() : 0);
            const int before = deskLog().size();
            keyboard.press(XK_space, true);
            QTRY_VERIFY_WITH_TIMEOUT(deskLog().indexOf(kMove, before) >= 0 || program.state() != QProcess::Running,
                                     apptest::kStepMs);
            // Two seconds held, the server's repeats coming all the while; with a release and a
            // press of their own in between, as Qt reports them on a busy machine: unflagged, while
            // the server still holds the key.
            for (int i = 0; i < 10; ++i) {
                if (unflagged) {
                    keyboard.send(dialog, XK_space, false, 1);
                    keyboard.send(dialog, XK_space, true, 2);
                }
                QTest::qWait(200);
            }
            keyboard.press(XK_space, false);
            // Everything before the release has reached the desk once its stop has and the desk has
            // been read well beyond the driver's quiet reads since the last command.
            const auto settled = [&] {
                const QStringList log = deskLog();
                const QStringList seen = log.mid(log.indexOf(kMove, before));
                int reads = 0;
                while (reads < seen.size() && seen.at(seen.size() - 1 - reads) == kRead)
                    ++reads;
                return seen.contains(kStop) && reads > 3 * kQuietReads;
            };
            QTRY_VERIFY_WITH_TIMEOUT(settled() || program.state() != QProcess::Running, apptest::kStepMs);
            const QStringList log = deskLog();
            fromFirstMove = log.mid(log.indexOf(kMove, before));
        }
        QCOMPARE(program.state(), QProcess::Running);
        apptest::quit(home.environment(), program);

        const QString wrong = fault(fromFirstMove);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong + QStringLiteral("; the desk got: ") + told(fromFirstMove)));
    }
};

POSTURA_TEST_CORE_MAIN(TestAdjustKeys)
#include "test_adjust_keys.moc"
