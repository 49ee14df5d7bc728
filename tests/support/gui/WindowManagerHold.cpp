// Preloaded into the built program (LD_PRELOAD) with POSTURA_TEST_WM_PID set to the window
// manager's process, it gives the program's steps and the window manager's the worst order, every
// time: the window manager is stopped (where it holds no grab of the display, which would hold
// the program too) from the program's unmap of a modal window until the program has had its first
// answer about the windows under a point (which child of the root holds it); the program then
// waits until the window named in that answer is gone (the window manager drops a frame once its
// window is unmapped) before it goes on. Without such a question the window manager goes on at the
// program's next flush but one (the first belongs to the unmap).
//
// Right after each such unmap has reached the server, another connection asks the server a
// question: a line in the file named by POSTURA_TEST_UNMAP_REPORT says whether it was answered
// ("answered") or the display served only the program meanwhile ("held").
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <dlfcn.h>
#include <poll.h>
#include <signal.h>
#include <time.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<bool> held{false};
std::atomic<int> flushesWhileHeld{0};
// The question a look under a point starts with: which child of the root holds it.
std::atomic<unsigned int> firstLook{0};
// Another client of the same display, connected before anything could hold the display.
xcb_connection_t* otherClient = nullptr;

pid_t windowManager()
{
    static const pid_t pid = [] {
        const char* value = std::getenv("POSTURA_TEST_WM_PID");
        return value ? pid_t(std::atoi(value)) : pid_t(0);
    }();
    return pid;
}

template <typename Function>
Function real(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

const auto realFlush = real<int (*)(xcb_connection_t*)>("xcb_flush");

__attribute__((constructor)) void connectOtherClient()
{
    if (windowManager() <= 0)
        return;
    otherClient = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(otherClient)) {
        xcb_disconnect(otherClient);
        otherClient = nullptr;
    }
}

void sleepMs(long ms)
{
    const timespec step{ms / 1000, (ms % 1000) * 1000000};
    nanosleep(&step, nullptr);
}

long nowMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return long(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// The state letter of /proc/PID/stat ('T' once stopped), or 0.
char processState(pid_t pid)
{
    char path[64];
    std::snprintf(path, sizeof(path), "/proc/%d/stat", int(pid));
    FILE* file = std::fopen(path, "r");
    if (!file)
        return 0;
    char line[512] = {};
    const size_t length = std::fread(line, 1, sizeof(line) - 1, file);
    std::fclose(file);
    line[length] = 0;
    const char* end = std::strrchr(line, ')');
    return end && end[1] == ' ' ? end[2] : 0;
}

// Long enough for any window manager, or any display, that does what is asked at all.
constexpr long kWaitMs = 30000;
// Long enough for a window manager that drops the frame at all; one that does not only takes the
// worst order away.
constexpr long kFrameGoneMs = 5000;
// A display that leaves the other client unanswered this long while the window manager stands
// still is taken as grabbed by it; a slow one only costs another try.
constexpr long kGrabCheckMs = 1000;

// Whether the other client's question is answered within the time.
bool answeredWithin(xcb_get_input_focus_cookie_t cookie, long ms)
{
    realFlush(otherClient);
    const long start = nowMs();
    for (;;) {
        void* reply = nullptr;
        if (xcb_poll_for_reply(otherClient, cookie.sequence, &reply, nullptr)) {
            std::free(reply);
            return true;
        }
        const long left = ms - (nowMs() - start);
        if (left <= 0)
            return false;
        pollfd readable{xcb_get_file_descriptor(otherClient), POLLIN, 0};
        poll(&readable, 1, int(left));
    }
}

// Stops the window manager where it holds no grab of the display: stopped inside one, it would
// keep every other client waiting, the program too, which then never comes to let it go. Stopped
// inside a grab, it goes on until the grab is over and is stopped again; false when it could not
// be stopped outside one.
bool stopWindowManager()
{
    const long start = nowMs();
    while (nowMs() - start < kWaitMs) {
        if (::kill(windowManager(), SIGSTOP) != 0)
            return false;
        while (processState(windowManager()) != 'T' && nowMs() - start < kWaitMs)
            sleepMs(1);
        if (!otherClient)
            return true;
        const xcb_get_input_focus_cookie_t cookie = xcb_get_input_focus(otherClient);
        if (answeredWithin(cookie, kGrabCheckMs))
            return true;
        ::kill(windowManager(), SIGCONT);
        if (!answeredWithin(cookie, kWaitMs))
            break;
    }
    ::kill(windowManager(), SIGCONT);
    return false;
}

void letGo()
{
    if (held.exchange(false))
        ::kill(windowManager(), SIGCONT);
}

__attribute__((destructor)) void letGoAtExit()
{
    letGo();
}

// Whether the other client's question is answered while the program waits for it. A display
// that serves only the program could not answer before the program goes on, so the wait is
// bounded only to report that.
const char* otherClientAnswered()
{
    static bool usable = true;
    if (!otherClient || !usable)
        return "unchecked";
    const xcb_get_input_focus_cookie_t cookie = xcb_get_input_focus(otherClient);
    realFlush(otherClient);
    pollfd readable{xcb_get_file_descriptor(otherClient), POLLIN, 0};
    const long start = nowMs();
    for (;;) {
        const long left = kWaitMs - (nowMs() - start);
        const int ready = left > 0 ? poll(&readable, 1, int(left)) : 0;
        if (ready > 0)
            break;
        if (ready < 0 && errno == EINTR)
            continue;
        // The answer comes once the display is let go; nothing asked later could be told from it.
        usable = false;
        return "held";
    }
    std::free(xcb_get_input_focus_reply(otherClient, cookie, nullptr));
    return "answered";
}

void report(const char* outcome)
{
    const char* path = std::getenv("POSTURA_TEST_UNMAP_REPORT");
    FILE* file = path ? std::fopen(path, "a") : nullptr;
    if (!file)
        return;
    std::fprintf(file, "%s\n", outcome);
    std::fclose(file);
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
// unmapped.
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

void waitUntilGone(xcb_connection_t* connection, xcb_window_t window)
{
    const long start = nowMs();
    while (exists(connection, window) && nowMs() - start < kFrameGoneMs)
        sleepMs(1);
}

} // namespace

extern "C" {

xcb_void_cookie_t xcb_unmap_window(xcb_connection_t* connection, xcb_window_t window)
{
    static const auto unmap = real<xcb_void_cookie_t (*)(xcb_connection_t*, xcb_window_t)>("xcb_unmap_window");
    if (windowManager() <= 0 || held || !isModal(connection, window))
        return unmap(connection, window);
    flushesWhileHeld = 0;
    held = stopWindowManager();
    const xcb_void_cookie_t cookie = unmap(connection, window);
    // Everything the program asked for so far, the unmap too, reaches the server before the question.
    realFlush(connection);
    report(otherClientAnswered());
    return cookie;
}

int xcb_flush(xcb_connection_t* connection)
{
    const int result = realFlush(connection);
    if (held && ++flushesWhileHeld > 1)
        letGo();
    return result;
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
    if (cookie.sequence == firstLook && reply && reply->child != XCB_WINDOW_NONE)
        waitUntilGone(connection, reply->child);
    return reply;
}
}
