// The built program on a private X server with a notification-area host (trayer): its icon is
// embedded in the host, shows the tooltip on hover, and "postura -q" ends it in order; a real
// click on the icon opens its menu, whose History entry shows the main window on the days of the
// data file; the manual desk's posture question, left open, is asked again at the next start and
// its answer is kept across a restart; usage that cannot be saved is told by the icon and written
// once the data folder is writable again, and settings that cannot be saved are told too. Each
// message is looked for where it reaches the user: in a balloon by the icon on an XEmbed area, as
// a notification on a StatusNotifierItem one, whose host shows the icon, its menu and its clicks
// as a panel does.
#include "core/Resources.h"
#include "data/Database.h"
#include "program_rig.h"
#include "support/PrivateSessionBus.h"
#include "support/ProgramHome.h"
#include "support/ReadOnlyFolder.h"
#include "support/StatusNotifierDesktop.h"
#include "support/TestMain.h"
#include "support/data/FileFixtures.h"
#include "support/data/Inspector.h"
#include "support/data/ReadOnlyFile.h"
#include "support/recorder/PrivateDisplay.h"
#include "support/recorder/WindowPicture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// A tool run to its end: its standard output; ok tells whether it ended with 0 in time.
QString run(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
            bool* ok = nullptr, int timeoutMs = apptest::kStepMs)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    const bool finished = process.waitForFinished(timeoutMs);
    if (!finished) {
        process.kill();
        process.waitForFinished();
    }
    if (ok)
        *ok = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Where a window's line of the X tree puts it on the screen ("22x22+0+0  +1236+1002").
QRect onScreen(const QString& treeLine)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("(\\d+)x(\\d+)[+-]-?\\d+[+-]-?\\d+\\s+\\+(-?\\d+)\\+(-?\\d+)"))
            .match(treeLine);
    if (!match.hasMatch())
        return QRect();
    return QRect(match.captured(3).toInt(), match.captured(4).toInt(), match.captured(1).toInt(),
                 match.captured(2).toInt());
}

// The windows of the X tree below the trayer's panel that belong to the program; panel, when
// given, gets where the panel is.
QStringList embeddedIcons(const QProcessEnvironment& environment, QRect* panel = nullptr)
{
    const QStringList tree = run(QStringLiteral("xwininfo"), QStringList{"-root", "-tree"}, environment).split('\n');
    QStringList icons;
    if (panel)
        *panel = QRect();
    bool inPanel = false;
    int panelIndent = 0;
    for (const QString& line : tree) {
        const int indent = line.indexOf(QRegularExpression(QStringLiteral("\\S")));
        if (line.contains(QStringLiteral("(\"panel\" \"trayer\")"))) {
            inPanel = true;
            panelIndent = indent;
            if (panel)
                *panel = onScreen(line);
            continue;
        }
        if (inPanel && indent >= 0 && indent <= panelIndent)
            inPanel = false;
        if (inPanel && line.contains(QStringLiteral("(\"postura\" \"Postura\")")))
            icons << line.trimmed();
    }
    return icons;
}

// The program's icons in the host once there is exactly one and the host has laid it out in its
// panel, or what there is after two minutes: on a loaded machine the program and the host take their
// time to start, and the host embeds a new icon at its panel's corner, partly outside the panel,
// before it moves the icon to its place (a click there meanwhile misses the icon).
QStringList iconsOnceEmbedded(const QProcessEnvironment& environment)
{
    QStringList icons;
    QRect panel;
    QElapsedTimer waited;
    waited.start();
    while (((icons = embeddedIcons(environment, &panel)).size() != 1 || !panel.contains(onScreen(icons.first()))) &&
           waited.elapsed() < apptest::kStepMs)
        QTest::qWait(100);
    return icons;
}

// Whether "start|stop|position" rows, ordered by their start, are periods of use one after
// another: each ends at or after its start, none begins before the one before it has ended, and
// none is there twice.
bool followOneAnother(const QStringList& periods)
{
    QStringList previous;
    for (const QString& period : periods) {
        const QStringList fields = period.split(QLatin1Char('|'));
        if (fields.size() != 3 || fields.at(1) < fields.at(0))
            return false;
        if (!previous.isEmpty() && (fields.at(0) < previous.at(1) || fields == previous))
            return false;
        previous = fields;
    }
    return true;
}

// What the program wrote on standard error, less the one line Qt writes when the window manager
// drops a modal window's frame in the middle of Qt's look under the pointer at its close: the X
// server then refuses the look into the frame (the race is the window manager's and Qt's).
QString saidBesideTheFrameRace(QProcess& program)
{
    static const QRegularExpression race(
        QStringLiteral("^qt\\.qpa\\.xcb: QXcbConnection: XCB error: 3 \\(BadWindow\\), sequence: \\d+, resource id: "
                       "\\d+, major code: 40 \\(TranslateCoords\\), minor code: 0\n"),
        QRegularExpression::MultilineOption);
    return QString::fromLocal8Bit(program.readAllStandardError()).remove(race);
}

// Every close of a modal window so far, one at least, let the other X clients go on.
bool othersWentOn(const QStringList& modalCloses)
{
    return !modalCloses.isEmpty() && modalCloses.count(QStringLiteral("answered")) == modalCloses.size();
}

// What the program says at its start where no notification area holds its icon.
const QString kNoAreaNotice = QStringLiteral(
    "This desktop has no notification area, so the Korvane Postura icon is not shown. Korvane Postura runs all the "
    "same: start it again (from the applications menu, for instance) to open its window, whose toolbar and tabs, "
    "like the right-click menu of its status panel, offer all that the icon's menu does, Exit too.");

// Whether the process runs (or sleeps): it has not ended, nor is it a zombie waiting for its parent.
bool isAlive(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    // The state follows the parenthesised command name.
    const QByteArray line = stat.readAll();
    const int end = line.lastIndexOf(')');
    return end > 0 && end + 2 < line.size() && line.at(end + 2) != 'Z' && line.at(end + 2) != 'X';
}

// A private session bus with the accessibility bus on it, so the program's windows can be read
// as a screen reader reads them. Both end with the object.
class AccessibilityBus
{
public:
    static QString launcher()
    {
        return QStandardPaths::findExecutable(
            QStringLiteral("at-spi-bus-launcher"),
            {QStringLiteral("/usr/libexec"), QStringLiteral("/usr/lib/at-spi2-core")});
    }

    ~AccessibilityBus()
    {
        if (m_launcher.state() == QProcess::NotRunning)
            return;
        m_launcher.terminate();
        if (!m_launcher.waitForFinished(5000)) {
            m_launcher.kill();
            m_launcher.waitForFinished(2000);
        }
    }

    // The environment gets the session bus's address.
    bool start(QProcessEnvironment& environment)
    {
        if (!m_session.start(apptest::kStepMs, nullptr, environment))
            return false;
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_session.address());
        m_launcher.setProcessEnvironment(environment);
        m_launcher.start(launcher(), {QStringLiteral("--launch-immediately")});
        if (!m_launcher.waitForStarted(5000))
            return false;
        // Qt's bridge registers the program once, at its start: only a bus address it can read
        // from the root window then is connected in time for that.
        QString a11y;
        QElapsedTimer waited;
        waited.start();
        while ((a11y = accessibilityAddress(environment)).isEmpty() && waited.elapsed() < apptest::kStepMs)
            QTest::qWait(100);
        bool set = false;
        if (!a11y.isEmpty())
            run(QStringLiteral("xprop"),
                {QStringLiteral("-root"), QStringLiteral("-f"), QStringLiteral("AT_SPI_BUS"), QStringLiteral("8s"),
                 QStringLiteral("-set"), QStringLiteral("AT_SPI_BUS"), a11y},
                environment, &set);
        return set;
    }

    // The interpreter that reads the accessibility bus: the distribution's, where pyatspi is.
    static QString python()
    {
        const QString system = QStringLiteral("/usr/bin/python3");
        return QFileInfo::exists(system) ? system : QStandardPaths::findExecutable(QStringLiteral("python3"));
    }

