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

bool canReachX11(QString* reason)
{
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty()) {
        *reason = QCoreApplication::translate("platform::Display", "no graphical display (DISPLAY is not set)");
        return false;
    }
    xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
    const bool reached = connection && xcb_connection_has_error(connection) == 0;
    if (connection)
        xcb_disconnect(connection);
    if (!reached)
        *reason = QCoreApplication::translate("platform::Display", "the graphical display %1 cannot be reached")
                      .arg(QString::fromLocal8Bit(display));
    return reached;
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

bool canReachDisplay(const QStringList& arguments, QString* reason)
{
    QString why;
    for (const QString& name : platformNames(arguments)) {
        QString failure;
        if (name == QLatin1String("xcb")) {
            if (canReachX11(&failure))
                return true;
        } else if (name.startsWith(QLatin1String("wayland"))) {
            if (canReachWayland(&failure))
                return true;
        } else {
            return true; // needs no display server
        }
        if (why.isEmpty())
            why = failure;
    }
    if (reason)
        *reason = why;
    return false;
}

std::unique_ptr<DisplayDesktop> createDisplayDesktop()
{
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        return std::make_unique<X11Desktop>(qgetenv("DISPLAY"));
    return std::make_unique<PlainDesktop>();
}

} // namespace platform
