// The built program's status panel from start to start, on a private X server of a desktop's size
// framed by openbox, with the notification area at the top of the screen: trayer's strip, which
// embeds the icon (XEmbed), or a top panel whose host shows icons registered over D-Bus
// (StatusNotifierItem), with or without the XEmbed tray's selection (Xfce's panel has both). Started,
// ended with "postura -q" and started again in the same home, three times: the panel's frame, as the
// X server has it, comes to rest without moving on, in the free area, where the first start put it.
#include "program_rig.h"
#include "support/PrivateSessionBus.h"
#include "support/ProgramHome.h"
#include "support/TestMain.h"
#include "support/recorder/PrivateDisplay.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include <xcb/xcb.h>

namespace {

constexpr int kStarts = 3;
// How long the panel's frame must keep its place before it counts as where the program put it.
constexpr int kSettledMs = 3000;
constexpr int kMostMoves = 2;

template <typename Reply>
std::unique_ptr<Reply, decltype(&std::free)> owned(Reply* reply)
{
    return {reply, &std::free};
}

QString text(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The program's windows as the X server has them.
class Windows
{
public:
    explicit Windows(const QByteArray& display)
        : m_connection(xcb_connect(display.constData(), nullptr))
    {
        if (xcb_connection_has_error(m_connection) != 0)
            return;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        m_pid = atom("_NET_WM_PID");
        m_type = atom("_NET_WM_WINDOW_TYPE");
        m_utility = atom("_NET_WM_WINDOW_TYPE_UTILITY");
        m_wmState = atom("WM_STATE");
    }
    ~Windows() { xcb_disconnect(m_connection); }
    Windows(const Windows&) = delete;
    Windows& operator=(const Windows&) = delete;

    // The frame of the program's status panel (the program's one tool strip): the top-level window
    // that holds it, while it is on the screen; else an invalid rectangle.
    QRect panelFrame(qint64 pid) const
    {
        for (const xcb_window_t top : children(m_root)) {
            if (viewable(top) && holds(top, pid, [&](xcb_window_t window) { return isUtility(window); }))
                return geometry(top);
        }
        return QRect();
    }

    // Whether a window of the program is embedded in another client's window (an icon in trayer).
    bool iconEmbedded(qint64 pid) const
    {
        for (const xcb_window_t top : children(m_root)) {
            if (viewable(top) && cardinal(top, m_pid) != pid &&
                holds(top, pid, [&](xcb_window_t window) { return !hasProperty(window, m_wmState); }))
                return true;
        }
        return false;
    }

    // The free area the window manager gives the windows; invalid until it says.
    QRect workArea() const
    {
        const auto reply = owned(xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, m_root, atom("_NET_WORKAREA"), XCB_ATOM_CARDINAL, 0, 4),
            nullptr));
        if (!reply || xcb_get_property_value_length(reply.get()) < 16)
            return QRect();
        const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
        return QRect(int(values[0]), int(values[1]), int(values[2]), int(values[3]));
    }

private:
    template <typename Wanted>
    bool holds(xcb_window_t window, qint64 pid, const Wanted& wanted) const
    {
        for (const xcb_window_t child : children(window)) {
            if ((cardinal(child, m_pid) == pid && viewable(child) && wanted(child)) || holds(child, pid, wanted))
                return true;
        }
        return false;
    }

    xcb_atom_t atom(const char* name) const
    {
        const auto reply = owned(xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(qstrlen(name)), name), nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    QList<xcb_window_t> children(xcb_window_t window) const
    {
        QList<xcb_window_t> result;
        const auto tree = owned(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr));
        if (!tree)
            return result;
        const xcb_window_t* first = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
            result << first[i];
        return result;
    }

