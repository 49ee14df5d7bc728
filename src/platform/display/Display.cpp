#include "platform/display/Display.h"

#include "platform/display/X11Desktop.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include <xcb/xcb.h>

namespace platform {

namespace {
// What QT_QPA_PLATFORM or "-platform" (Qt also takes "--platform") names; empty when neither does.
QString namedPlatforms(const QStringList& arguments)
{
    QString names = qEnvironmentVariable("QT_QPA_PLATFORM");
    for (int i = 1; i + 1 < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("-platform") || arguments.at(i) == QLatin1String("--platform")) {
            names = arguments.at(i + 1); // the last one wins, as in Qt
        }
    }
    return names;
}

// The platforms Qt will try, in order, as QT_QPA_PLATFORM or "-platform" name them.
QStringList platformNames(const QStringList& arguments)
{
    QString names = namedPlatforms(arguments);
    if (names.isEmpty())
        names = QStringLiteral("xcb"); // what the program itself chooses (main)
    QStringList result;
    for (const QString& name : names.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        result << name.section(QLatin1Char(':'), 0, 0); // options follow a colon
    return result;
}

bool isWaylandSession()
{
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland";
}

// The X server's connection when it can be reached; else null, with the reason.
xcb_connection_t* connectToX11(QString* reason)
{
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty()) {
        *reason = isWaylandSession()
                      ? QCoreApplication::translate("platform::Display",
                                                    "this Wayland session has no Xwayland (DISPLAY is not set)")
                      : QCoreApplication::translate("platform::Display", "no graphical display (DISPLAY is not set)");
        return nullptr;
    }
    xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
    if (connection && xcb_connection_has_error(connection) == 0)
        return connection;
    if (connection)
        xcb_disconnect(connection);
    *reason = QCoreApplication::translate("platform::Display", "the graphical display %1 cannot be reached")
                  .arg(QString::fromLocal8Bit(display));
    return nullptr;
}

bool canReachWayland(QString* reason)
{
    const QString display = qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
    const QString socket =
        QDir::isAbsolutePath(display) ? display : qEnvironmentVariable("XDG_RUNTIME_DIR") + QLatin1Char('/') + display;
    if (QFileInfo::exists(socket))
        return true;
    *reason = QCoreApplication::translate("platform::Display", "no Wayland display (%1 does not exist)").arg(socket);
    return false;
}

// For platforms without a desktop of their own (offscreen, vnc, ...): windows are drawn in
// memory, so there is nothing to find out; Wayland compositors always composite.
class PlainDesktop : public DisplayDesktop
{
public:
    bool hasCompositingManager() override { return true; }
    QRect notificationAreaPanel() override { return QRect(); }
};
} // namespace

bool isPlatformNamed(const QStringList& arguments)
{
    return !namedPlatforms(arguments).isEmpty();
}

DisplayCheck::DisplayCheck(const QStringList& arguments)
{
    for (const QString& name : platformNames(arguments)) {
        QString failure;
        if (name == QLatin1String("xcb")) {
            m_connection = connectToX11(&failure);
            m_reached = m_connection != nullptr;
            if (!m_reached && m_reason.isEmpty())
                m_needsXwayland = qEnvironmentVariableIsEmpty("DISPLAY") && isWaylandSession();
        } else if (name.startsWith(QLatin1String("wayland"))) {
            m_reached = canReachWayland(&failure);
        } else {
            m_reached = true; // needs no display server
        }
        if (m_reached) {
            m_reason.clear();
            return;
        }
        if (m_reason.isEmpty())
            m_reason = failure;
    }
}

DisplayCheck::~DisplayCheck()
{
    release();
}

void DisplayCheck::release()
{
    if (m_connection)
        xcb_disconnect(static_cast<xcb_connection_t*>(m_connection));
    m_connection = nullptr;
}

std::unique_ptr<DisplayDesktop> createDisplayDesktop()
{
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        return std::make_unique<X11Desktop>(qgetenv("DISPLAY"));
    return std::make_unique<PlainDesktop>();
}

} // namespace platform
