/*
 * Grabs the X server over Qt's own connection at construction and ungrabs it at release or
 * destruction; off xcb, with QT_XCB_NO_GRAB_SERVER set, or without a working connection, nothing
 * is grabbed.
 */
#include "platform/display/DisplayHold.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QtGlobal>

#include <qpa/qplatformnativeinterface.h>

#include <xcb/xcb.h>

namespace platform {

DisplayHold::DisplayHold()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || qEnvironmentVariableIsSet("QT_XCB_NO_GRAB_SERVER"))
        return;
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    // Qt's own connection: the program's requests must pass while the others wait.
    auto* connection =
        native ? static_cast<xcb_connection_t*>(native->nativeResourceForIntegration(QByteArrayLiteral("connection")))
               : nullptr;
    if (!connection || xcb_connection_has_error(connection))
        return;
    xcb_grab_server(connection);
    m_connection = connection;
}

DisplayHold::~DisplayHold()
{
    release();
}

void DisplayHold::release()
{
    if (!m_connection)
        return;
    auto* connection = static_cast<xcb_connection_t*>(m_connection);
    // Cleared first, so a later release or the destructor sends no second ungrab.
    m_connection = nullptr;
    xcb_ungrab_server(connection);
    // The ungrab waits in the connection's buffer until flushed, and the other clients wait with
    // it.
    xcb_flush(connection);
}

} // namespace platform
