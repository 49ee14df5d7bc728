// A window manager as small as the GUI tests need, for a private X server: it tells every window
// with decorations of the frame it would draw (_NET_FRAME_EXTENTS) and places the window as a
// framing window manager does, by the gravity the window asks for, and it publishes a work area,
// as a panel on the desktop would leave one. It draws nothing and reparents nothing.
//   postura-test-wm --frame LEFT,RIGHT,TOP,BOTTOM --workarea X,Y,WIDTH,HEIGHT
// It prints "ready" once it manages the screen, and ends when the X server goes away.
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// Frame widths around a window in _NET_FRAME_EXTENTS order: left, right, top, bottom.
struct Extents
{
    uint32_t left = 0, right = 0, top = 0, bottom = 0;
};

// One connection and root window shared by every helper; main sets both before any helper runs.
xcb_connection_t* connection = nullptr;
xcb_window_t root = 0;

// Interns the name, creating the atom if it does not exist yet; a failed reply yields
// XCB_ATOM_NONE.
xcb_atom_t atom(const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return result;
}

// Reads up to count comma-separated decimal numbers and pads with zeros, so "10,20" with count 4
// gives 10, 20, 0, 0; a field that is not a number reads as 0.
std::vector<uint32_t> numbers(const char* text, size_t count)
{
    std::vector<uint32_t> values;
    std::string rest(text);
    while (!rest.empty() && values.size() < count) {
        values.push_back(uint32_t(strtoul(rest.c_str(), nullptr, 10)));
        const size_t comma = rest.find(',');
        rest = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
    }
    values.resize(count, 0);
    return values;
}

// Replaces the property with 32-bit CARDINAL values, one per element.
void setCardinals(xcb_window_t window, xcb_atom_t property, const std::vector<uint32_t>& values)
{
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, property, XCB_ATOM_CARDINAL, 32,
                        uint32_t(values.size()), values.data());
}

// Qt asks for no decorations through the Motif hints of frameless windows.
bool decorated(xcb_window_t window, xcb_atom_t motifHints)
{
    // Reads up to five 32-bit fields of the Motif hints; a window without them, or with a reply
    // shorter than three fields, counts as decorated.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, motifHints, motifHints, 0, 5), nullptr);
    bool result = true;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 12) {
        const auto* hints = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        const uint32_t decorationsFlag = 1u << 1;
        // Field 0 holds the flags and field 2 the decorations; only the decorations flag set
        // together with zero decorations makes the window frameless.
        if ((hints[0] & decorationsFlag) && hints[2] == 0)
            result = false;
    }
    free(reply);
    return result;
}

// Whether the window's position names its own top-left (static gravity) rather than its frame's.
bool staticGravity(xcb_window_t window)
{
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 0, 18),
        nullptr);
    bool result = false;
    // WM_NORMAL_HINTS has 18 32-bit fields; a shorter or missing property is treated as not
    // static.
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 18 * 4) {
        const auto* hints = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        const uint32_t gravityFlag = 1u << 9;
        // Bit 9 of the flags says a window gravity is given, and field 17 holds it.
        result = (hints[0] & gravityFlag) && hints[17] == XCB_GRAVITY_STATIC;
    }
    free(reply);
    return result;
}

// Sends a synthetic ConfigureNotify with the geometry the server now has; since the window is
// never reparented, that position is already relative to the root.
void tellGeometry(xcb_window_t window)
{
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    // A window that is already gone gets no event.
    if (!geometry)
        return;
    xcb_configure_notify_event_t event;
    memset(&event, 0, sizeof(event));
    event.response_type = XCB_CONFIGURE_NOTIFY;
    event.event = window;
    event.window = window;
    event.x = geometry->x;
    event.y = geometry->y;
    event.width = geometry->width;
    event.height = geometry->height;
    event.border_width = geometry->border_width;
    free(geometry);
    xcb_send_event(connection, 0, window, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&event));
}

} // namespace

