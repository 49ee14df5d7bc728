/*
 * Routes every static time query through one atomic pointer to the installed clock, which starts
 * at a file-local system clock. currentDate is derived from currentDateTime, so an installed test
 * clock moves both.
 */
#include "core/Clock.h"

#include <atomic>

namespace core {

namespace {
Clock g_systemClock;
std::atomic<Clock*> g_clock{&g_systemClock};
} // namespace

QDateTime Clock::now() const
{
    return QDateTime::currentDateTime();
}

qint64 Clock::nowMSecsSinceEpoch() const
{
    return QDateTime::currentMSecsSinceEpoch();
}

QDateTime Clock::currentDateTime()
{
    return g_clock.load()->now();
}

QDate Clock::currentDate()
{
    return currentDateTime().date();
}

qint64 Clock::currentMSecsSinceEpoch()
{
    return g_clock.load()->nowMSecsSinceEpoch();
}

void Clock::setInstance(Clock* clock)
{
    g_clock.store(clock ? clock : &g_systemClock);
}

} // namespace core