    qint64 cardinal(xcb_window_t window, xcb_atom_t property) const
    {
        const auto reply = owned(xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, property, XCB_ATOM_CARDINAL, 0, 1), nullptr));
        if (!reply || xcb_get_property_value_length(reply.get()) < 4)
            return -1;
        return *static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    }

    bool hasProperty(xcb_window_t window, xcb_atom_t property) const
    {
        const auto reply = owned(xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, property, XCB_ATOM_ANY, 0, 1), nullptr));
        return reply && reply->type != XCB_ATOM_NONE;
    }

    bool isUtility(xcb_window_t window) const
    {
        const auto reply = owned(xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, m_type, XCB_ATOM_ATOM, 0, 16), nullptr));
        if (!reply)
            return false;
        const auto* types = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        const int count = xcb_get_property_value_length(reply.get()) / int(sizeof(xcb_atom_t));
        return std::find(types, types + count, m_utility) != types + count;
    }

    bool viewable(xcb_window_t window) const
    {
        const auto attributes = owned(
            xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, window), nullptr));
        return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    }

    QRect geometry(xcb_window_t window) const
    {
        const auto reply = owned(xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr));
        return reply ? QRect(reply->x, reply->y, reply->width, reply->height) : QRect();
    }

    xcb_connection_t* m_connection;
    xcb_window_t m_root = 0;
    xcb_atom_t m_pid = XCB_ATOM_NONE;
    xcb_atom_t m_type = XCB_ATOM_NONE;
    xcb_atom_t m_utility = XCB_ATOM_NONE;
    xcb_atom_t m_wmState = XCB_ATOM_NONE;
};

// Where the notification area is, and of which kind.
enum class Area
{
    TrayerAtTheTop,
    StatusNotifierPanelAtTheTop,
    // A panel whose notification area also owns the XEmbed tray's selection, as Xfce's does.
    StatusNotifierPanelWithTraySelectionAtTheTop
};

// A private X server of the given size with openbox and the notification area, and the session
// bus a StatusNotifierItem host needs; all end with the object.
class Desktop
{
public:
    ~Desktop()
    {
        for (QProcess* process : {&m_area, &m_windowManager}) {
            process->terminate();
            if (!process->waitForFinished(5000)) {
                process->kill();
                process->waitForFinished();
            }
        }
    }

    // Empty once the desktop runs with the area's strip taken from the free area; else why not.
    QString start(const QSize& size, Area area, QProcessEnvironment& environment)
    {
        for (const char* tool : {"openbox", "trayer", "dbus-daemon"}) {
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                return QStringLiteral("%1 is needed (scripts/deps.sh installs it).").arg(QLatin1String(tool));
        }
        QString reason;
        if (!m_display.start(&reason, {QStringLiteral("-screen"), QStringLiteral("0"),
                                       QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height())}))
            return reason;
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_display.name()));
        m_windows = std::make_unique<Windows>(m_display.name());
        m_windowManager.setProcessEnvironment(environment);
        m_windowManager.start(QStandardPaths::findExecutable(QStringLiteral("openbox")), QStringList());
        if (!QTest::qWaitFor([&] { return m_windows->workArea().isValid(); }, apptest::kStepMs))
            return QStringLiteral("openbox did not start.");
        if (area != Area::TrayerAtTheTop) {
            if (!m_bus.start(apptest::kStepMs, &reason, environment))
                return reason;
            environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus.address());
            // A panel 27 pixels high, as Xfce's.
            QStringList arguments{QStringLiteral("--height"), QStringLiteral("27"),
                                  QStringLiteral("--status-notifier")};
            if (area == Area::StatusNotifierPanelWithTraySelectionAtTheTop)
                arguments << QStringLiteral("--tray-selection");
            m_area.setProcessEnvironment(environment);
            m_area.start(QStringLiteral(POSTURA_TEST_TOP_PANEL), arguments);
            if (!m_area.waitForReadyRead(apptest::kStepMs) || !m_area.readAllStandardOutput().startsWith("ready"))
                return QStringLiteral("The top panel did not start: %1")
                    .arg(QString::fromLocal8Bit(m_area.readAllStandardError()));
        } else {
            m_area.setProcessEnvironment(environment);
            m_area.start(QStandardPaths::findExecutable(QStringLiteral("trayer")),
                         {"--edge", "top", "--align", "right", "--height", "20", "--widthtype", "pixel", "--width",
                          "100", "--SetDockType", "true", "--SetPartialStrut", "true"});
        }
        if (!QTest::qWaitFor([&] { return m_windows->workArea().top() > 0; }, apptest::kStepMs))
            return QStringLiteral("The notification area took no strip of the screen: %1").arg(text(workArea()));
        return QString();
    }

    const Windows& windows() const { return *m_windows; }
    QRect workArea() const { return m_windows->workArea(); }

