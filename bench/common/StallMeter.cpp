/*
 * Measures event-loop stalls with a zero-interval timer: each tick records the gap since the last
 * one and keeps the widest. longestStallMs runs one action inside a local event loop while the
 * meter runs.
 */
#include "common/StallMeter.h"

#include <QEventLoop>

#include <algorithm>

namespace bench {

StallMeter::StallMeter()
{
    m_timer.setInterval(0);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
}

void StallMeter::start()
{
    // Resets before restarting the clock so the first gap is measured from start.
    m_longestNs = 0;
    m_clock.start();
    m_lastNs = 0;
    m_timer.start();
}

void StallMeter::stop()
{
    m_timer.stop();
}

void StallMeter::tick()
{
    const qint64 now = m_clock.nsecsElapsed();
    m_longestNs = std::max(m_longestNs, now - m_lastNs);
    m_lastNs = now;
}

double longestStallMs(const std::function<void()>& action, int settleMs)
{
    StallMeter meter;
    QEventLoop loop;
    meter.start();
    // Queued rather than called, so the action's own run time falls between two ticks and counts
    // as a stall.
    QTimer::singleShot(0, &loop, action);
    QTimer::singleShot(settleMs, &loop, &QEventLoop::quit);
    loop.exec();
    meter.stop();
    return meter.longestMs();
}

} // namespace bench
