#include "platform/display/X11Desktop.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include <xcb/xcb.h>

namespace platform {

namespace {
constexpr xcb_window_t kNoWindow = XCB_WINDOW_NONE;

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
ReplyPtr<Reply> owned(Reply* reply)
{
    return ReplyPtr<Reply>(reply, &std::free);
}

class Connection
{
public:
    explicit Connection(const QByteArray& display)
        : m_connection(xcb_connect(display.isEmpty() ? nullptr : display.constData(), &m_screenNumber))
    {
        if (xcb_connection_has_error(m_connection))
            return;
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
        for (int i = 0; screens.rem > 0; ++i, xcb_screen_next(&screens)) {
            if (i == m_screenNumber) {
                m_root = screens.data->root;
                break;
            }
        }
    }
    ~Connection() { xcb_disconnect(m_connection); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool isOpen() const { return m_root != kNoWindow; }
    xcb_window_t root() const { return m_root; }

    // The owner of the selection "<prefix><screen>", kNoWindow when it has none.
    xcb_window_t selectionOwner(const char* prefix) const
    {
        const xcb_atom_t selection = atom(QByteArray(prefix) + QByteArray::number(m_screenNumber));
        if (selection == XCB_ATOM_NONE)
            return kNoWindow;
        const auto owner = owned(
            xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, selection), nullptr));
        return owner ? owner->owner : kNoWindow;
    }

    // The child of the root that holds the window (the window itself for a top-level one).
    xcb_window_t topLevel(xcb_window_t window) const
    {
        while (window != kNoWindow) {
            const auto tree = owned(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr));
            if (!tree)
                return kNoWindow;
            if (tree->parent == m_root || tree->parent == kNoWindow)
                return window;
            window = tree->parent;
        }
        return kNoWindow;
    }

    bool isViewable(xcb_window_t window) const
    {
        const auto attributes = owned(
            xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, window), nullptr));
        return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    }

    // The top-level window of another client that holds a window of the given process, as a
    // notification area holds the icons embedded in it.
    xcb_window_t topLevelHolding(uint32_t pid) const
    {
        const xcb_atom_t pidAtom = atom("_NET_WM_PID");
        const xcb_atom_t stateAtom = atom("WM_STATE");
        for (const xcb_window_t topLevel : children(m_root)) {
            if (processOf(topLevel, pidAtom) != pid && holds(topLevel, pid, pidAtom, stateAtom))
                return topLevel;
        }
        return kNoWindow;
    }

    QRect geometry(xcb_window_t window) const
    {
        const auto geometry =
            owned(xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr));
        const auto origin = owned(xcb_translate_coordinates_reply(
            m_connection, xcb_translate_coordinates(m_connection, window, m_root, 0, 0), nullptr));
        if (!geometry || !origin)
            return QRect();
        return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
    }

    // Adds the states to the window's _NET_WM_STATE, keeping those there, and waits until the
    // server has them: a window manager reads them when the window is mapped, later. A window
    // already on the screen asks the window manager for them instead.
    void addStates(xcb_window_t window, const std::vector<QByteArray>& names) const
    {
        const xcb_atom_t property = atom("_NET_WM_STATE");
        if (property == XCB_ATOM_NONE)
            return;
        if (isViewable(window)) {
            // A window on the screen is the window manager's: it takes states by request only.
            askForStates(window, property, names);
            return;
        }
        std::vector<xcb_atom_t> states;
        const auto reply = owned(xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, property, XCB_ATOM_ATOM, 0, 1024), nullptr));
        if (!reply)
            return; // no such window
        const auto* first = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        states.assign(first, first + xcb_get_property_value_length(reply.get()) / int(sizeof(xcb_atom_t)));
        for (const QByteArray& name : names) {
            const xcb_atom_t state = atom(name);
            if (state != XCB_ATOM_NONE && std::find(states.cbegin(), states.cend(), state) == states.cend())
                states.push_back(state);
        }
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, property, XCB_ATOM_ATOM, 32,
                            uint32_t(states.size()), states.data());
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

