// The built program as a new user meets it, on a private X server with a white root window: the
// start with the manual desk asks whether the user sits or stands and waits; without a
// compositing manager nothing blacks out the screen; with one the screen is dimmed but not the
// notification area's panel; and a normal start writes no error, nor anything on standard error.
#include "program_rig.h"
#include "support/ProgramHome.h"
#include "support/TestMain.h"
#include "support/recorder/PrivateDisplay.h"

#include <QColor>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include <xcb/xcb.h>

namespace {
template <typename Reply>
std::unique_ptr<Reply, decltype(&std::free)> owned(Reply* reply)
{
    return {reply, &std::free};
}

// A window at the top of the X tree: its class, whether it is on screen, and where.
struct TopWindow
{
    QByteArray instance;
    bool viewable = false;
    QRect geometry;
};

// What a user sees on the X server: the top-level windows and the pixels of the screen.
class Screen
{
public:
    explicit Screen(const QByteArray& display)
        : m_connection(xcb_connect(display.constData(), nullptr))
    {
        if (xcb_connection_has_error(m_connection) == 0)
            m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    }
    ~Screen() { xcb_disconnect(m_connection); }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    QList<TopWindow> windows() const
    {
        QList<TopWindow> result;
        const auto tree = owned(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), nullptr));
        if (!tree)
            return result;
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
            TopWindow window;
            const auto property = owned(xcb_get_property_reply(
                m_connection, xcb_get_property(m_connection, 0, children[i], XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64),
                nullptr));
            if (property)
                window.instance = QByteArray(static_cast<const char*>(xcb_get_property_value(property.get())),
                                             xcb_get_property_value_length(property.get()))
                                      .split('\0')
                                      .value(0);
            const auto attributes = owned(xcb_get_window_attributes_reply(
                m_connection, xcb_get_window_attributes(m_connection, children[i]), nullptr));
            window.viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
            const auto geometry =
                owned(xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, children[i]), nullptr));
            if (geometry)
                window.geometry = QRect(geometry->x, geometry->y, geometry->width, geometry->height);
            result << window;
        }
        return result;
    }

    // The viewable windows of one program that are not tiny helper windows.
    QList<QRect> shown(const QByteArray& instance) const
    {
        QList<QRect> result;
        for (const TopWindow& window : windows())
            // The program's status panel, a strip 24 pixels high, may stand beside any of its
            // windows: not counted.
            if (window.instance == instance && window.viewable && window.geometry.width() > 50 &&
                (instance != "postura" || window.geometry.height() > 40))
                result << window.geometry;
        return result;
    }

    QColor pixel(int x, int y) const
    {
        const auto image = owned(xcb_get_image_reply(
            m_connection,
            xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, int16_t(x), int16_t(y), 1, 1, ~0u),
            nullptr));
        if (!image || xcb_get_image_data_length(image.get()) < 4)
            return QColor();
        const uint8_t* bytes = xcb_get_image_data(image.get()); // 24-bit depth: blue, green, red, pad
        return QColor(bytes[2], bytes[1], bytes[0]);
    }

private:
    xcb_connection_t* m_connection;
    xcb_window_t m_root = 0;
};

const QRect kScreen(0, 0, 1280, 1024);

bool isDialog(const QRect& geometry)
{
    return geometry.width() < kScreen.width() && geometry.height() < kScreen.height();
}
} // namespace

class TestFirstContact : public QObject
{
    Q_OBJECT

private:
    support::PrivateDisplay m_display;
    QString m_skip;

    QProcessEnvironment environment(const support::ProgramHome& home) const
    {
        QProcessEnvironment environment = home.environment();
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_display.name()));
        environment.insert(QStringLiteral("LANG"), QStringLiteral("en_GB.UTF-8"));
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_GB.UTF-8"));
        environment.remove(QStringLiteral("QT_LOGGING_RULES"));
        return environment;
    }