private:
    static QString accessibilityAddress(const QProcessEnvironment& environment)
    {
        bool ok = false;
        const QString answer = run(QStringLiteral("dbus-send"),
                                   {QStringLiteral("--session"), QStringLiteral("--print-reply=literal"),
                                    QStringLiteral("--dest=org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                    QStringLiteral("org.a11y.Bus.GetAddress")},
                                   environment, &ok);
        return ok ? answer.trimmed() : QString();
    }

    support::PrivateSessionBus m_session;
    QProcess m_launcher;
};

// What the accessibility reader prints for the program, one "role<TAB>name<TAB>x<TAB>y<TAB>width<TAB>
// height" line per object: everything it shows, or with --choose the menu entry it walked to (the
// reader gives up on that after a minute by itself).
QStringList accessible(const QProcessEnvironment& environment, qint64 pid, const QStringList& arguments = {})
{
    return run(AccessibilityBus::python(),
               QStringList{QStringLiteral(POSTURA_ACCESSIBLE_TREE), QString::number(pid)} + arguments, environment,
               nullptr, 120000)
        .split('\n', Qt::SkipEmptyParts);
}

// The screen rectangle of the first shown object of that role and name, passing over one at the
// given rectangle.
QRect shownRect(const QStringList& objects, const QString& role, const QString& name, const QRect& except = QRect())
{
    for (const QString& object : objects) {
        const QStringList fields = object.split('\t');
        if (fields.size() != 6 || fields.at(0) != role || fields.at(1) != name)
            continue;
        const QRect rect(fields.at(2).toInt(), fields.at(3).toInt(), fields.at(4).toInt(), fields.at(5).toInt());
        if (rect != except)
            return rect;
    }
    return QRect();
}

// The screen rectangles of every shown object of that role and name.
QList<QRect> shownRects(const QStringList& objects, const QString& role, const QString& name)
{
    QList<QRect> rects;
    for (const QString& object : objects) {
        const QStringList fields = object.split('\t');
        if (fields.size() == 6 && fields.at(0) == role && fields.at(1) == name)
            rects << QRect(fields.at(2).toInt(), fields.at(3).toInt(), fields.at(4).toInt(), fields.at(5).toInt());
    }
    return rects;
}

// Reads the program's windows until a label with the text is shown: a reading of the tree takes a
// while, so the wait is bounded by time, not by tries, and by far more than a loaded machine needs.
// objects keeps the last reading, for the message of a failure.
QRect waitForLabel(const QProcessEnvironment& environment, qint64 pid, const QString& text, QStringList& objects)
{
    QRect label;
    const bool shown = QTest::qWaitFor(
        [&] {
            objects = accessible(environment, pid);
            return (label = shownRect(objects, QStringLiteral("label"), text)).isValid();
        },
        apptest::kStepMs);
    return shown ? label : QRect();
}

// A balloon points at the icon: just above it, across its column.
bool pointsAt(const QRect& balloon, const QRect& icon)
{
    return balloon.bottom() < icon.top() && icon.top() - balloon.bottom() < 100 &&
           balloon.left() <= icon.center().x() && icon.center().x() <= balloon.right();
}

void xdotool(const QProcessEnvironment& environment, const QStringList& arguments)
{
    run(QStringLiteral("xdotool"), arguments, environment);
}

void clickAt(const QProcessEnvironment& environment, const QPoint& point, int button)
{
    xdotool(environment, {QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y())});
    xdotool(environment, {QStringLiteral("click"), QString::number(button)});
}

// The two kinds of notification area: one that embeds the icon's window (XEmbed, trayer here),
// and one that shows icons registered over D-Bus (StatusNotifierItem, most desktops), beside a
// notification service that works or, as on some desktops, is missing, refuses the messages or
// never answers; and no area at all, with a notification service on the session bus (GNOME
// without its AppIndicator extension), one that offers no actions, or without one.
enum class Tray
{
    XEmbed,
    StatusNotifierItem,
    StatusNotifierItemWithoutNotifications,
    StatusNotifierItemRefusingNotifications,
    StatusNotifierItemUnansweringNotifications,
    None,
    NoneWithoutActions,
    NoneWithoutNotifications
};

bool isStatusNotifierItem(Tray tray)
{
    return tray == Tray::StatusNotifierItem || tray == Tray::StatusNotifierItemWithoutNotifications ||
           tray == Tray::StatusNotifierItemRefusingNotifications ||
           tray == Tray::StatusNotifierItemUnansweringNotifications;
}

bool hasNoArea(Tray tray)
{
    return tray == Tray::None || tray == Tray::NoneWithoutActions || tray == Tray::NoneWithoutNotifications;
}

// The notification service beside the tray.
support::StatusNotifierDesktop::Notifications notificationsOf(Tray tray)
{
    using Notifications = support::StatusNotifierDesktop::Notifications;
    switch (tray) {
    case Tray::StatusNotifierItemWithoutNotifications:
    case Tray::NoneWithoutNotifications:
        return Notifications::None;
    case Tray::StatusNotifierItemRefusingNotifications:
        return Notifications::Refusing;
    case Tray::StatusNotifierItemUnansweringNotifications:
        return Notifications::Unanswering;
    case Tray::NoneWithoutActions:
        return Notifications::WithoutActions;
    default:
        return Notifications::Offering;
    }
}

// Whether the messages that do not go by the icon come as notifications: else they come in
// windows of the program's own.
bool notificationsWork(Tray tray)
{
    using Notifications = support::StatusNotifierDesktop::Notifications;
    const Notifications notifications = notificationsOf(tray);
    return tray != Tray::XEmbed &&
           (notifications == Notifications::Offering || notifications == Notifications::WithoutActions);
}
} // namespace
Q_DECLARE_METATYPE(Tray)
namespace {

// A private X server that keeps the accessibility bus's address between programs, the bus and a
// notification-area host: what the tests that read the program's windows need. Framed, a window
// manager puts frames around the windows and takes them away when a window goes, at the worst
// moment for the program.
class ReadableDesktop
{
public:
    // Without a screen size, Xvfb's own.
    explicit ReadableDesktop(bool framed = false, Tray tray = Tray::XEmbed, const QSize& screen = QSize())
        : m_framed(framed)
        , m_tray(tray)
        , m_screen(screen)
    {
    }

    ~ReadableDesktop()
    {
        for (QProcess* process : {&m_host, &m_windowManager}) {
            process->kill();
            process->waitForFinished();
        }
    }

    // Empty when the desktop runs; otherwise why it cannot run here.
    QString start()
    {
        for (const char* tool : {"trayer", "xwininfo", "xprop", "xdotool", "dbus-daemon", "dbus-send"}) {
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                return QStringLiteral("%1 is needed (scripts/deps.sh installs it).").arg(tool);
        }
        if (m_framed && QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty())
            return QStringLiteral("openbox is needed (scripts/deps.sh installs it).");
        if (AccessibilityBus::launcher().isEmpty() ||
            QProcess::execute(AccessibilityBus::python(), {QStringLiteral("-c"), QStringLiteral("import pyatspi")}) !=
                0)
            return QStringLiteral("at-spi-bus-launcher and pyatspi are needed (scripts/deps.sh installs them).");
        QString reason;
        // The server keeps the bus address on its root window between programs.
        const QStringList size{QStringLiteral("-screen"), QStringLiteral("0"),
                               QStringLiteral("%1x%2x24").arg(m_screen.width()).arg(m_screen.height())};
        if (!m_display.start(&reason, m_screen.isValid() ? size : QStringList()))
            return reason;
        return QString();
    }

