#pragma once

// A private X server with openbox and a trayer strip, for the tests that judge where the window
// manager really puts the program's windows.

#include "support/PrivateSessionBus.h"
#include "support/TestHome.h"
#include "support/recorder/PrivateDisplay.h"

#include <QApplication>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

namespace desktoptest {

// How long the window manager may take to frame and place a window, and trayer to take its strip.
constexpr int kWaitMs = 60000;

// Why the desktop could not be had; empty when it runs.
inline QString& noDesktopReason()
{
    static QString reason;
    return reason;
}

inline QSize& screenSize()
{
    static QSize size;
    return size;
}

inline QString rect(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// A tool run to its end: its standard output.
inline QString run(const QString& program, const QStringList& arguments)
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
inline QRect workArea()
{
    const QStringList fields = run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA")})
                                   .section(QLatin1Char('='), 1)
                                   .split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (fields.size() < 4)
        return QRect();
    return QRect(fields.at(0).trimmed().toInt(), fields.at(1).trimmed().toInt(), fields.at(2).trimmed().toInt(),
                 fields.at(3).trimmed().toInt());
}

// The window's frame as the X server has it: the child of the root that holds the window (the
// window manager's frame, or the window itself where it has none); empty while it is not viewable.
inline QRect serverFrame(const QWidget* window)
{
    const auto field = [](const QString& info, const char* name) {
        const QRegularExpression pattern(QStringLiteral("%1:\\s*(-?\\w+)").arg(QLatin1String(name)));
        return pattern.match(info).captured(1);
    };
    QString id = QString::number(window->winId());
    for (int depth = 0; depth < 16; ++depth) {
        const QString tree = run(QStringLiteral("xwininfo"), {QStringLiteral("-children"), QStringLiteral("-id"), id});
        const QString root = field(tree, "Root window id");
        const QString parent = field(tree, "Parent window id");
        if (root.isEmpty() || parent.isEmpty())
            return QRect();
        if (parent != root) {
            id = parent;
            continue;
        }
        const QString info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
        if (!info.contains(QLatin1String("Map State: IsViewable")))
            return QRect();
        return QRect(field(info, "Absolute upper-left X").toInt(), field(info, "Absolute upper-left Y").toInt(),
                     field(info, "Width").toInt(), field(info, "Height").toInt());
    }
    return QRect();
}

// Whether the notification area is a top panel whose host takes icons over D-Bus (StatusNotifierItem)
// rather than trayer's strip, which embeds them (POSTURA_TEST_AREA=status-notifier).
inline bool statusNotifierArea()
{
    return qgetenv("POSTURA_TEST_AREA") == "status-notifier";
}

// Runs the test object's functions, in an application of the given kind, on the desktop: a screen of
// POSTURA_TEST_SCREEN (else defaultSize), openbox, and trayer where trayerPlace puts it, or with
// statusNotifierArea() a top panel 27 pixels high (as Xfce's) whose host, in a process of its own,
// is on a session bus of the test's own. Without the desktop every test function finds
// noDesktopReason() set.
template <class Test, class Application = QApplication>
int runOnOpenbox(int argc, char** argv, const char* defaultSize, const QStringList& trayerPlace)
{
    support::TestHome home;
    QTemporaryDir noBus;
    // Neither the test nor what it starts reaches a session bus: none is started for the display.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + noBus.filePath(QStringLiteral("none")).toLocal8Bit());
    const QByteArray size =
        qgetenv("POSTURA_TEST_SCREEN").isEmpty() ? QByteArray(defaultSize) : qgetenv("POSTURA_TEST_SCREEN");
    screenSize() = QSize(size.split('x').value(0).toInt(), size.split('x').value(1).toInt());
    support::PrivateDisplay display;
    support::PrivateSessionBus bus;
    QProcess windowManager;
    QProcess tray;
    QString reason;
    for (const char* tool : {"openbox", "trayer", "xprop", "xwininfo", "dbus-daemon"}) {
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
        if (!statusNotifierArea()) {
            tray.start(QStandardPaths::findExecutable(QStringLiteral("trayer")),
                       trayerPlace + QStringList{"--widthtype", "pixel", "--width", "100", "--SetDockType", "true",
                                                 "--SetPartialStrut", "true"});
        } else if (bus.start(kWaitMs, &reason)) {
            qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toLocal8Bit());
            tray.start(QStringLiteral(POSTURA_TEST_TOP_PANEL),
                       {QStringLiteral("--height"), QStringLiteral("27"), QStringLiteral("--status-notifier")});
            if (!tray.waitForReadyRead(kWaitMs) || !tray.readAllStandardOutput().startsWith("ready"))
                noDesktopReason() = QStringLiteral("The top panel did not start: %1")
                                        .arg(QString::fromLocal8Bit(tray.readAllStandardError()));
        } else {
            noDesktopReason() = reason;
        }
        const QRect whole(QPoint(), screenSize());
        if (noDesktopReason().isEmpty() &&
            !QTest::qWaitFor([&] { return workArea().isValid() && workArea() != whole; }, kWaitMs))
            noDesktopReason() = QStringLiteral("The notification area took no strip of the screen.");
    } else {
        noDesktopReason() = reason.isEmpty() ? QStringLiteral("No private X server.") : reason;
    }
    int result = 0;
    {
        Application app(argc, argv);
        support::setApplicationIdentity();
        app.setAttribute(Qt::AA_Use96Dpi, true);
        Test tc;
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

} // namespace desktoptest