private slots:
    void init()
    {
        m_skip.clear();
        if (!m_display.start(&m_skip, {QStringLiteral("-wr")}))
            QSKIP(qPrintable(m_skip));
    }

    void cleanup() { m_display.stop(); }

    void theStartAsksAndNothingBlacksOutTheScreen()
    {
        const support::ProgramHome home(QStringLiteral("xcb"));
        const QProcessEnvironment environment = this->environment(home);
        const Screen screen(m_display.name());
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(POSTURA_EXECUTABLE), QStringList());
        QVERIFY2(program.waitForStarted(5000), qPrintable(program.errorString()));

        // Without a desk cable the adjust dialog asks (the controller tests show that it waits).
        QTRY_VERIFY_WITH_TIMEOUT(!screen.shown("postura").isEmpty(), 10000);
        QTest::qWait(1500);
        for (const QRect& shown : screen.shown("postura"))
            QVERIFY2(isDialog(shown), "no full-screen window");
        // The root shows white wherever no window of the program's stands (the status panel has a corner).
        QList<QRect> shown;
        for (const TopWindow& window : screen.windows())
            if (window.instance == "postura" && window.viewable)
                shown << window.geometry;
        for (const QPoint& corner :
             {kScreen.topLeft(), kScreen.topRight(), kScreen.bottomRight(), QPoint(0, kScreen.bottom())}) {
            if (std::none_of(shown.begin(), shown.end(), [&](const QRect& window) { return window.contains(corner); }))
                QCOMPARE(screen.pixel(corner.x(), corner.y()), QColor(Qt::white));
        }

        apptest::quit(environment, program);
        QCOMPARE(QString::fromLocal8Bit(program.readAllStandardError()), QString());
        const QStringList lines = home.logLines();
        QVERIFY(lines.filter(QStringLiteral("core: language=")).size() == 1);
        QVERIFY2(lines.filter(QStringLiteral("[ERROR]")).isEmpty(), qPrintable(lines.join('\n')));
    }

    void withCompositingTheScreenIsDimmedButNotThePanel()
    {
        const QString trayer = QStandardPaths::findExecutable(QStringLiteral("trayer"));
        const QString compositor = QStandardPaths::findExecutable(QStringLiteral("xcompmgr"));
        if (trayer.isEmpty() || compositor.isEmpty())
            QSKIP("trayer and xcompmgr are needed (scripts/deps.sh installs them).");
        const support::ProgramHome home(QStringLiteral("xcb"));
        const QProcessEnvironment environment = this->environment(home);
        const Screen screen(m_display.name());

        QProcess manager;
        manager.setProcessEnvironment(environment);
        manager.start(compositor, QStringList());
        QProcess host;
        host.setProcessEnvironment(environment);
        host.start(trayer, {"--edge", "bottom", "--align", "right", "--widthtype", "pixel", "--width", "100", "--tint",
                            "0x00ff00", "--transparent", "true", "--alpha", "0"});
        QVERIFY(manager.waitForStarted(5000) && host.waitForStarted(5000));
        QTRY_VERIFY_WITH_TIMEOUT(!screen.shown("panel").isEmpty(), 30000);
        const QRect panel = screen.shown("panel").first();
        const QPoint inPanel(panel.left() + 2, panel.center().y());
        // Trayer first shows a plain background, then its green tint.
        const auto tinted = [&] {
            const QColor shown = screen.pixel(inPanel.x(), inPanel.y());
            return shown.green() > 200 && shown.red() < 60 && shown.blue() < 60;
        };
        QTRY_VERIFY_WITH_TIMEOUT(tinted(), 30000);
        const QColor panelColour = screen.pixel(inPanel.x(), inPanel.y());
        // What a window manager does for a panel: the work area ends above it, so that windows
        // placed by the program (the status panel in its corner) leave it free.
        QProcess workArea;
        workArea.setProcessEnvironment(environment);
        workArea.start(QStringLiteral("xprop"), {"-root", "-f", "_NET_WORKAREA", "32c", "-set", "_NET_WORKAREA",
                                                 QStringLiteral("0, 0, %1, %2").arg(kScreen.width()).arg(panel.top())});
        QVERIFY(workArea.waitForFinished(5000) && workArea.exitCode() == 0);

        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(POSTURA_EXECUTABLE), QStringList());
        QVERIFY2(program.waitForStarted(5000), qPrintable(program.errorString()));
        const auto fullScreen = [&screen] {
            for (const QRect& shown : screen.shown("postura"))
                if (!isDialog(shown))
                    return true;
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(fullScreen(), 30000);
        // 70 % black over the white root, once the compositing manager has drawn it: dark, not black.
        const auto dimmed = [&screen] {
            const int red = screen.pixel(10, 10).red();
            return red > 30 && red < 130;
        };
        QTRY_VERIFY_WITH_TIMEOUT(dimmed(), 30000);
        QTest::qWait(200);
        QCOMPARE(screen.pixel(inPanel.x(), inPanel.y()), panelColour);

        apptest::quit(environment, program);
        host.kill();
        manager.kill();
        host.waitForFinished();
        manager.waitForFinished();
    }
};

POSTURA_TEST_CORE_MAIN(TestFirstContact)
#include "test_first_contact.moc"