    // The home's environment on this desktop; false when the bus or the host does not start.
    // Without the host, startHost() starts it later.
    bool enter(support::ProgramHome& home, bool withHost = true)
    {
        home.setEnvironmentValue(QStringLiteral("DISPLAY"), QString::fromLatin1(m_display.name()));
        home.setEnvironmentValue(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        environment = home.environment();
        if (!m_bus.start(environment))
            return false;
        if (m_framed && !startWindowManager())
            return false;
        const QString bus = environment.value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        if (m_tray != Tray::XEmbed)
            return m_notificationArea.start(nullptr, bus, withHost && isStatusNotifierItem(m_tray),
                                            notificationsOf(m_tray));
        return !withHost || startHost();
    }

    // The notification area's host ends; true once the program has seen it go (it says so in its log).
    bool stopHost(const support::ProgramHome& home)
    {
        if (isStatusNotifierItem(m_tray)) {
            m_notificationArea.stopHost();
        } else {
            m_host.kill();
            m_host.waitForFinished();
        }
        return QTest::qWaitFor(
            [&] {
                return home.logLines()
                           .filter(QStringLiteral("gui.Controller: No notification area holds the icon"))
                           .size() == 1;
            },
            apptest::kStepMs);
    }

    bool startHost()
    {
        if (isStatusNotifierItem(m_tray))
            return m_notificationArea.startHost();
        m_host.setProcessEnvironment(environment);
        m_host.start(QStandardPaths::findExecutable(QStringLiteral("trayer")),
                     {"--edge", "bottom", "--align", "right", "--widthtype", "pixel", "--width", "100"});
        return m_host.waitForStarted(5000);
    }

    // Starts the program and waits for its icon in the host: where the icon is, or an invalid rectangle.
    QRect launch(QProcess& program)
    {
        if (!startProgram(program))
            return QRect();
        return embeddedIcon();
    }

    // Where the running program's icon is once the host has laid it out, or an invalid rectangle.
    QRect embeddedIcon() const
    {
        const QStringList icons = iconsOnceEmbedded(environment);
        return icons.size() == 1 ? onScreen(icons.first()) : QRect();
    }

    // Whether the notification area has the running program's icon, once it has; without an area,
    // whether the program has said that it has none.
    bool iconInArea()
    {
        if (hasNoArea(m_tray))
            return messageWithoutArea(kNoAreaNotice).isEmpty();
        if (isStatusNotifierItem(m_tray))
            return !(m_item = m_notificationArea.waitForItem(apptest::kStepMs)).isEmpty();
        m_icon = embeddedIcon();
        return m_icon.isValid();
    }

    // Starts the program and waits until the notification area has its icon.
    bool launchInArea(QProcess& program) { return startProgram(program) && iconInArea(); }

    // What the notification area holds, for the message of a failure.
    QString areaContents() const
    {
        if (isStatusNotifierItem(m_tray))
            return QStringLiteral("registered icons: ") + m_notificationArea.items().join(' ');
        return embeddedIcons(environment).join('\n');
    }

    // Empty once the text has reached the user by the icon: in a balloon pointing at it on an
    // XEmbed area, as a notification on a StatusNotifierItem one; without an area, as a
    // notification; and where the notification service does not work, in a window of the
    // program's own that the user can read and close. Otherwise what the user got.
    QString waitForMessage(qint64 pid, const QString& text)
    {
        if (m_tray != Tray::XEmbed && !notificationsWork(m_tray))
            return ownMessage(pid, text);
        if (hasNoArea(m_tray))
            return messageWithoutArea(text, pid);
        if (isStatusNotifierItem(m_tray)) {
            const auto told = [&] {
                for (const support::StatusNotifierDesktop::Notification& notification :
                     m_notificationArea.notifications()) {
                    if (notification.body == text && notification.summary == QLatin1String("Korvane Postura"))
                        return true;
                }
                return false;
            };
            if (QTest::qWaitFor(told, apptest::kStepMs))
                return QString();
            QStringList got;
            for (const support::StatusNotifierDesktop::Notification& notification : m_notificationArea.notifications())
                got << notification.summary + QStringLiteral(": ") + notification.body;
            return QStringLiteral("notifications: ") + got.join('\n');
        }
        QStringList objects;
        const QRect message = waitForLabel(environment, pid, text, objects);
        return message.isValid() && pointsAt(message, m_icon) ? QString() : objects.join('\n');
    }

    // Empty once the text has reached the user the way a message does where no notification area
    // holds the icon: as a notification where the bus has a notification service, else in a window
    // of the program's own (the program's pid, or the latest started). Otherwise what the user got.
    QString messageWithoutArea(const QString& text, qint64 pid = 0)
    {
        if (notificationsWork(m_tray)) {
            if (QTest::qWaitFor([&] { return notified(text) > 0; }, apptest::kStepMs))
                return QString();
            QStringList got;
            for (const support::StatusNotifierDesktop::Notification& notification : m_notificationArea.notifications())
                got << notification.summary + QStringLiteral(": ") + notification.body;
            return QStringLiteral("notifications: ") + got.join('\n');
        }
        QStringList objects;
        return waitForLabel(environment, pid ? pid : m_programPid, text, objects).isValid() ? QString()
                                                                                            : objects.join('\n');
    }

    // Empty once the text shows in a window of the program's own, wholly on the screen, and that
    // window's OK has closed it. Otherwise what the program showed.
    QString ownMessage(qint64 pid, const QString& text)
    {
        QStringList objects;
        const QRect label = waitForLabel(environment, pid, text, objects);
        if (!label.isValid() || !screen().contains(label))
            return objects.join('\n');
        // The OK is that of its window: the smallest object around the text that holds one.
        const QList<QRect> oks = shownRects(objects, QStringLiteral("push button"), QStringLiteral("OK"));
        QRect window;
        QRect ok;
        for (const QString& object : objects) {
            const QStringList fields = object.split('\t');
            if (fields.size() != 6)
                continue;
            const QRect rect(fields.at(2).toInt(), fields.at(3).toInt(), fields.at(4).toInt(), fields.at(5).toInt());
            if (!rect.contains(label) ||
                (window.isValid() && rect.width() * rect.height() >= window.width() * window.height()))
                continue;
            for (const QRect& button : oks) {
                if (rect.contains(button)) {
                    window = rect;
                    ok = button;
                }
            }
        }
        if (!ok.isValid() || !screen().contains(ok))
            return QStringLiteral("no OK in its window:\n") + objects.join('\n');
        clickAt(environment, ok.center(), 1);
        if (!QTest::qWaitFor(
                [&] {
                    objects = accessible(environment, pid);
                    return !shownRect(objects, QStringLiteral("label"), text).isValid();
                },
                apptest::kStepMs))
            return QStringLiteral("not closed by its OK:\n") + objects.join('\n');
        return QString();
    }

    // The X screen.
    QRect screen() const
    {
        const QString root = run(QStringLiteral("xwininfo"), {QStringLiteral("-root")}, environment);
        const QRegularExpressionMatch width = QRegularExpression(QStringLiteral("Width: (\\d+)")).match(root);
        const QRegularExpressionMatch height = QRegularExpression(QStringLiteral("Height: (\\d+)")).match(root);
        return QRect(0, 0, width.captured(1).toInt(), height.captured(1).toInt());
    }

    // How many notifications from the program had the text.
    int notified(const QString& text) const
    {
        int count = 0;
        for (const support::StatusNotifierDesktop::Notification& notification : m_notificationArea.notifications())
            count += notification.body == text && notification.summary == QLatin1String("Korvane Postura");
        return count;
    }

    // The StatusNotifierItem area's side: the icon's menu and clicks as a panel gives them.
    support::StatusNotifierDesktop& notificationArea() { return m_notificationArea; }
    QByteArray displayName() const { return m_display.name(); }
    QString item() const { return m_item; }

    // On this desktop: starts the program at a manual desk, answers its question with "I'm sitting"
    // (the question holds the input of every other window, the icon's too) and opens the main
    // window's History from the icon's menu. Empty when done; else what did not show.
    QString openHistory(support::ProgramHome& home, QProcess& program)
    {
        if (!enter(home))
            return QStringLiteral("the desktop did not start");
        const QRect icon = launch(program);
        if (!icon.isValid())
            return embeddedIcons(environment).join('\n');
        if (!clickButton(program.processId(), QStringLiteral("I'm sitting")))
            return QStringLiteral("the posture question with its \"I'm sitting\" button");
        if (!chooseHistory(program.processId(), icon))
            return QStringLiteral("the icon's menu with its History entry");
        return QString();
    }

    bool startProgram(QProcess& program)
    {
        QProcessEnvironment programEnvironment = environment;
        if (m_framed) {
            programEnvironment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(POSTURA_TEST_WM_HOLD));
            programEnvironment.insert(QStringLiteral("POSTURA_TEST_WM_PID"),
                                      QString::number(m_windowManager.processId()));
            programEnvironment.insert(QStringLiteral("POSTURA_TEST_UNMAP_REPORT"), unmapReport());
        }
        program.setProcessEnvironment(programEnvironment);
        program.start(QStringLiteral(POSTURA_EXECUTABLE), QStringList());
        const bool started = program.waitForStarted(5000);
        m_programPid = program.processId();
        return started;
    }

    // Where the push button of that name (other than one at `except`) shows once it does and stays
    // there (a window manager may place its window again once the window is on the screen); an
    // invalid rectangle when it does not.
    QRect shownButton(qint64 pid, const QString& name, const QRect& except = QRect())
    {
        QRect button;
        QRect before;
        const bool shown = QTest::qWaitFor(
            [&] {
                before = button;
                button = shownRect(accessible(environment, pid), QStringLiteral("push button"), name, except);
                return button.isValid() && button == before;
            },
            apptest::kStepMs);
        return shown ? button : QRect();
    }

    // The push button of that name, once shown, clicked: true when it has then gone, or the
    // button named as the one that goes with it (a window that shows next may have one like it).
    bool clickButton(qint64 pid, const QString& name, const QString& goneWith = QString())
    {
        const QRect button = shownButton(pid, name);
        if (!button.isValid())
            return false;
        clickAt(environment, button.center(), 1);
        const QString gone = goneWith.isEmpty() ? name : goneWith;
        return QTest::qWaitFor(
            [&] { return !shownRect(accessible(environment, pid), QStringLiteral("push button"), gone).isValid(); },
            apptest::kStepMs);
    }

    // A real right click on the icon opens its menu; the History entry is walked to with the Down
    // key and chosen with a real click. False when the menu or its entry did not show.
    bool chooseHistory(qint64 pid, const QRect& icon)
    {
        QRect entry;
        for (int attempt = 0; attempt < 3 && !entry.isValid(); ++attempt) {
            clickAt(environment, icon.center(), 3);
            entry = shownRect(accessible(environment, pid, {QStringLiteral("--choose"), QStringLiteral("History")}),
                              QStringLiteral("menu item"), QStringLiteral("History"));
            if (!entry.isValid())
                xdotool(environment, {QStringLiteral("key"), QStringLiteral("Escape")});
        }
        if (entry.isValid())
            clickAt(environment, entry.center(), 1);
        return entry.isValid();
    }

    // Framed: how another X client fared at each close of a modal window of the programs started
    // so far, "answered" or "held" (the display served the program alone).
    QStringList modalCloses() const
    {
        QFile report(unmapReport());
        if (!report.open(QIODevice::ReadOnly))
            return QStringList();
        return QString::fromLatin1(report.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    QProcessEnvironment environment;

private:
    QString unmapReport() const { return m_reports.filePath(QStringLiteral("unmaps")); }

    // Openbox, as the program meets it on many desktops; true once it manages the screen.
    bool startWindowManager()
    {
        m_windowManager.setProcessEnvironment(environment);
        m_windowManager.start(QStandardPaths::findExecutable(QStringLiteral("openbox")), QStringList());
        if (!m_windowManager.waitForStarted(5000))
            return false;
        return QTest::qWaitFor(
            [&] {
                return run(QStringLiteral("xprop"),
                           {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")}, environment)
                    .contains(QStringLiteral("window id"));
            },
            apptest::kStepMs);
    }

    bool m_framed = false;
    Tray m_tray = Tray::XEmbed;
    qint64 m_programPid = 0;
    QRect m_icon;
    QString m_item;
    QTemporaryDir m_reports;
    QSize m_screen;
    support::PrivateDisplay m_display;
    AccessibilityBus m_bus;
    support::StatusNotifierDesktop m_notificationArea;
    QProcess m_windowManager;
    QProcess m_host;
};

// A small private file system laid over a folder, which can be made read-only for everyone, root
// too (mode bits do not hold root back). The folder's files are copied in; the file system is
// taken away with the object, whatever the test's end.
class MountedFolder
{
public:
    explicit MountedFolder(const QString& folder)
        : m_folder(folder)
    {
    }
    ~MountedFolder()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), m_folder});
    }
    MountedFolder(const MountedFolder&) = delete;
    MountedFolder& operator=(const MountedFolder&) = delete;

