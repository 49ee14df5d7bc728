/*
 * Forwards each call to a single-shot QTimer that the object owns as its Qt child, so the timer is
 * deleted with it; invokeLater schedules one slot call through the event loop.
 */
#include "core/DebounceTimer.h"

#include <QTimer>

namespace core {

DebounceTimer::DebounceTimer(QObject* parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
{
    // Single-shot, so the slot runs once per burst rather than again every interval.
    m_timer->setSingleShot(true);
}

bool DebounceTimer::connect(const QObject* receiver, const char* slot)
{
    // The connection is looked up by name at run time; false when the slot signature matches
    // nothing on the receiver.
    return QObject::connect(m_timer, SIGNAL(timeout()), receiver, slot);
}

void DebounceTimer::setInterval(int milliseconds)
{
    m_timer->setInterval(milliseconds);
}

int DebounceTimer::interval() const
{
    return m_timer->interval();
}

void DebounceTimer::start()
{
    // A running timer restarts with the full interval.
    m_timer->start();
}

void DebounceTimer::stop()
{
    m_timer->stop();
}

bool DebounceTimer::isActive() const
{
    return m_timer->isActive();
}

void invokeLater(const QObject* receiver, const char* slot)
{
    QTimer::singleShot(1, receiver, slot);
}

} // namespace core
