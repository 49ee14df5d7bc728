// Preloaded into the built program (LD_PRELOAD) with POSTURA_TEST_HOLD_AT_UNMAP set, it gives the
// program's steps and the window manager's the worst order, every time: the X server serves the
// program alone from its unmap of a modal window until the program has had its first answer about
// the windows under a point (which child of the root holds it); the program then waits until the
// window named in that answer is gone (the window manager drops a frame once its window is
// unmapped) before it goes on. While the program holds the server itself nothing can go, so then
// nothing is done. Without such a question the hold ends at the program's next flush but one (the
// first belongs to the unmap).
#include <xcb/xcb.h>

#include <dlfcn.h>
#include <time.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<bool> held{false};
std::atomic<bool> programHoldsServer{false};
std::atomic<int> flushesWhileHeld{0};
// The question a look under a point starts with: which child of the root holds it.
std::atomic<unsigned int> firstLook{0};
xcb_connection_t* heldConnection = nullptr;

bool enabled()
{
    static const bool set = std::getenv("POSTURA_TEST_HOLD_AT_UNMAP") != nullptr;
    return set;
}

template <typename Function>
Function real(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

const auto realGrab = real<xcb_void_cookie_t (*)(xcb_connection_t*)>("xcb_grab_server");
const auto realUngrab = real<xcb_void_cookie_t (*)(xcb_connection_t*)>("xcb_ungrab_server");
const auto realFlush = real<int (*)(xcb_connection_t*)>("xcb_flush");

void letGo()
{
    if (!held.exchange(false))
        return;
    realUngrab(heldConnection);
    realFlush(heldConnection);
}

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}

// Qt marks a modal window in its _NET_WM_STATE; only such a window is looked under once it is
// unmapped, and any other unmap is followed by whatever the program does next (which may be a
// connection of its own that a held server would never let in).
bool isModal(xcb_connection_t* connection, xcb_window_t window)
{
    const xcb_atom_t state = atom(connection, "_NET_WM_STATE");
    const xcb_atom_t modal = atom(connection, "_NET_WM_STATE_MODAL");
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, state, XCB_ATOM_ATOM, 0, 32), nullptr);
    bool found = false;
    if (reply && reply->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t));
        for (int i = 0; i < count && !found; ++i)
            found = atoms[i] == modal;
    }
    std::free(reply);
    return found;
}

bool exists(xcb_connection_t* connection, xcb_window_t window)
{
    xcb_generic_error_t* error = nullptr;
    xcb_get_window_attributes_reply_t* reply =
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), &error);
    std::free(reply);
    const bool gone = error && error->error_code == XCB_WINDOW;
    std::free(error);
    return !gone;
}

// Long enough for any window manager that drops the window at all.
constexpr int kWaitMs = 5000;

void waitUntilGone(xcb_connection_t* connection, xcb_window_t window)
{
    const timespec step{0, 1000000};
    for (int waited = 0; waited < kWaitMs && exists(connection, window); ++waited)
        nanosleep(&step, nullptr);
}

} // namespace

extern "C" {

xcb_void_cookie_t xcb_unmap_window(xcb_connection_t* connection, xcb_window_t window)
{
    static const auto unmap = real<xcb_void_cookie_t (*)(xcb_connection_t*, xcb_window_t)>("xcb_unmap_window");
    if (enabled() && !programHoldsServer && !held && isModal(connection, window)) {
        realGrab(connection);
        heldConnection = connection;
        flushesWhileHeld = 0;
        held = true;
    }
    return unmap(connection, window);
}

int xcb_flush(xcb_connection_t* connection)
{
    const int result = realFlush(connection);
    if (held && ++flushesWhileHeld > 1)
        letGo();
    return result;
}

xcb_void_cookie_t xcb_grab_server(xcb_connection_t* connection)
{
    programHoldsServer = true;
    return realGrab(connection);
}

xcb_void_cookie_t xcb_ungrab_server(xcb_connection_t* connection)
{
    programHoldsServer = false;
    return realUngrab(connection);
}

xcb_translate_coordinates_cookie_t xcb_translate_coordinates_unchecked(xcb_connection_t* connection,
                                                                       xcb_window_t source, xcb_window_t target,
                                                                       int16_t x, int16_t y)
{
    static const auto ask =
        real<xcb_translate_coordinates_cookie_t (*)(xcb_connection_t*, xcb_window_t, xcb_window_t, int16_t, int16_t)>(
            "xcb_translate_coordinates_unchecked");
    const xcb_translate_coordinates_cookie_t cookie = ask(connection, source, target, x, y);
    if (held && source == target)
        firstLook = cookie.sequence;
    return cookie;
}

xcb_translate_coordinates_reply_t* xcb_translate_coordinates_reply(xcb_connection_t* connection,
                                                                   xcb_translate_coordinates_cookie_t cookie,
                                                                   xcb_generic_error_t** error)
{
    static const auto answer =
        real<xcb_translate_coordinates_reply_t* (*)(xcb_connection_t*, xcb_translate_coordinates_cookie_t,
                                                    xcb_generic_error_t**)>("xcb_translate_coordinates_reply");
    xcb_translate_coordinates_reply_t* reply = answer(connection, cookie, error);
    if (!held)
        return reply;
    letGo();
    if (cookie.sequence == firstLook && reply && reply->child != XCB_WINDOW_NONE && !programHoldsServer)
        waitUntilGone(connection, reply->child);
    return reply;
}
}
