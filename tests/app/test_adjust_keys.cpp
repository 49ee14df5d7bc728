// The built program on a private X server with the server's key auto-repeat on, an electric desk
// adjusted by hand behind the tests' hidapi shim (a desk that moves as it is told and notes every
// report it gets): the shortcut opens the adjust-workstation dialog, and Space held through XTEST
// moves the desk in one go until the release stops it, once. So on a loaded machine too, and where
// the repeats reach the program unflagged, as a busy machine gives them. With the automatic move
// on, its notice's OK clicked as the pointer arrives on it starts the move, as a key does.
#include "program_rig.h"
#include "support/BusyLoad.h"
#include "support/ProgramHome.h"
#include "support/TestMain.h"
#include "support/recorder/PrivateDisplay.h"
#include "support/recorder/WindowPicture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPair>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>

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

    // True once a window manager has said the free area on the root window.
    bool managed()
    {
        const Atom workArea = XInternAtom(m_display, "_NET_WORKAREA", True);
        if (workArea == None)
            return false;
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, left = 0;
        unsigned char* data = nullptr;
        const bool said = XGetWindowProperty(m_display, DefaultRootWindow(m_display), workArea, 0, 4, False,
                                             XA_CARDINAL, &type, &format, &items, &left, &data) == Success &&
                          items == 4;
        if (data)
            XFree(data);
        return said;
    }

    // The shown windows of the program larger than its status panel, with their sizes; in a
    // window manager's frames too.
    QList<QPair<Window, QSize>> dialogs(qint64 pid, Window under = 0)
    {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        QList<QPair<Window, QSize>> found;
        if (!XQueryTree(m_display, under ? under : DefaultRootWindow(m_display), &root, &parent, &children, &count))
            return found;
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes attributes{};
            if (!XGetWindowAttributes(m_display, children[i], &attributes) || attributes.map_state != IsViewable)
                continue;
            if (windowPid(children[i]) == pid) {
                if (attributes.height > 40)
                    found << qMakePair(children[i], QSize(attributes.width, attributes.height));
            } else if (!under) {
                found << dialogs(pid, children[i]);
            }
        }
        if (children)
            XFree(children);
        return found;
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

