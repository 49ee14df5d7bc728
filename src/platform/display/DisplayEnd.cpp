#include "platform/display/DisplayEnd.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QX11Info>

#include <dlfcn.h>
#include <glib.h>
#include <xcb/xcb.h>

namespace platform {

// Qt's X11 event source, as GLib keeps it, with the functions it had before the watch took its place.
struct DisplayEndWatch::Source
{
    GSource* qt = nullptr;
    const GSourceFuncs* qtFunctions = nullptr;
    GSourceFuncs functions{};
    xcb_connection_t* connection = nullptr;
    DisplayEndWatch* watch = nullptr;
    bool ended = false;
};

namespace {

using Source = DisplayEndWatch::Source;

// GLib hands the functions only the source: there is one watch, for the one X11 connection of Qt.
Source* g_watched = nullptr;

bool isBroken()
{
    return g_watched && xcb_connection_has_error(g_watched->connection) != 0;
}

gboolean prepare(GSource* source, gint* timeout)
{
    const gboolean ready = g_watched->qtFunctions->prepare(source, timeout);
    if (!isBroken())
        return ready;
    *timeout = 0;
    return TRUE;
}

// Qt's reader of the connection wakes the event loop when the connection breaks, so the check
// after each wake sees it.
gboolean check(GSource* source)
{
    return isBroken() || g_watched->qtFunctions->check(source);
}

// Qt's own handling ends the process at its first look at a broken connection. From the end on
// the source is ready at every turn of every loop, and only ends it: the orderly end takes over.
gboolean dispatch(GSource* source, GSourceFunc callback, gpointer data)
{
    if (!isBroken())
        return g_watched->qtFunctions->dispatch(source, callback, data);
    QCoreApplication::quit();
    if (!g_watched->ended) {
        g_watched->ended = true;
        emit g_watched->watch->ended();
    }
    return G_SOURCE_CONTINUE;
}

bool isInQtsX11Platform(gpointer function)
{
    Dl_info info{};
    return function && dladdr(function, &info) != 0 && info.dli_fname &&
           QByteArray(info.dli_fname).contains("libQt5XcbQpa");
}

// Qt's X11 platform adds one source of its own to the GUI thread's context, next to those of its
// event dispatcher; GLib hands out source ids in order from 1.
GSource* findQtsX11Source()
{
    constexpr guint kIdsLooked = 1000;
    for (guint id = 1; id <= kIdsLooked; ++id) {
        GSource* source = g_main_context_find_source_by_id(g_main_context_default(), id);
        if (source && source->source_funcs &&
            isInQtsX11Platform(reinterpret_cast<gpointer>(source->source_funcs->dispatch)))
            return source;
    }
    return nullptr;
}

} // namespace

DisplayEndWatch::DisplayEndWatch(QObject* parent)
    : QObject(parent)
{
    if (g_watched || !QX11Info::isPlatformX11() || !QX11Info::connection())
        return;
    const QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher || !dispatcher->inherits("QEventDispatcherGlib"))
        return;
    GSource* qt = findQtsX11Source();
    // Qt's functions are only called while its source is there; one that finalizes it would also
    // be called once Qt had gone.
    if (!qt || !qt->source_funcs->prepare || !qt->source_funcs->check || qt->source_funcs->finalize)
        return;
    m_source = new Source;
    m_source->qt = g_source_ref(qt);
    m_source->qtFunctions = qt->source_funcs;
    m_source->functions = *qt->source_funcs;
    m_source->functions.prepare = prepare;
    m_source->functions.check = check;
    m_source->functions.dispatch = dispatch;
    m_source->connection = QX11Info::connection();
    m_source->watch = this;
    g_watched = m_source;
    // The source stays Qt's, with its priority and its recursion: it only looks at the connection
    // before Qt does.
    qt->source_funcs = &m_source->functions;
}

DisplayEndWatch::~DisplayEndWatch()
{
    if (!m_source)
        return;
    // A source that Qt has already destroyed keeps the watch's functions, whose finalize is none:
    // Qt's may be gone with it.
    if (!g_source_is_destroyed(m_source->qt))
        m_source->qt->source_funcs = m_source->qtFunctions;
    g_watched = nullptr;
    g_source_unref(m_source->qt);
    delete m_source;
}

} // namespace platform