private:
    support::PrivateDisplay m_display;
    std::unique_ptr<Windows> m_windows;
    support::PrivateSessionBus m_bus;
    QProcess m_windowManager;
    QProcess m_area;
};

// Where the panel came to rest, and how often it moved on the screen before that.
struct Rest
{
    QRect frame; // invalid when it never showed or never came to rest
    int moves = 0;
};

// The panel's frame once it has kept its place for a while.
Rest panelAtRest(const Windows& windows, qint64 pid)
{
    Rest rest;
    QRect frame;
    QElapsedTimer still;
    still.start();
    const bool settled = QTest::qWaitFor(
        [&] {
            const QRect now = windows.panelFrame(pid);
            if (now != frame) {
                rest.moves += frame.isValid() && now.isValid();
                frame = now;
                still.restart();
            }
            return frame.isValid() && still.elapsed() >= kSettledMs;
        },
        apptest::kStepMs);
    rest.frame = settled ? frame : QRect();
    return rest;
}

} // namespace

class TestPanelRestarts : public QObject
{
    Q_OBJECT

private slots:
    void statusPanelKeepsItsPlaceFromStartToStart_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("area");
        for (const QSize& screen : {QSize(1920, 1080), QSize(1280, 800)}) {
            const QByteArray size = QByteArray::number(screen.width()) + 'x' + QByteArray::number(screen.height());
            QTest::addRow("trayer at the top, %s", size.constData()) << screen << int(Area::TrayerAtTheTop);
            QTest::addRow("StatusNotifierItem panel at the top, %s", size.constData())
                << screen << int(Area::StatusNotifierPanelAtTheTop);
            QTest::addRow("StatusNotifierItem panel with a tray selection at the top, %s", size.constData())
                << screen << int(Area::StatusNotifierPanelWithTraySelectionAtTheTop);
        }
    }
    void statusPanelKeepsItsPlaceFromStartToStart()
    {
        QFETCH(QSize, screen);
        QFETCH(int, area);
        support::ProgramHome home(QStringLiteral("xcb"));
        QProcessEnvironment environment = home.environment();
        Desktop desktop;
        const QString unavailable = desktop.start(screen, Area(area), environment);
        if (!unavailable.isEmpty())
            QSKIP(qPrintable(unavailable));
        const QRect free = desktop.workArea();
        QRect first;
        for (int start = 1; start <= kStarts; ++start) {
            QProcess program;
            program.setProcessEnvironment(environment);
            program.start(QStringLiteral(POSTURA_EXECUTABLE), QStringList());
            QVERIFY(program.waitForStarted(apptest::kStepMs));
            // Beside an icon in trayer's strip the panel first waits for the icon's place.
            if (Area(area) == Area::TrayerAtTheTop)
                QVERIFY2(QTest::qWaitFor([&] { return desktop.windows().iconEmbedded(program.processId()); },
                                         apptest::kStepMs),
                         "the icon in trayer's strip");
            const Rest rest = panelAtRest(desktop.windows(), program.processId());
            const QRect frame = rest.frame;
            if (start == 1)
                first = frame;
            const QString where = QStringLiteral("start %1: the panel at %2 after %3 moves, at the first start %4, "
                                                 "free area %5")
                                      .arg(start)
                                      .arg(text(frame))
                                      .arg(rest.moves)
                                      .arg(text(first), text(free));
            QVERIFY2(frame.isValid() && free.contains(frame), qPrintable(where));
            QVERIFY2(frame == first, qPrintable(where));
            // At most placed again once the window manager has told its frame, and once more where it
            // corrects it: a panel that goes on moving does not keep its place.
            QVERIFY2(rest.moves <= kMostMoves, qPrintable(where));
            apptest::quit(environment, program);
        }
    }
};

POSTURA_TEST_CORE_MAIN(TestPanelRestarts)

#include "test_panel_restarts.moc"