// The built program in a home of its own after the setup: an electric desk at its sitting height
// behind the shim, which notes every report the desk gets, and the shortcut F8 on.
class DeskProgram
{
public:
    explicit DeskProgram(const QByteArray& display, int autoAdjust)
        : m_home(QStringLiteral("xcb"))
        , m_reports(m_home.path() + QStringLiteral("/cable-reports"))
    {
        {
            QSettings settings(m_home.settingsFilePath(), QSettings::IniFormat);
            settings.setValue(QStringLiteral("Settings/DeskControllerId"), 1);
            settings.setValue(QStringLiteral("Settings/ConnectedDesk"), true);
            settings.setValue(QStringLiteral("Settings/DeskAutoAdjust"), autoAdjust);
            settings.setValue(QStringLiteral("Settings/SittingPosition"), kSitting);
            settings.setValue(QStringLiteral("Settings/StandingPosition"), kStanding);
            settings.setValue(QStringLiteral("Settings/HotkeyEnabled"), true);
            settings.setValue(QStringLiteral("Settings/Hotkey"), QStringLiteral("F8"));
            // This desktop has no notification area: its notice, said once, would stand among the dialogs.
            settings.setValue(QStringLiteral("State/NotificationAreaNoticeDisplay"), false);
        }
        const QString power = m_home.path() + QStringLiteral("/desk-power");
        QFile height(power);
        if (height.open(QIODevice::WriteOnly))
            height.write(QByteArray::number(kSitting));
        height.close();
        m_home.setEnvironmentValue(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
        m_home.setEnvironmentValue(QStringLiteral("LD_PRELOAD"), QStringLiteral(POSTURA_HIDAPI_SHIM));
        m_home.setEnvironmentValue(QStringLiteral("POSTURA_TEST_CABLE"), power);
        m_home.setEnvironmentValue(QStringLiteral("POSTURA_TEST_CABLE_LOG"), m_reports);
    }

    QStringList deskLog() const
    {
        QFile file(m_reports);
        QStringList lines = file.open(QIODevice::ReadOnly)
                                ? QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'))
                                : QStringList();
        lines.removeAll(QString());
        return lines;
    }

    bool isRunning() const { return m_program.state() == QProcess::Running; }
    qint64 processId() const { return m_program.processId(); }
    QProcessEnvironment environment() const { return m_home.environment(); }
    QString log() const { return m_home.logLines().join(QLatin1Char('\n')); }

    // Starts it and waits until it has found the desk: the driver halts a desk just found, which
    // may still be running.
    void start()
    {
        m_program.setProcessEnvironment(m_home.environment());
        m_program.setProcessChannelMode(QProcess::ForwardedChannels);
        m_program.start(QStringLiteral(POSTURA_EXECUTABLE), QStringList());
        QVERIFY2(m_program.waitForStarted(apptest::kStepMs), qPrintable(m_program.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(deskLog().contains(kStop) || !isRunning(), apptest::kStepMs);
        QVERIFY(isRunning());
    }

    // The shortcut, pressed again until a dialog has the keyboard, or with `focused` false until
    // one shows: the program takes it only once it has registered it. 0 when none came.
    Window pressShortcut(Keyboard& keyboard, bool focused = true)
    {
        Window dialog = 0;
        const QDeadlineTimer deadline(apptest::kStepMs);
        while (!dialog && !deadline.hasExpired() && isRunning()) {
            keyboard.press(XK_F8, true);
            keyboard.press(XK_F8, false);
            for (int i = 0; i < 40 && !dialog; ++i) {
                QTest::qWait(50);
                const auto shown = keyboard.dialogs(m_program.processId());
                dialog = focused ? keyboard.dialogWithFocus(m_program.processId())
                                 : (shown.isEmpty() ? 0 : shown.first().first);
            }
        }
        return dialog;
    }

    void quit()
    {
        QVERIFY(isRunning());
        apptest::quit(m_home.environment(), m_program);
    }

private:
    support::ProgramHome m_home;
    QString m_reports;
    QProcess m_program;
};

// Where the notice's OK is in its picture: its buttons are the only framed boxes in its bottom
// row, their sides the only columns there dark over most of a button's height (a letter or the
// check box is smaller) in its bottom third; OK is the box left of the last. Null while no such boxes are painted.
QPoint okButton(const QImage& window)
{
    const int background = qGray(window.pixel(window.width() / 2, window.height() - 3));
    const int top = window.height() * 2 / 3;
    QList<int> sides;
    int middle = 0;
    bool inSide = false;
    for (int x = 0; x < window.width(); ++x) {
        int dark = 0, first = -1, last = -1;
        for (int y = top; y < window.height(); ++y) {
            if (qGray(window.pixel(x, y)) + 40 < background) {
                ++dark;
                first = first < 0 ? y : first;
                last = y;
            }
        }
        const bool side = dark >= 18;
        if (side && !inSide) {
            sides << x;
            middle = (first + last) / 2;
        }
        inSide = side;
    }
    if (sides.size() < 4)
        return QPoint();
    return QPoint((sides.at(sides.size() - 4) + sides.at(sides.size() - 3)) / 2, middle);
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

        // Adjusted by hand.
        DeskProgram program(display.name(), 0);
        program.start();
        if (QTest::currentTestFailed())
            return;
        const Window dialog = program.pressShortcut(keyboard);
        QVERIFY2(dialog, qPrintable(program.log()));

        QStringList fromFirstMove;
        {
            // Busy processes on every core.
            const support::BusyLoad load(loaded ? QThread::idealThreadCount() : 0);
            const int before = program.deskLog().size();
            keyboard.press(XK_space, true);
            QTRY_VERIFY_WITH_TIMEOUT(program.deskLog().indexOf(kMove, before) >= 0 || !program.isRunning(),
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
                const QStringList log = program.deskLog();
                const QStringList seen = log.mid(log.indexOf(kMove, before));
                int reads = 0;
                while (reads < seen.size() && seen.at(seen.size() - 1 - reads) == kRead)
                    ++reads;
                return seen.contains(kStop) && reads > 3 * kQuietReads;
            };
            QTRY_VERIFY_WITH_TIMEOUT(settled() || !program.isRunning(), apptest::kStepMs);
            const QStringList log = program.deskLog();
            fromFirstMove = log.mid(log.indexOf(kMove, before));
        }
        program.quit();

        const QString wrong = fault(fromFirstMove);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong + QStringLiteral("; the desk got: ") + told(fromFirstMove)));
    }