private:
    void askForStates(xcb_window_t window, xcb_atom_t property, const std::vector<QByteArray>& names) const
    {
        constexpr uint32_t kAdd = 1;
        constexpr uint32_t kFromApplication = 1;
        for (const QByteArray& name : names) {
            xcb_client_message_event_t request{};
            request.response_type = XCB_CLIENT_MESSAGE;
            request.format = 32;
            request.window = window;
            request.type = property;
            request.data.data32[0] = kAdd;
            request.data.data32[1] = atom(name);
            request.data.data32[3] = kFromApplication;
            xcb_send_event(m_connection, 0, m_root,
                           XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                           reinterpret_cast<const char*>(&request));
        }
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

    xcb_atom_t atom(const QByteArray& name) const
    {
        const auto reply = owned(xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(name.size()), name.constData()), nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    std::vector<xcb_window_t> children(xcb_window_t window) const
    {
        const auto tree = owned(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr));
        if (!tree)
            return {};
        const xcb_window_t* first = xcb_query_tree_children(tree.get());
        return std::vector<xcb_window_t>(first, first + xcb_query_tree_children_length(tree.get()));
    }

    uint32_t processOf(xcb_window_t window, xcb_atom_t pidAtom) const
    {
        const auto property = owned(xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr));
        if (!property || xcb_get_property_value_length(property.get()) < 4)
            return 0;
        return *static_cast<const uint32_t*>(xcb_get_property_value(property.get()));
    }

    // A window the window manager manages carries WM_STATE; an embedded icon does not.
    bool isManaged(xcb_window_t window, xcb_atom_t stateAtom) const
    {
        const auto property = owned(xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, stateAtom, XCB_ATOM_ANY, 0, 1), nullptr));
        return property && property->type != XCB_ATOM_NONE;
    }

    // The tray icon's window is one the window manager leaves alone; the program's other windows
    // are ones it frames.
    bool isUnframed(xcb_window_t window) const
    {
        const auto attributes = owned(
            xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, window), nullptr));
        return attributes && attributes->override_redirect;
    }

    // Only embedded windows count: the frame the window manager puts around one of the program's
    // own windows holds it too, and is no notification area, also in the moment before the window
    // manager marks the window as managed.
    bool holds(xcb_window_t window, uint32_t pid, xcb_atom_t pidAtom, xcb_atom_t stateAtom) const
    {
        for (const xcb_window_t child : children(window)) {
            if (processOf(child, pidAtom) == pid) {
                if (!isManaged(child, stateAtom) && isUnframed(child))
                    return true;
            } else if (holds(child, pid, pidAtom, stateAtom)) {
                return true;
            }
        }
        return false;
    }

    int m_screenNumber = 0;
    xcb_connection_t* m_connection;
    xcb_window_t m_root = kNoWindow;
};
} // namespace

X11Desktop::X11Desktop(const QByteArray& display)
    : m_display(display)
{
}

bool X11Desktop::hasCompositingManager()
{
    const Connection connection(m_display);
    return connection.isOpen() && connection.selectionOwner("_NET_WM_CM_S") != kNoWindow;
}

QRect X11Desktop::notificationAreaPanel()
{
    const Connection connection(m_display);
    if (!connection.isOpen())
        return QRect();
    const xcb_window_t manager = connection.selectionOwner("_NET_SYSTEM_TRAY_S");
    if (manager == kNoWindow)
        return QRect();
    // The panel holds the program's own icon; the manager's window may be a hidden helper of its
    // own (trayer's is), so it serves only when it is on screen.
    xcb_window_t panel = connection.topLevelHolding(uint32_t(QCoreApplication::applicationPid()));
    if (panel == kNoWindow) {
        panel = connection.topLevel(manager);
        if (panel == kNoWindow || !connection.isViewable(panel))
            return QRect();
    }
    return connection.geometry(panel);
}

void X11Desktop::keepOutOfWindowLists(quintptr window)
{
    const Connection connection(m_display);
    if (connection.isOpen())
        connection.addStates(xcb_window_t(window), {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"});
}

QRect X11Desktop::frameOnScreen(quintptr window)
{
    const Connection connection(m_display);
    if (!connection.isOpen())
        return QRect();
    // The window manager's frame is the top-level window that holds the program's own.
    const xcb_window_t frame = connection.topLevel(xcb_window_t(window));
    if (frame == kNoWindow || !connection.isViewable(frame))
        return QRect();
    return connection.geometry(frame);
}

} // namespace platform
