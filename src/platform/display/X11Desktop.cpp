#include "platform/display/X11Desktop.h"

#include <cstdlib>
#include <memory>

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
        const QByteArray name = QByteArray(prefix) + QByteArray::number(m_screenNumber);
        const auto atom = owned(xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(name.size()), name.constData()), nullptr));
        if (!atom)
            return kNoWindow;
        const auto owner = owned(
            xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, atom->atom), nullptr));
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

private:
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
    const xcb_window_t panel = connection.topLevel(connection.selectionOwner("_NET_SYSTEM_TRAY_S"));
    return panel == kNoWindow ? QRect() : connection.geometry(panel);
}

} // namespace platform