    // Empty once mounted with the files in it; otherwise why not. Whether the mount itself was
    // refused tells isMounted().
    QString mount()
    {
        if (::geteuid() != 0)
            return QStringLiteral("Only root may mount a file system over the data folder.");
        const QDir folder(m_folder);
        QHash<QString, QByteArray> files;
        for (const QString& name : folder.entryList(QDir::Files)) {
            QFile file(folder.filePath(name));
            if (!file.open(QIODevice::ReadOnly))
                return QStringLiteral("%1 cannot be read.").arg(file.fileName());
            files.insert(name, file.readAll());
        }
        QProcess mount;
        mount.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                              QStringLiteral("size=8m"), QStringLiteral("tmpfs"), m_folder});
        if (!mount.waitForFinished(5000) || mount.exitStatus() != QProcess::NormalExit || mount.exitCode() != 0)
            return QStringLiteral("A file system cannot be mounted here: %1")
                .arg(QString::fromLocal8Bit(mount.readAllStandardError()).trimmed());
        m_mounted = true;
        for (auto file = files.cbegin(); file != files.cend(); ++file) {
            QFile copy(folder.filePath(file.key()));
            if (!copy.open(QIODevice::WriteOnly) || copy.write(file.value()) != file.value().size())
                return QStringLiteral("%1 cannot be written.").arg(copy.fileName());
        }
        return QString();
    }

    bool isMounted() const { return m_mounted; }

    // A remount to read-only is refused while the program has a file in the folder open for
    // writing (its log, a save on the way), so it is asked again until it is done.
    bool setWritable(bool writable)
    {
        return QTest::qWaitFor(
            [&] {
                return QProcess::execute(QStringLiteral("mount"),
                                         {QStringLiteral("-o"),
                                          writable ? QStringLiteral("remount,rw") : QStringLiteral("remount,ro"),
                                          m_folder}) == 0;
            },
            apptest::kStepMs);
    }

private:
    QString m_folder;
    bool m_mounted = false;
};
} // namespace

class TestTray : public QObject
{
    Q_OBJECT

private slots:
    void trayIconInTheHostAndQuitFromASecondStart()
    {
        const QString trayer = QStandardPaths::findExecutable(QStringLiteral("trayer"));
        if (trayer.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("xwininfo")).isEmpty())
            QSKIP("trayer and xwininfo are needed (scripts/deps.sh installs them).");
        support::PrivateDisplay display;
        QString reason;
        if (!display.start(&reason))
            QSKIP(qPrintable(reason));

        support::ProgramHome home(QStringLiteral("xcb"));
        home.setEnvironmentValue(QStringLiteral("DISPLAY"), QString::fromLatin1(display.name()));
        QProcessEnvironment environment = home.environment();

