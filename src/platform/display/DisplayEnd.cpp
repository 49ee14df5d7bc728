#include "platform/display/DisplayEnd.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QX11Info>

#include <glib.h>
#include <xcb/xcb.h>

namespace platform {

struct DisplayEndWatch::Source
{
    GSource base;
    xcb_connection_t* connection;
    DisplayEndWatch* watch;
    bool ended;
};

namespace {

using Source = DisplayEndWatch::Source;

gboolean isBroken(GSource* source)
{
    return xcb_connection_has_error(reinterpret_cast<Source*>(source)->connection) != 0;
}

gboolean prepare(GSource* source, gint* timeout)
{
    *timeout = -1;
    return isBroken(source);
}

// Qt's reader of the connection wakes the event loop when the connection breaks, so the check
// after each wake sees it.
gboolean check(GSource* source)
{
    return isBroken(source);
}

// Ready from the end on, and above every source of Qt's, so Qt's X11 source is never dispatched
// again: each turn of a loop only ends it.
gboolean dispatch(GSource* source, GSourceFunc, gpointer)
{
    auto* self = reinterpret_cast<Source*>(source);
    QCoreApplication::quit();
    if (!self->ended) {
        self->ended = true;
        emit self->watch->ended();
    }
    return G_SOURCE_CONTINUE;
}

GSourceFuncs g_functions = {prepare, check, dispatch, nullptr, nullptr, nullptr};

} // namespace

DisplayEndWatch::DisplayEndWatch(QObject* parent)
    : QObject(parent)
{
    if (!QX11Info::isPlatformX11() || !QX11Info::connection())
        return;
    const QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher || !dispatcher->inherits("QEventDispatcherGlib"))
        return;
    // The GUI thread's Qt event loop runs GLib's default context.
    GSource* source = g_source_new(&g_functions, sizeof(Source));
    m_source = reinterpret_cast<Source*>(source);
    m_source->connection = QX11Info::connection();
    m_source->watch = this;
    m_source->ended = false;
    g_source_set_priority(source, G_PRIORITY_HIGH);
    g_source_attach(source, g_main_context_default());
}

DisplayEndWatch::~DisplayEndWatch()
{
    if (!m_source)
        return;
    g_source_destroy(&m_source->base);
    g_source_unref(&m_source->base);
}

} // namespace platform
