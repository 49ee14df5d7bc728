#include "platform/input/WaylandInputSource.h"

#include "platform/input/IdleMonitor.h"
#include "platform/input/InputSink.h"
#include "platform/input/X11InputSource.h"

#include <QDBusConnection>

namespace platform {

WaylandInputSource::WaylandInputSource(QObject* parent)
    : QObject(parent)
    , m_x11(std::make_unique<X11InputSource>())
{
}

WaylandInputSource::~WaylandInputSource()
{
    close();
}

bool WaylandInputSource::open(InputError* error)
{
    return m_x11->open(error);
}

bool WaylandInputSource::selectRawInput(InputError* error)
{
    // The desktop's activity does not depend on what the X server offers.
    if (!m_monitor) {
        m_monitor = std::make_unique<IdleMonitor>(QDBusConnection::sessionBus());
        connect(m_monitor.get(), &IdleMonitor::activity, this, &WaylandInputSource::onActivity);
        connect(m_monitor.get(), &IdleMonitor::note, this, &WaylandInputSource::onNote);
        m_monitor->start();
    }
    return m_x11->selectRawInput(error);
}

void WaylandInputSource::close()
{
    m_monitor.reset();
    m_x11->close();
}

bool WaylandInputSource::isOpen() const
{
    return m_x11->isOpen();
}

void WaylandInputSource::setSink(InputSink* sink)
{
    m_sink = sink;
    m_x11->setSink(sink);
}

InputSource::GrabResult WaylandInputSource::grabHotkey(int id, int modifiers, quint16 key)
{
    return m_x11->grabHotkey(id, modifiers, key);
}

void WaylandInputSource::ungrabHotkey(int id)
{
    m_x11->ungrabHotkey(id);
}

QString WaylandInputSource::limitation() const
{
    return QStringLiteral("Wayland session: the shortcut works only while an X11 program (XWayland) has the focus.");
}

void WaylandInputSource::deliverPending()
{
    m_x11->deliverPending();
}

void WaylandInputSource::onActivity()
{
    if (m_sink)
        m_sink->onInputActivity();
}

void WaylandInputSource::onNote(const QString& text)
{
    if (m_sink)
        m_sink->onInputNote(text);
}

} // namespace platform
