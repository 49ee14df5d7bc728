#include "platform/keyboard/X11KeyboardState.h"

#include <cstdlib>
#include <xcb/xcb.h>

namespace platform {

X11KeyboardState::X11KeyboardState(const QByteArray& display)
{
    xcb_connection_t* connection = xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr);
    if (connection && xcb_connection_has_error(connection) == 0)
        m_connection = connection;
    else if (connection)
        xcb_disconnect(connection);
}

X11KeyboardState::~X11KeyboardState()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

bool X11KeyboardState::isKeyDown(quint32 nativeScanCode)
{
    // X key codes run from 8 to 255.
    if (!m_connection || nativeScanCode < 8 || nativeScanCode > 255)
        return false;
    xcb_query_keymap_reply_t* reply = xcb_query_keymap_reply(m_connection, xcb_query_keymap(m_connection), nullptr);
    if (!reply)
        return false;
    const bool down = reply->keys[nativeScanCode / 8] & (1u << (nativeScanCode % 8));
    std::free(reply);
    return down;
}

} // namespace platform