int main(int argc, char** argv)
{
    Extents frame;
    std::vector<uint32_t> workArea;
    // Arguments come in option-value pairs; an unknown option is skipped with its value, and a
    // trailing option without a value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (strcmp(argv[i], "--frame") == 0) {
            const std::vector<uint32_t> v = numbers(argv[i + 1], 4);
            frame = {v[0], v[1], v[2], v[3]};
        } else if (strcmp(argv[i], "--workarea") == 0) {
            workArea = numbers(argv[i + 1], 4);
        }
    }

    int screenNumber = 0;
    connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        fprintf(stderr, "postura-test-wm: no X server\n");
        return 1;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // Walks to the screen that the display name chose.
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    root = screens.data->root;

    // Only one client can select substructure redirect on the root, so this checked request fails
    // when another window manager runs.
    const uint32_t redirect = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    if (xcb_generic_error_t* error = xcb_request_check(
            connection, xcb_change_window_attributes_checked(connection, root, XCB_CW_EVENT_MASK, &redirect))) {
        free(error);
        fprintf(stderr, "postura-test-wm: another window manager runs\n");
        return 1;
    }

    const xcb_atom_t supported = atom("_NET_SUPPORTED");
    const xcb_atom_t check = atom("_NET_SUPPORTING_WM_CHECK");
    const xcb_atom_t frameExtents = atom("_NET_FRAME_EXTENTS");
    const xcb_atom_t workAreaAtom = atom("_NET_WORKAREA");
    const xcb_atom_t desktops = atom("_NET_NUMBER_OF_DESKTOPS");
    const xcb_atom_t currentDesktop = atom("_NET_CURRENT_DESKTOP");
    const xcb_atom_t motifHints = atom("_MOTIF_WM_HINTS");
    // An input-only window named both on itself and on the root tells clients that a window
    // manager following these conventions is present.
    const xcb_window_t checkWindow = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, checkWindow, root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, root, check, XCB_ATOM_WINDOW, 32, 1, &checkWindow);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, checkWindow, check, XCB_ATOM_WINDOW, 32, 1, &checkWindow);
    const std::vector<uint32_t> supportedAtoms = {supported,    check,    frameExtents,
                                                  workAreaAtom, desktops, currentDesktop};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, root, supported, XCB_ATOM_ATOM, 32,
                        uint32_t(supportedAtoms.size()), supportedAtoms.data());
    // One desktop, which is always the current one.
    setCardinals(root, desktops, {1});
    setCardinals(root, currentDesktop, {0});
    // Without --workarea no _NET_WORKAREA is published.
    if (!workArea.empty())
        setCardinals(root, workAreaAtom, workArea);
    // Flushed before printing ready, so a test waiting for that line finds the properties already
    // set.
    xcb_flush(connection);
    printf("ready\n");
    fflush(stdout);

    // The frame each managed window was given, for its later moves.
    std::map<xcb_window_t, Extents> managed;
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
        // The top bit marks events sent by another client; masking it handles sent events like the
        // server's own.
        switch (event->response_type & 0x7f) {
        case XCB_MAP_REQUEST: {
            const xcb_window_t window = reinterpret_cast<xcb_map_request_event_t*>(event)->window;
            // Frameless windows get zero extents and are therefore not shifted.
            const Extents extents = decorated(window, motifHints) ? frame : Extents();
            setCardinals(window, frameExtents, {extents.left, extents.right, extents.top, extents.bottom});
            // A window that names its frame's place moves in by the frame, as if framed.
            if (!staticGravity(window)) {
                if (xcb_get_geometry_reply_t* geometry =
                        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr)) {
                    // Moves the window right and down by the left and top widths, where a framing
                    // manager would put the client inside a frame placed at the requested spot; a
                    // window at 100,50 with frame 4,4,24,4 lands at 104,74.
                    const uint32_t place[] = {uint32_t(geometry->x + int(extents.left)),
                                              uint32_t(geometry->y + int(extents.top))};
                    xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
                    free(geometry);
                }
            }
            // Remembered per window so its later moves shift by the frame it got when mapped.
            managed[window] = extents;
            xcb_map_window(connection, window);
            tellGeometry(window);
            break;
        }
        case XCB_CONFIGURE_REQUEST: {
            const auto* request = reinterpret_cast<xcb_configure_request_event_t*>(event);
            const auto found = managed.find(request->window);
            // Unmanaged windows and static-gravity ones are configured exactly as requested.
            const bool shifted = found != managed.end() && !staticGravity(request->window);
            const Extents extents = shifted ? found->second : Extents();
            std::vector<uint32_t> values;
            uint16_t mask = 0;
            // Only the fields the client asked for are passed on, added in bit order, which is the
            // order the value list must follow.
            const auto add = [&](uint16_t bit, uint32_t value) {
                if (request->value_mask & bit) {
                    mask |= bit;
                    values.push_back(value);
                }
            };
            add(XCB_CONFIG_WINDOW_X, uint32_t(request->x + int(extents.left)));
            add(XCB_CONFIG_WINDOW_Y, uint32_t(request->y + int(extents.top)));
            add(XCB_CONFIG_WINDOW_WIDTH, request->width);
            add(XCB_CONFIG_WINDOW_HEIGHT, request->height);
            add(XCB_CONFIG_WINDOW_BORDER_WIDTH, request->border_width);
            add(XCB_CONFIG_WINDOW_SIBLING, request->sibling);
            add(XCB_CONFIG_WINDOW_STACK_MODE, request->stack_mode);
            xcb_configure_window(connection, request->window, mask, values.data());
            // Only managed windows get the synthetic notify; a configure before mapping gets just
            // the server's own.
            if (found != managed.end())
                tellGeometry(request->window);
            break;
        }
        case XCB_UNMAP_NOTIFY:
            // An unmapped window leaves the map, so its next map request is handled anew.
            managed.erase(reinterpret_cast<xcb_unmap_notify_event_t*>(event)->window);
            break;
        case XCB_DESTROY_NOTIFY:
            managed.erase(reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window);
            break;
        default:
            break;
        }
        free(event);
        xcb_flush(connection);
    }
    // The loop ends when the wait returns null, which happens once the connection to the server
    // breaks.
    xcb_disconnect(connection);
    return 0;
}