        QProcess host;
        host.setProcessEnvironment(environment);
        host.start(trayer,
                   QStringList{"--edge", "bottom", "--align", "right", "--widthtype", "pixel", "--width", "100"});
        QVERIFY(host.waitForStarted(5000));

        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(POSTURA_EXECUTABLE), QStringList());
        QVERIFY2(program.waitForStarted(5000), qPrintable(program.errorString()));
        const QStringList icons = iconsOnceEmbedded(environment);
        QVERIFY2(icons.size() == 1, qPrintable(icons.join('\n') + QString::fromLocal8Bit(host.readAllStandardError())));

        // A second plain start ends at once and leaves the running one alone.
        QProcess second;
        second.setProcessEnvironment(environment);
        second.start(QStringLiteral(POSTURA_EXECUTABLE), QStringList());
        QVERIFY(second.waitForFinished(apptest::kStepMs));
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(program.state(), QProcess::Running);

        apptest::quit(environment, program);
        host.kill();
        host.waitForFinished();

        // Only the instance that ran wrote the log (the second start and the quit hand over to it);
        // its shutdown lines come last.
        const QStringList lines = home.logLines();
        QVERIFY(lines.size() >= 2);
        QVERIFY2(lines.at(lines.size() - 2).endsWith(QStringLiteral("[SYSTEM] core: Application shutdown.")),
                 qPrintable(lines.join('\n')));
        QCOMPARE(lines.last(), QString());
        QCOMPARE(lines.filter(QStringLiteral("core: Application startup.")).size(), 1);
        QCOMPARE(lines.filter(QStringLiteral("core: Application shutdown.")).size(), 1);
        QCOMPARE(lines.filter(QStringLiteral("core: user=")).size(), 1);
    }

    void theMenuOpensTheMainWindowOnTheRecordedDays()
    {
        ReadableDesktop desktop;
        const QString unavailable = desktop.start();
        if (!unavailable.isEmpty())
            QSKIP(qPrintable(unavailable));

        // Four days of use, the last one today, whatever the program adds to today meanwhile.
        support::ProgramHome home(QStringLiteral("xcb"));
        core::Resources_::instance().initialize();
        const QDate today = QDate::currentDate();
        {
            data::Database db(home.dataFilePath());
            QVERIFY(db.open());
            for (int back = 3; back >= 0; --back) {
                data::record::ComputerUse use;
                use.DateStart = QDateTime(today.addDays(-back), QTime(0, 0, 1));
                use.DateStop = use.DateStart.addSecs(600);
                QVERIFY(db.insertComputerUse(use));
                data::record::daily::Usage usage;
                usage.Date = use.DateStart.date();
                usage.Total = 7200;
                usage.TotalStanding = 1800;
                QVERIFY(db.insertDailyUsage(usage));
            }
        }
        QProcess program;
        const QString failed = desktop.openHistory(home, program);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        const QProcessEnvironment& environment = desktop.environment;
        const qint64 pid = program.processId();

        const QString days =
            QStringLiteral("4 days recorded since %1")
                .arg(QLocale(QLocale::English).toString(today.addDays(-3), QStringLiteral("d MMM yyyy")));
        QStringList objects;
        QTRY_VERIFY2_WITH_TIMEOUT(
            (objects = accessible(environment, pid), shownRect(objects, QStringLiteral("label"), days).isValid()),
            qPrintable(objects.join('\n')), apptest::kStepMs);
        QVERIFY(shownRect(objects, QStringLiteral("page tab"), QStringLiteral("History")).isValid());

        apptest::quit(environment, program);
    }

    // On a StatusNotifierItem area the icon's menu holds the seven entries, in order, and what a
    // panel does with the icon acts as on an XEmbed area: History from the menu opens the main
    // window on that page, a click opens the adjust step.
    void theRegisteredIconActsAsTheEmbeddedOne_data()
    {
        QTest::addColumn<QString>("entry"); // the menu entry chosen; none: a click on the icon
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("shown");
        QTest::newRow("History from the menu") << "History"
                                               << "page tab"
                                               << "History";
        QTest::newRow("click") << QString() << "label"
                               << "Adjust your workstation to standing height";
    }

    void theRegisteredIconActsAsTheEmbeddedOne()
    {
        QFETCH(QString, entry);
        QFETCH(QString, role);
        QFETCH(QString, shown);
        ReadableDesktop desktop(false, Tray::StatusNotifierItem);
        const QString unavailable = desktop.start();
        if (!unavailable.isEmpty())
            QSKIP(qPrintable(unavailable));
        support::ProgramHome home(QStringLiteral("xcb"));
        QVERIFY(desktop.enter(home));
        QProcess program;
        QVERIFY2(desktop.launchInArea(program), qPrintable(desktop.areaContents()));
        const qint64 pid = program.processId();
        QVERIFY(desktop.clickButton(pid, QStringLiteral("I'm sitting")));
        QVERIFY(!shownRect(accessible(desktop.environment, pid), role, shown).isValid());

        support::StatusNotifierDesktop& area = desktop.notificationArea();
        QStringList labels;
        int chosen = 0;
        for (const support::StatusNotifierDesktop::MenuEntry& menuEntry : area.menu(desktop.item())) {
            if (menuEntry.separator)
                continue;
            labels << menuEntry.label;
            if (menuEntry.label == entry)
                chosen = menuEntry.id;
        }
        QCOMPARE(labels, (QStringList{"Adjust workstation", "Standby", "Display status panel", "History", "Settings",
                                      "Sync with server", "Exit"}));
        if (entry.isEmpty())
            QVERIFY(area.activate(desktop.item()));
        else
            QVERIFY(area.clickMenuEntry(desktop.item(), chosen));
        QStringList objects;
        QTRY_VERIFY2_WITH_TIMEOUT(
            (objects = accessible(desktop.environment, pid), shownRect(objects, role, shown).isValid()),
            qPrintable(objects.join('\n')), apptest::kStepMs);

        apptest::quit(desktop.environment, program);
    }

    // The manual desk's question left open at a quit is asked again at the next start; once
    // answered, the answer outlives a quit: the next start asks nothing, goes on standing and
    // says nothing on standard error, and neither does the answer.
    void theManualDeskAnswerOutlivesARestart()
    {
        ReadableDesktop desktop(true);
        const QString unavailable = desktop.start();
        if (!unavailable.isEmpty())
            QSKIP(qPrintable(unavailable));
        support::ProgramHome home(QStringLiteral("xcb"));
        QVERIFY(desktop.enter(home));
        // The test runner's rule that keeps Qt's platform messages out of its own output would keep
        // them from the program's standard error too, where they are looked for here.
        desktop.environment.remove(QStringLiteral("QT_LOGGING_RULES"));
        const QProcessEnvironment& environment = desktop.environment;
        const QString standing = QStringLiteral("I'm standing");

        QProcess unanswered;
        QVERIFY(desktop.launch(unanswered).isValid());
        QVERIFY(desktop.shownButton(unanswered.processId(), standing).isValid());
        apptest::quit(environment, unanswered);

        QProcess answered;
        QVERIFY(desktop.launch(answered).isValid());
        QVERIFY2(desktop.clickButton(answered.processId(), standing), "the question asked again");
        apptest::quit(environment, answered);
        // The question's window, taken away under the pointer, loses its frame meanwhile.
        const QString answerSaid = saidBesideTheFrameRace(answered);
        QVERIFY2(answerSaid.isEmpty(), qPrintable(answerSaid));
        QVERIFY2(othersWentOn(desktop.modalCloses()), qPrintable(desktop.modalCloses().join(' ')));

        QProcess restored;
        const QRect icon = desktop.launch(restored);
        QVERIFY(icon.isValid());
        // An open question would hold the icon's input too, so its menu would not open.
        const qint64 pid = restored.processId();
        QVERIFY2(desktop.chooseHistory(pid, icon), "the icon's menu with its History entry");
        QStringList objects;
        QTRY_VERIFY2_WITH_TIMEOUT((objects = accessible(environment, pid),
                                   shownRect(objects, QStringLiteral("label"), QStringLiteral("Stand")).isValid()),
                                  qPrintable(objects.join('\n')), apptest::kStepMs);
        for (const QString& question : {QStringLiteral("I'm sitting"), standing})
            QVERIFY(!shownRect(objects, QStringLiteral("push button"), question).isValid());

        apptest::quit(environment, restored);
        // A window shown and taken away at once makes the X server refuse its focus, which Qt says here.
        const QString said = saidBesideTheFrameRace(restored);
        QVERIFY2(said.isEmpty(), qPrintable(said));
        QVERIFY2(othersWentOn(desktop.modalCloses()), qPrintable(desktop.modalCloses().join(' ')));
    }

    // The other answers to the manual desk's question say nothing on standard error either.
    void anAnswerSaysNothing_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("sitting") << QStringLiteral("I'm sitting");
        QTest::newRow("standby") << QStringLiteral("Standby");
    }

    void anAnswerSaysNothing()
    {
        QFETCH(QString, answer);
        ReadableDesktop desktop(true);
        const QString unavailable = desktop.start();
        if (!unavailable.isEmpty())
            QSKIP(qPrintable(unavailable));
        support::ProgramHome home(QStringLiteral("xcb"));
        QVERIFY(desktop.enter(home));
        desktop.environment.remove(QStringLiteral("QT_LOGGING_RULES"));

        QProcess program;
        QVERIFY(desktop.launch(program).isValid());
        // The status panel that shows in standby has a "Standby" button of its own.
        QVERIFY(desktop.clickButton(program.processId(), answer, QStringLiteral("I'm standing")));
        apptest::quit(desktop.environment, program);
        const QString said = saidBesideTheFrameRace(program);
        QVERIFY2(said.isEmpty(), qPrintable(said));
        QVERIFY2(othersWentOn(desktop.modalCloses()), qPrintable(desktop.modalCloses().join(' ')));
    }

    // A first start opens the setup; cancelled, it asks whether to leave it, in a message box.
    // Neither the box nor the setup says anything on standard error when it goes: the box first
    // keeps the setup, then leaves it, and the program ends.
    void leavingTheFirstSetupSaysNothing()
    {
        ReadableDesktop desktop(true);
        const QString unavailable = desktop.start();
        if (!unavailable.isEmpty())
            QSKIP(qPrintable(unavailable));
        support::ProgramHome home(QStringLiteral("xcb"));
        QVERIFY(QFile::remove(home.settingsFilePath()));
        QVERIFY(desktop.enter(home));
        desktop.environment.remove(QStringLiteral("QT_LOGGING_RULES"));
        const QString cancel = QStringLiteral("Cancel");

        QProcess program;
        QVERIFY(desktop.startProgram(program));
        const qint64 pid = program.processId();
        QRect setupCancel = desktop.shownButton(pid, cancel);
        QVERIFY(setupCancel.isValid());
        for (const QString& answer : {cancel, QStringLiteral("OK")}) {
            // The setup's Cancel is clicked again, where it is read anew, while no box has come: on a
            // loaded machine the window manager may place the setup's window after it has shown. A
            // click on the setup while the box is up goes nowhere: the box holds the setup's input.
            QElapsedTimer asked;
            asked.start();
            for (bool again = false; asked.elapsed() < apptest::kStepMs; again = true) {
                if (again)
                    setupCancel = desktop.shownButton(pid, cancel);
                QVERIFY(setupCancel.isValid());
                clickAt(desktop.environment, setupCancel.center(), 1);
                if (QTest::qWaitFor(
                        [&] {
                            return shownRect(accessible(desktop.environment, pid), QStringLiteral("push button"),
                                             answer, setupCancel)
                                .isValid();
                        },
                        20000))
                    break;
            }
            const QRect button = desktop.shownButton(pid, answer, setupCancel);
            QVERIFY2(button.isValid(), qPrintable(answer));
            clickAt(desktop.environment, button.center(), 1);
            if (answer == cancel)
                QVERIFY(QTest::qWaitFor(
                    [&] {
                        return !shownRect(accessible(desktop.environment, pid), QStringLiteral("push button"),
                                          QStringLiteral("OK"))
                                    .isValid();
                    },
                    apptest::kStepMs));
        }
        QVERIFY(program.waitForFinished(apptest::kStepMs));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        const QString said = saidBesideTheFrameRace(program);
        QVERIFY2(said.isEmpty(), qPrintable(said));
        // The box and the setup both went.
        QVERIFY2(othersWentOn(desktop.modalCloses()) && desktop.modalCloses().size() >= 2,
                 qPrintable(desktop.modalCloses().join(' ')));
    }

    // A browser that was not running yet when the user asked for the feedback page (from the main
    // window) is started by xdg-open and goes on after xdg-open has ended; it writes on standard error only once the
    // program has quit, and lives on: nothing it writes to is the program's.
    void aBrowserStartedForTheUserOutlivesTheProgram()
    {
        ReadableDesktop desktop;
        const QString unavailable = desktop.start();
        if (!unavailable.isEmpty())
            QSKIP(qPrintable(unavailable));
        support::ProgramHome home(QStringLiteral("xcb"));
        QTemporaryDir programs;
        QVERIFY(programs.isValid());
        const QString xdgOpen = programs.filePath(QStringLiteral("xdg-open"));
        {
            QFile script(xdgOpen);
            QVERIFY(script.open(QIODevice::WriteOnly));
            script.write("#!/bin/sh\n"
                         "folder=\"${0%/*}\"\n"
                         "(\n"
                         "    while [ ! -e \"$folder/write\" ]; do /bin/sleep 0.1; done\n"
                         "    /bin/readlink /proc/self/fd/2 > \"$folder/stderr\"\n"
                         "    echo 'browser: still starting' >&2\n"
                         "    echo 'browser: still here' >&2\n"
                         "    : > \"$folder/written\"\n"
                         "    exec /bin/sleep 600\n"
                         ") &\n"
                         "echo $! > \"$folder/browser\"\n"
                         "echo 'xdg-open: opening in the background' >&2\n"
                         "exit 0\n");
            script.close();
            QVERIFY(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        }
        home.setEnvironmentValue(QStringLiteral("PATH"),
                                 programs.path() + QLatin1Char(':') + home.environment().value(QStringLiteral("PATH")));
        QProcess program;
        const QString failed = desktop.openHistory(home, program);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        const QProcessEnvironment& environment = desktop.environment;
        const qint64 pid = program.processId();
        const QRect feedback = desktop.shownButton(pid, QStringLiteral("Questions or Feedback?"));
        QVERIFY2(feedback.isValid(), "the main window's feedback button");
        clickAt(environment, feedback.center(), 1);
        const QString browserFile = programs.filePath(QStringLiteral("browser"));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(browserFile).size() > 0, apptest::kStepMs);
        QFile browserPid(browserFile);
        QVERIFY(browserPid.open(QIODevice::ReadOnly));
        const pid_t browser = pid_t(browserPid.readAll().trimmed().toInt());
        QVERIFY(browser > 0);
        apptest::quit(environment, program);

        QFile write(programs.filePath(QStringLiteral("write")));
        QVERIFY(write.open(QIODevice::WriteOnly));
        write.close();
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(programs.filePath(QStringLiteral("written"))) || !isAlive(browser),
                                 apptest::kStepMs);
        QFile target(programs.filePath(QStringLiteral("stderr")));
        QVERIFY(target.open(QIODevice::ReadOnly));
        const QByteArray standardError = target.readAll().trimmed();
        const bool alive = isAlive(browser);
        ::kill(browser, SIGKILL);
        QVERIFY2(alive, "the browser was killed by its writes");
        QVERIFY(QFile::exists(programs.filePath(QStringLiteral("written"))));
        QVERIFY2(!standardError.startsWith("pipe:") && !standardError.startsWith("socket:"), standardError.constData());
        // What xdg-open said is nowhere: not on the program's standard error, not in its log.
        QVERIFY(!program.readAllStandardError().contains("opening in the background"));
        QVERIFY(home.logLines().filter(QStringLiteral("opening in the background")).isEmpty());
    }

    // The data folder turns read-only while the program runs: the program runs on and keeps the
    // usage; once persisting has failed for a whole interval its message by the tray icon tells
    // the user why, and once the folder is writable again the usage of that time is written, once.
    // So it is without a notification area, and where one comes 10 s after the start: its host
    // then gets the icon, and the message goes by it.
    void usageThatCannotBeSavedIsToldThroughTheTray_data()
    {
        QTest::addColumn<Tray>("tray");
        QTest::addColumn<QString>("host"); // "first", "10 s after the start" or "gone after the start"
        QTest::newRow("XEmbed") << Tray::XEmbed << "first";
        QTest::newRow("StatusNotifierItem") << Tray::StatusNotifierItem << "first";
        QTest::newRow("none") << Tray::None << "first";
        QTest::newRow("none, no notification service") << Tray::NoneWithoutNotifications << "first";
        QTest::newRow("XEmbed, host 10 s after the start") << Tray::XEmbed << "10 s after the start";
        QTest::newRow("StatusNotifierItem, host 10 s after the start")
            << Tray::StatusNotifierItem << "10 s after the start";
        QTest::newRow("XEmbed, host gone after the start") << Tray::XEmbed << "gone after the start";
        QTest::newRow("StatusNotifierItem, host gone after the start")
            << Tray::StatusNotifierItem << "gone after the start";
    }

    void usageThatCannotBeSavedIsToldThroughTheTray()
    {
        QFETCH(Tray, tray);
        QFETCH(QString, host);
        const bool hostLater = host == QLatin1String("10 s after the start");
        const bool hostGone = host == QLatin1String("gone after the start");
        ReadableDesktop desktop(false, tray);
        const QString unavailable = desktop.start();
        if (!unavailable.isEmpty())
            QSKIP(qPrintable(unavailable));
        support::ProgramHome home(QStringLiteral("xcb"));
        // The folder is writable at the start, so that only the usage cannot be saved.
        MountedFolder folder(home.dataFolder());
        const QString notMounted = folder.mount();
        if (!folder.isMounted())
            QSKIP(qPrintable(notMounted));
        QVERIFY2(notMounted.isEmpty(), qPrintable(notMounted));
        home.setEnvironmentValue(QStringLiteral("POSTURA_TEST_PERSIST_MS"), QStringLiteral("1000"));
        QVERIFY(desktop.enter(home, !hostLater));
        const QProcessEnvironment& environment = desktop.environment;

        QProcess program;
        if (hostLater) {
            QVERIFY(desktop.startProgram(program));
            const QString notice = desktop.messageWithoutArea(kNoAreaNotice, program.processId());
            QVERIFY2(notice.isEmpty(), qPrintable(notice));
            // As a panel that starts a while after the program at a login.
            QTest::qWait(10000);
            QVERIFY(desktop.startHost());
        } else {
            QVERIFY(desktop.startProgram(program));
        }
        QVERIFY2(desktop.iconInArea(), qPrintable(desktop.areaContents()));
        const qint64 pid = program.processId();
        if (hostGone)
            QVERIFY(desktop.stopHost(home));
        const QString readOnlySince = QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
        QVERIFY(folder.setWritable(false));
        // The user answers the posture question with a real click: computer use to keep.
        QVERIFY(desktop.clickButton(pid, QStringLiteral("I'm standing")));

        // The log lies in the same folder, so the first failure is said on standard error.
        const QRegularExpression failed(
            QStringLiteral("^postura: The usage data could not be written to %1 \\((.+)\\); ")
                .arg(QRegularExpression::escape(home.dataFilePath())),
            QRegularExpression::MultilineOption);
        QString standardError;
        QRegularExpressionMatch failure;
        QTRY_VERIFY2_WITH_TIMEOUT((standardError += QString::fromLocal8Bit(program.readAllStandardError()),
                                   (failure = failed.match(standardError)).hasMatch()),
                                  qPrintable(standardError), apptest::kStepMs);
        const QString told = QStringLiteral("Your usage could not be saved for a while. %1 It is kept and saved as "
                                            "soon as that works again.")
                                 .arg(failure.captured(1));
        const QString got = hostGone ? desktop.messageWithoutArea(told, pid) : desktop.waitForMessage(pid, told);
        QVERIFY2(got.isEmpty(), qPrintable(got));

        const QString writableSince = QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
        // The click's press and release make one period or two: the answer may change the posture
        // between them, and every persist, failed or not, closes the open period.
        const QString keptUse = QStringLiteral("SELECT DateStart, DateStop, DeskPosition FROM ComputerUse WHERE "
                                               "DateStart >= '%1' AND DateStart < '%2' ORDER BY DateStart, "
                                               "DateStop, DeskPosition")
                                    .arg(readOnlySince, writableSince);
        QCOMPARE(support::data::inspectRows(home.dataFilePath(), keptUse), QStringList());
        support::data::closeInspector(home.dataFilePath());
        QVERIFY(folder.setWritable(true));
        // The kept periods are written together, at the first persist that can write.
        QStringList kept;
        QTRY_VERIFY_WITH_TIMEOUT(!(kept = support::data::inspectRows(home.dataFilePath(), keptUse)).isEmpty(),
                                 apptest::kStepMs);
        support::data::closeInspector(home.dataFilePath());
        QVERIFY2(followOneAnother(kept), qPrintable(kept.join('\n')));
        // The later persists and the one at the quit write none of them again.
        apptest::quit(environment, program);
        QCOMPARE(support::data::inspectRows(home.dataFilePath(), keptUse), kept);
        support::data::closeInspector(home.dataFilePath());
    }

    // No socket for the instance check can be made anywhere (no runtime folder, a read-only home, the
    // temporary folder's name taken by an open folder): the message by the icon says so, in a window
    // of the program's own where the notification service does not work.
    void noInstanceCheckIsToldThroughTheTray_data()
    {
        QTest::addColumn<Tray>("tray");
        QTest::newRow("XEmbed") << Tray::XEmbed;
        QTest::newRow("StatusNotifierItem") << Tray::StatusNotifierItem;
        QTest::newRow("StatusNotifierItem, no notification service") << Tray::StatusNotifierItemWithoutNotifications;
        QTest::newRow("StatusNotifierItem, notification service refusing")
            << Tray::StatusNotifierItemRefusingNotifications;
        QTest::newRow("StatusNotifierItem, notification service not answering")
            << Tray::StatusNotifierItemUnansweringNotifications;
        QTest::newRow("none") << Tray::None;
        QTest::newRow("none, no notification service") << Tray::NoneWithoutNotifications;
    }

    void noInstanceCheckIsToldThroughTheTray()
    {
        QFETCH(Tray, tray);
        ReadableDesktop desktop(false, tray);
        const QString unavailable = desktop.start();
        if (!unavailable.isEmpty())
            QSKIP(qPrintable(unavailable));
        support::ProgramHome home(QStringLiteral("xcb"));
        QTemporaryDir places;
        const QString userHome = places.filePath(QStringLiteral("home"));
        const QString temporary = places.filePath(QStringLiteral("tmp"));
        const QString taken = QStringLiteral("%1/postura-%2").arg(temporary).arg(::getuid());
        QVERIFY(QDir().mkpath(taken));
        QCOMPARE(::chmod(QFile::encodeName(taken).constData(), 0777), 0);
        const support::ReadOnlyFolder readOnly(userHome);
        if (!readOnly.failure().isEmpty())
            QSKIP(qPrintable(readOnly.failure()));
        home.setEnvironmentValue(QStringLiteral("HOME"), userHome);
        home.setEnvironmentValue(QStringLiteral("TMPDIR"), temporary);
        QVERIFY(desktop.enter(home));
        desktop.environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));

        QProcess program;
        QVERIFY2(desktop.launchInArea(program), qPrintable(desktop.areaContents()));
        const QString told = QStringLiteral("Korvane Postura could not set up its check for a second start: another "
                                            "start will run beside this one, and a quit from the command line will "
                                            "not reach it. The log says why.");
        const QString got = desktop.waitForMessage(program.processId(), told);
        QVERIFY2(got.isEmpty(), qPrintable(got));
        QCOMPARE(home.logLines().filter(QStringLiteral("gui.Application: No instance check: ")).size(), 1);
        // No quit message can reach it.
        ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
        QVERIFY(program.waitForFinished(apptest::kStepMs));
        QCOMPARE(program.exitCode(), 0);
    }

    // A settings file that cannot be written: the program runs on its values, its message by the
    // icon tells the user that changes to the settings cannot be saved, and the file stays as it was.
    // So it does when the notification area's host comes only after the program has started and
    // told it (a host that starts slowly at login), and in a window of the program's own where the
    // notification service does not work.
    void settingsThatCannotBeSavedAreToldThroughTheTray_data()
    {
        QTest::addColumn<Tray>("tray");
        QTest::addColumn<bool>("hostLater");
        QTest::newRow("XEmbed, host first") << Tray::XEmbed << false;
        QTest::newRow("XEmbed, host after the start") << Tray::XEmbed << true;
        QTest::newRow("StatusNotifierItem") << Tray::StatusNotifierItem << false;
        QTest::newRow("StatusNotifierItem, host after the start") << Tray::StatusNotifierItem << true;
        QTest::newRow("StatusNotifierItem, no notification service")
            << Tray::StatusNotifierItemWithoutNotifications << false;
        QTest::newRow("StatusNotifierItem, notification service refusing")
            << Tray::StatusNotifierItemRefusingNotifications << false;
        QTest::newRow("StatusNotifierItem, notification service not answering")
            << Tray::StatusNotifierItemUnansweringNotifications << false;
        QTest::newRow("none") << Tray::None << false;
        QTest::newRow("none, no notification service") << Tray::NoneWithoutNotifications << false;
    }

    void settingsThatCannotBeSavedAreToldThroughTheTray()
    {
        QFETCH(Tray, tray);
        QFETCH(bool, hostLater);
        ReadableDesktop desktop(false, tray);
        const QString unavailable = desktop.start();
        if (!unavailable.isEmpty())
            QSKIP(qPrintable(unavailable));
        support::ProgramHome home(QStringLiteral("xcb"));
        const QByteArray before = support::data::readFile(home.settingsFilePath());
        const support::data::ReadOnlyFile readOnly(home.settingsFilePath());
        if (!readOnly.failure().isEmpty())
            QSKIP(qPrintable(readOnly.failure()));
        QVERIFY(desktop.enter(home, !hostLater));
        const QProcessEnvironment& environment = desktop.environment;

        const QString told =
            QStringLiteral("Your settings file cannot be written, so changes to your settings cannot be saved. This "
                           "user may not write it. Korvane Postura runs with the settings it has read.");
        QProcess program;
        if (hostLater) {
            QVERIFY(desktop.startProgram(program));
            // Told at the end of the start, before any area is there: the way of a message without one.
            const QString got = desktop.messageWithoutArea(told, program.processId());
            QVERIFY2(got.isEmpty(), qPrintable(got));
            QVERIFY(desktop.startHost());
            QVERIFY2(desktop.iconInArea(), qPrintable(desktop.areaContents()));
        } else {
            QVERIFY2(desktop.launchInArea(program), qPrintable(desktop.areaContents()));
            const QString got = desktop.waitForMessage(program.processId(), told);
            QVERIFY2(got.isEmpty(), qPrintable(got));
        }

        apptest::quit(environment, program);
        QCOMPARE(support::data::readFile(home.settingsFilePath()), before);
        // It ran as the user the file names: the start is in that user's data file.
        QCOMPARE(support::data::inspectRows(home.dataFilePath(), QStringLiteral("SELECT COUNT(*) FROM DeskUse WHERE "
                                                                                "EventType = 110")),
                 QStringList{"1"});
        support::data::closeInspector(home.dataFilePath());
    }

    // Without a notification area the program says so at its start, once, and in its log; a second
    // start (the applications menu's) opens its main window, also once the status panel has been
    // closed, by its button now or at an earlier run, and the main window's Exit ends it in order;
    // so does the Exit of the status panel's right-click menu.
    void withoutANotificationAreaTheProgramIsReachedAndEnded_data()
    {
        QTest::addColumn<QString>("panel");  // "shown", "closed at an earlier run" or "closed by its button"
        QTest::addColumn<bool>("panelMenu"); // Exit from the status panel's menu, not the main window's
        QTest::newRow("status panel shown") << "shown" << false;
        QTest::newRow("status panel closed at an earlier run") << "closed at an earlier run" << false;
        QTest::newRow("status panel closed by its button") << "closed by its button" << false;
        QTest::newRow("Exit from the status panel's menu") << "shown" << true;
    }

    void withoutANotificationAreaTheProgramIsReachedAndEnded()
    {
        QFETCH(QString, panel);
        QFETCH(bool, panelMenu);
        ReadableDesktop desktop(false, Tray::None);
        const QString unavailable = desktop.start();
        if (!unavailable.isEmpty())
            QSKIP(qPrintable(unavailable));
        support::ProgramHome home(QStringLiteral("xcb"));
        if (panel == QLatin1String("closed at an earlier run")) {
            QSettings settings(home.settingsFilePath(), QSettings::IniFormat);
            settings.setValue(QStringLiteral("State/DisplayStatusPanel"), false);
        }
        QVERIFY(desktop.enter(home));
        const QProcessEnvironment& environment = desktop.environment;

        QProcess program;
        QVERIFY(desktop.startProgram(program));
        const qint64 pid = program.processId();
        const QString notice = desktop.messageWithoutArea(kNoAreaNotice, pid);
        QVERIFY2(notice.isEmpty(), qPrintable(notice));
        QVERIFY(desktop.clickButton(pid, QStringLiteral("I'm sitting")));
        const QString exitButton = QStringLiteral("Exit");
        QStringList objects = accessible(environment, pid);
        QVERIFY(!shownRect(objects, QStringLiteral("push button"), exitButton).isValid());
        // The panel is the one window shown now; its close button is its rightmost picture.
        const QRect strip = shownRect(objects, QStringLiteral("dialog"), QString());
        QCOMPARE(strip.isValid(), panel != QLatin1String("closed at an earlier run"));

        if (panelMenu) {
            clickAt(environment, strip.center(), 3);
            const QRect entry = shownRect(accessible(environment, pid, {QStringLiteral("--choose"), exitButton}),
                                          QStringLiteral("menu item"), exitButton);
            QVERIFY2(entry.isValid(), "the status panel's menu with its Exit entry");
            clickAt(environment, entry.center(), 1);
        } else {
            if (panel == QLatin1String("closed by its button")) {
                QRect close;
                for (const QString& object : objects) {
                    const QStringList fields = object.split('\t');
                    const QRect rect(fields.value(2).toInt(), fields.value(3).toInt(), fields.value(4).toInt(),
                                     fields.value(5).toInt());
                    if (fields.value(0) == QLatin1String("image") && strip.contains(rect) &&
                        (!close.isValid() || rect.x() > close.x()))
                        close = rect;
                }
                QVERIFY(close.isValid());
                clickAt(environment, close.center(), 1);
                QTRY_VERIFY_WITH_TIMEOUT(
                    !shownRect(accessible(environment, pid), QStringLiteral("dialog"), QString()).isValid(),
                    apptest::kStepMs);
            }
            QProcess second;
            second.setProcessEnvironment(environment);
            second.start(QStringLiteral(POSTURA_EXECUTABLE), QStringList());
            QVERIFY(second.waitForFinished(apptest::kStepMs));
            QCOMPARE(second.exitCode(), 0);
            QVERIFY2(desktop.clickButton(pid, exitButton), "the main window's Exit");
        }
        QVERIFY(program.waitForFinished(apptest::kStepMs));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);

        QCOMPARE(desktop.notified(kNoAreaNotice), 1);
        QCOMPARE(home.logLines().filter(QStringLiteral("gui.Controller: No notification area holds the icon")).size(),
                 1);
        // Ended by the user's Exit, not by a signal.
        QCOMPARE(support::data::inspectRows(home.dataFilePath(),
                                            QStringLiteral("SELECT COUNT(*) FROM DeskUse WHERE EventType = 100")),
                 QStringList{"1"});
        support::data::closeInspector(home.dataFilePath());
    }

    // Where the notification service offers actions, the notice of the missing area offers the
    // check box of the program's own window as its action: chosen, the notice is turned off, and
    // the next start says nothing. Dismissed, or where the service offers no actions, the notice
    // comes again at the next start.
    void theNoAreaNoticeCanBeTurnedOffInItsNotification_data()
    {
        QTest::addColumn<Tray>("tray");
        QTest::addColumn<bool>("chosen"); // the action is clicked, not the notification dismissed
        QTest::newRow("action chosen") << Tray::None << true;
        QTest::newRow("dismissed") << Tray::None << false;
        QTest::newRow("service without actions") << Tray::NoneWithoutActions << false;
    }

    void theNoAreaNoticeCanBeTurnedOffInItsNotification()
    {
        QFETCH(Tray, tray);
        QFETCH(bool, chosen);
        ReadableDesktop desktop(false, tray);
        const QString unavailable = desktop.start();
        if (!unavailable.isEmpty())
            QSKIP(qPrintable(unavailable));
        support::ProgramHome home(QStringLiteral("xcb"));
        QVERIFY(desktop.enter(home));
        const QProcessEnvironment& environment = desktop.environment;
        const auto noticeDisplay = [&] {
            return QSettings(home.settingsFilePath(), QSettings::IniFormat)
                .value(QStringLiteral("State/NotificationAreaNoticeDisplay"))
                .toString();
        };

        QProcess first;
        QVERIFY(desktop.startProgram(first));
        const QString notice = desktop.messageWithoutArea(kNoAreaNotice, first.processId());
        QVERIFY2(notice.isEmpty(), qPrintable(notice));
        support::StatusNotifierDesktop::Notification told;
        for (const support::StatusNotifierDesktop::Notification& notification :
             desktop.notificationArea().notifications()) {
            if (notification.body == kNoAreaNotice)
                told = notification;
        }
        if (tray == Tray::NoneWithoutActions) {
            QCOMPARE(told.actions, QStringList());
            QVERIFY(desktop.notificationArea().dismiss(told.id));
        } else {
            QCOMPARE(told.actions.size(), 2);
            QCOMPARE(told.actions.at(1), QStringLiteral("Don't show this message again"));
            if (chosen) {
                QVERIFY(desktop.notificationArea().invokeAction(told.id, told.actions.at(0)));
                QTRY_COMPARE_WITH_TIMEOUT(noticeDisplay(), QStringLiteral("false"), apptest::kStepMs);
            } else {
                QVERIFY(desktop.notificationArea().dismiss(told.id));
            }
        }
        // The question the program asks meanwhile is up and readable: the program has gone on.
        QVERIFY(desktop.shownButton(first.processId(), QStringLiteral("I'm sitting")).isValid());
        apptest::quit(environment, first);
        QCOMPARE(noticeDisplay() == QLatin1String("false"), chosen);

        QProcess second;
        QVERIFY(desktop.startProgram(second));
        const qint64 pid = second.processId();
        if (chosen) {
            // The notice would come as soon as the start has seen that no area holds the icon: by
            // the time the user has answered the question and a second start has opened the main
            // window, the program has long gone on from there.
            QTRY_COMPARE_WITH_TIMEOUT(
                home.logLines().filter(QStringLiteral("gui.Controller: No notification area holds the icon")).size(), 2,
                apptest::kStepMs);
            QVERIFY(desktop.clickButton(pid, QStringLiteral("I'm sitting")));
            QProcess again;
            again.setProcessEnvironment(environment);
            again.start(QStringLiteral(POSTURA_EXECUTABLE), QStringList());
            QVERIFY(again.waitForFinished(apptest::kStepMs));
            QVERIFY2(desktop.shownButton(pid, QStringLiteral("Exit")).isValid(), "the main window");
            QVERIFY(!shownRect(accessible(environment, pid), QStringLiteral("label"), kNoAreaNotice).isValid());
            QCOMPARE(desktop.notified(kNoAreaNotice), 1);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(desktop.notified(kNoAreaNotice), 2, apptest::kStepMs);
        }
        apptest::quit(environment, second);
        QCOMPARE(desktop.notified(kNoAreaNotice), chosen ? 1 : 2);
    }

    // Without a notification service, on a small screen, at the first start: each of the
    // program's own messages can be read and dismissed as it comes, the notice of the missing
    // area over the posture question too (the question holds every other window's input), each
    // wholly on the screen and none over another.
    void ownMessagesCanBeDismissedAsTheyCome()
    {
        const QSize screen(800, 600);
        ReadableDesktop desktop(true, Tray::NoneWithoutNotifications, screen);
        const QString unavailable = desktop.start();
        if (!unavailable.isEmpty())
            QSKIP(qPrintable(unavailable));
        support::ProgramHome home(QStringLiteral("xcb"));
        QVERIFY(desktop.enter(home));
        const QProcessEnvironment& environment = desktop.environment;
        QProcess program;
        QVERIFY(desktop.startProgram(program));
        const qint64 pid = program.processId();
        const QString notice = desktop.messageWithoutArea(kNoAreaNotice, pid);
        QVERIFY2(notice.isEmpty(), qPrintable(notice));
        QVERIFY(desktop.shownButton(pid, QStringLiteral("I'm sitting")).isValid());

        // Each message window's text and OK, once the window manager has placed them.
        QStringList objects;
        QList<QRect> oks;
        QTRY_VERIFY_WITH_TIMEOUT((objects = accessible(environment, pid),
                                  oks = shownRects(objects, QStringLiteral("push button"), QStringLiteral("OK")),
                                  !oks.isEmpty()),
                                 apptest::kStepMs);
        support::windowPicture(desktop.displayName())
            .save(QDir::temp().filePath(QStringLiteral("postura-messages-at-the-first-start.png")));
        const QRect onScreen(QPoint(0, 0), screen);
        const QRect text = shownRect(objects, QStringLiteral("label"), kNoAreaNotice);
        QVERIFY2(onScreen.contains(text), qPrintable(objects.join('\n')));
        for (const QRect& ok : oks)
            QVERIFY2(onScreen.contains(ok), qPrintable(objects.join('\n')));
        for (int i = 0; i < oks.size(); ++i) {
            for (int j = i + 1; j < oks.size(); ++j)
                QVERIFY2(!oks.at(i).intersects(oks.at(j)), qPrintable(objects.join('\n')));
        }

        // Dismissed one by one while the question is still up.
        for (int i = 0; i < oks.size(); ++i)
            QVERIFY2(desktop.clickButton(pid, QStringLiteral("OK")), qPrintable(objects.join('\n')));
        QVERIFY(shownRect(accessible(environment, pid), QStringLiteral("push button"), QStringLiteral("I'm sitting"))
                    .isValid());
        apptest::quit(environment, program);
    }

    // The gear of the posture question opens the main window's settings where they can be used:
    // taking clicks while the question waits (the question holds every other window's input).
    void theQuestionsGearOpensSettingsThatCanBeUsed()
    {
        ReadableDesktop desktop(false, Tray::NoneWithoutNotifications, QSize(800, 600));
        const QString unavailable = desktop.start();
        if (!unavailable.isEmpty())
            QSKIP(qPrintable(unavailable));
        support::ProgramHome home(QStringLiteral("xcb"));
        {
            // The notice of the missing area is not the point here.
            QSettings settings(home.settingsFilePath(), QSettings::IniFormat);
            settings.setValue(QStringLiteral("State/NotificationAreaNoticeDisplay"), false);
        }
        QVERIFY(desktop.enter(home));
        const QProcessEnvironment& environment = desktop.environment;
        QProcess program;
        QVERIFY(desktop.startProgram(program));
        const qint64 pid = program.processId();
        QVERIFY(desktop.shownButton(pid, QStringLiteral("I'm sitting")).isValid());
        // The gear: the one object of the question named so (the main window is not shown yet).
        const auto gearIn = [](const QStringList& objects) {
            for (const QString& object : objects) {
                const QStringList fields = object.split('\t');
                if (fields.size() == 6 && fields.at(1) == QLatin1String("Settings"))
                    return QRect(fields.at(2).toInt(), fields.at(3).toInt(), fields.at(4).toInt(),
                                 fields.at(5).toInt());
            }
            return QRect();
        };
        QRect gear;
        QStringList objects;
        QTRY_VERIFY_WITH_TIMEOUT((objects = accessible(environment, pid), gear = gearIn(objects), gear.isValid()),
                                 apptest::kStepMs);
        clickAt(environment, gear.center(), 1);
        QRect system;
        QTRY_VERIFY2_WITH_TIMEOUT((objects = accessible(environment, pid),
                                   system = shownRect(objects, QStringLiteral("page tab"), QStringLiteral("System")),
                                   system.isValid()),
                                  qPrintable(objects.join('\n')), apptest::kStepMs);
        support::windowPicture(desktop.displayName())
            .save(QDir::temp().filePath(QStringLiteral("postura-settings-from-the-question.png")));
        clickAt(environment, system.center(), 1);
        QTRY_VERIFY2_WITH_TIMEOUT(
            shownRect(accessible(environment, pid), QStringLiteral("check box"), QStringLiteral("Enable debug logging"))
                .isValid(),
            qPrintable(accessible(environment, pid).join('\n')), apptest::kStepMs);
        QVERIFY(shownRect(accessible(environment, pid), QStringLiteral("push button"), QStringLiteral("I'm sitting"))
                    .isValid());
        apptest::quit(environment, program);
    }

    // A restart starts the new instance with -m while the old one still runs; once the old one
    // is gone the new one answers the next start.
    void restartedInstanceTakesOverTheInstanceName()
    {
        const support::ProgramHome home;
        const QProcessEnvironment environment = home.environment();
        const auto start = [&](QProcess& process, const QStringList& arguments) {
            process.setProcessEnvironment(environment);
            process.start(QStringLiteral(POSTURA_EXECUTABLE), arguments);
            return process.waitForStarted(5000);
        };
        const auto logged = [&](const QString& text) { return home.logLines().filter(text).size(); };

        QProcess old;
        QVERIFY(start(old, {}));
        QTRY_COMPARE_WITH_TIMEOUT(logged(QStringLiteral("core: language=")), 1, apptest::kStepMs);
        QProcess restarted;
        QVERIFY(start(restarted, {QStringLiteral("-m")}));
        // A second instance writes nothing early; give it the time to reach its event loop.
        QTest::qWait(1000);

        QProcess quitOld;
        QVERIFY(start(quitOld, {QStringLiteral("-q")}));
        QVERIFY(old.waitForFinished(apptest::kStepMs));
        QCOMPARE(restarted.state(), QProcess::Running);

        // Within its bounded wait the restarted instance listens under the name; a quit asked for
        // before that reaches no one and ends all the same, so it is asked again until one is heard.
        QVERIFY(QTest::qWaitFor(
            [&] {
                QProcess quitRestarted;
                return start(quitRestarted, {QStringLiteral("-q")}) &&
                       quitRestarted.waitForFinished(apptest::kStepMs) && quitRestarted.exitCode() == 0 &&
                       (restarted.state() == QProcess::NotRunning || restarted.waitForFinished(1000));
            },
            apptest::kStepMs));
        QCOMPARE(restarted.exitStatus(), QProcess::NormalExit);
        QCOMPARE(restarted.exitCode(), 0);
    }
};

POSTURA_TEST_CORE_MAIN(TestTray)
#include "test_tray_host.moc"
