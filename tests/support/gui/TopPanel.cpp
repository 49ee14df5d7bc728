// A desktop's top panel in a process of its own, as the program meets one on most desktops: a dock
// window that keeps a strip along the top of the screen (_NET_WM_STRUT and _NET_WM_STRUT_PARTIAL)
// and, with --status-notifier, the tests' StatusNotifierItem host and notification service on the
// session bus of the environment. Qt makes blocking calls to the host from the thread that shows the
// icon, so a host in the process that runs the program's windows would never answer them. With
// --tray-selection the strip also owns the XEmbed tray's selection, as a panel whose notification
// area takes both kinds of icon does (Xfce's): it embeds none, as Qt registers over D-Bus where a
// host is there.
//   postura-test-top-panel --height PIXELS [--status-notifier] [--tray-selection]
// It prints "ready" once the strip is asked for and the services are on the bus, and ends when it
// is terminated or the X server goes away.
#include "support/StatusNotifierDesktop.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return result;
}

// The strip's window, mapped; none when the X server cannot be reached.
xcb_window_t showStrip(xcb_connection_t* connection, uint32_t height)
{
    if (xcb_connection_has_error(connection))
        return XCB_WINDOW_NONE;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const uint16_t width = screen->width_in_pixels;
    const xcb_window_t window = xcb_generate_id(connection);
    const uint32_t values[] = {screen->black_pixel};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, width, uint16_t(height), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL, values);
    const xcb_atom_t dock = atom(connection, "_NET_WM_WINDOW_TYPE_DOCK");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom(connection, "_NET_WM_WINDOW_TYPE"),
                        XCB_ATOM_ATOM, 32, 1, &dock);
    const std::vector<uint32_t> strut = {0, 0, height, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom(connection, "_NET_WM_STRUT"), XCB_ATOM_CARDINAL,
                        32, uint32_t(strut.size()), strut.data());
    // left, right, top, bottom, then the start and end of each along its edge.
    const std::vector<uint32_t> partial = {0, 0, height, 0, 0, 0, 0, 0, 0, uint32_t(width - 1), 0, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom(connection, "_NET_WM_STRUT_PARTIAL"),
                        XCB_ATOM_CARDINAL, 32, uint32_t(partial.size()), partial.data());
    const char className[] = "panel\0postura-test-top-panel";
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                        sizeof(className), className);
    xcb_map_window(connection, window);
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    return xcb_connection_has_error(connection) ? xcb_window_t(XCB_WINDOW_NONE) : window;
}

// The window owns the first screen's tray selection, and a MANAGER message on the root window
// tells the clients so.
void takeTraySelection(xcb_connection_t* connection, xcb_window_t window)
{
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_atom_t selection = atom(connection, "_NET_SYSTEM_TRAY_S0");
    xcb_set_selection_owner(connection, window, selection, XCB_CURRENT_TIME);
    xcb_client_message_event_t manager{};
    manager.response_type = XCB_CLIENT_MESSAGE;
    manager.format = 32;
    manager.window = screen->root;
    manager.type = atom(connection, "MANAGER");
    manager.data.data32[0] = XCB_CURRENT_TIME;
    manager.data.data32[1] = selection;
    manager.data.data32[2] = window;
    xcb_send_event(connection, 0, screen->root, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&manager));
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const int heightAt = arguments.indexOf(QStringLiteral("--height"));
    const uint32_t height = heightAt > 0 ? arguments.value(heightAt + 1).toUInt() : 0;
    if (height == 0) {
        std::fprintf(stderr, "usage: postura-test-top-panel --height PIXELS [--status-notifier] [--tray-selection]\n");
        return 2;
    }
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const xcb_window_t strip = showStrip(connection, height);
    if (strip == XCB_WINDOW_NONE) {
        std::fprintf(stderr, "The X server cannot be reached.\n");
        return 1;
    }
    if (arguments.contains(QStringLiteral("--tray-selection")))
        takeTraySelection(connection, strip);
    support::StatusNotifierDesktop notificationArea;
    if (arguments.contains(QStringLiteral("--status-notifier"))) {
        QString reason;
        if (!notificationArea.start(&reason, qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"))) {
            std::fprintf(stderr, "%s\n", qPrintable(reason));
            return 1;
        }
    }
    // The X server's end is the desktop's end.
    QSocketNotifier server(xcb_get_file_descriptor(connection), QSocketNotifier::Read);
    QObject::connect(&server, &QSocketNotifier::activated, [&] {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection))
            free(event);
        if (xcb_connection_has_error(connection))
            app.quit();
    });
    std::printf("ready\n");
    std::fflush(stdout);
    const int result = app.exec();
    xcb_disconnect(connection);
    return result;
}