    // A hand clicks as the pointer arrives, in one go (xdotool's "mousemove X Y click 1"): the
    // move the notice's OK starts is not taken for input that pauses it.
    void okClickedAsThePointerArrivesStartsTheMove_data()
    {
        QTest::addColumn<bool>("framed");
        QTest::newRow("no window manager") << false;
        QTest::newRow("openbox") << true;
    }

    void okClickedAsThePointerArrivesStartsTheMove()
    {
        QFETCH(bool, framed);
        for (const char* tool : {"xdotool", "openbox"}) {
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 is needed (scripts/deps.sh installs it).").arg(tool)));
        }
        support::PrivateDisplay display;
        QString reason;
        QVERIFY2(display.start(&reason), qPrintable(reason));
        Keyboard keyboard(display.name());
        QVERIFY(keyboard.isOpen());
        QProcess windowManager;
        if (framed) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display.name()));
            windowManager.setProcessEnvironment(environment);
            windowManager.start(QStandardPaths::findExecutable(QStringLiteral("openbox")), QStringList());
            QVERIFY(windowManager.waitForStarted(apptest::kStepMs));
            // Openbox says the free area on the root window once it manages the screen.
            QTRY_VERIFY_WITH_TIMEOUT(keyboard.managed(), apptest::kStepMs);
        }

        // The desk moves on its own, after the notice.
        DeskProgram program(display.name(), 1);
        program.start();
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(program.pressShortcut(keyboard, false), qPrintable(program.log()));
        // The notice comes over the dialog, the smaller of the two.
        QList<QPair<Window, QSize>> shown;
        QTRY_VERIFY_WITH_TIMEOUT((shown = keyboard.dialogs(program.processId())).size() >= 2, apptest::kStepMs);
        std::sort(shown.begin(), shown.end(), [](const QPair<Window, QSize>& a, const QPair<Window, QSize>& b) {
            return a.second.width() * a.second.height() < b.second.width() * b.second.height();
        });
        const Window notice = shown.first().first;
        QPoint topLeft;
        QImage picture;
        QPoint ok;
        // Painted once it shows a button.
        QTRY_VERIFY_WITH_TIMEOUT(
            (picture = support::windowPicture(display.name(), notice, &topLeft), ok = okButton(picture), !ok.isNull()),
            apptest::kStepMs);
        picture.save(QDir::temp().filePath(QStringLiteral("postura-auto-adjust-notice.png")));

        const auto xdotool = [&](const QStringList& arguments) {
            QProcess tool;
            tool.setProcessEnvironment(program.environment());
            tool.start(QStringLiteral("xdotool"), arguments);
            return tool.waitForFinished(apptest::kStepMs) && tool.exitCode() == 0;
        };
        // The pointer comes from the far corner.
        QVERIFY(xdotool({QStringLiteral("mousemove"), QStringLiteral("0"), QStringLiteral("0")}));
        QTest::qWait(500);
        const int before = program.deskLog().size();
        const QPoint at = topLeft + ok;
        QVERIFY(xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                         QStringLiteral("click"), QStringLiteral("1")}));
        // The desk goes up to the standing height: it gets the go-to again and again until it is there.
        QTRY_VERIFY2_WITH_TIMEOUT(program.deskLog().mid(before).count(kMove) > 3 || !program.isRunning(),
                                  qPrintable(QStringLiteral("the desk got: ") + told(program.deskLog().mid(before))),
                                  apptest::kStepMs);
        program.quit();
        windowManager.kill();
        windowManager.waitForFinished();
    }
};

POSTURA_TEST_CORE_MAIN(TestAdjustKeys)
#include "test_adjust_keys.moc"
