/*
 * Wraps one single-shot QTimer as a restartable delay: receivers connect to its timeout, and
 * start() arms it for the set interval.
 */
#include "core/Signal.h"

#include <QTimer>

namespace core {

Signal::Signal(QObject* parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
}

bool Signal::connect(const QObject* receiver, const char* slot)
{
    return QObject::connect(m_timer, SIGNAL(timeout()), receiver, slot);
}

void Signal::setInterval(int milliseconds)
{
    m_timer->setInterval(milliseconds);
}

int Signal::interval() const
{
    return m_timer->interval();
}

void Signal::start()
{
    // A running timer restarts with the full interval.
    m_timer->start();
}

void Signal::stop()
{
    m_timer->stop();
}

bool Signal::isActive() const
{
    return m_timer->isActive();
}

void invokeLater(const QObject* receiver, const char* slot)
{
    // Even a 1 ms single shot goes through the event loop, so the slot runs after the caller
    // returns, never inside it.
    QTimer::singleShot(1, receiver, slot);
}

} // namespace core
