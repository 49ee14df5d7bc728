#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <functional>

namespace bench {

// The longest time this thread's event loop did not come round: a zero-interval timer fires on
// every pass of the loop, so the widest gap between two firings is the longest stall a user
// could have seen (no input, no repaint).
class StallMeter
{
public:
    StallMeter();

    void start();
    void stop();
    double longestMs() const { return m_longestNs / 1e6; }

private:
    void tick();

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_lastNs = 0;
    qint64 m_longestNs = 0;
};

// Runs the action from the event loop, lets the loop run on for settleMs (the repaints and the
// queued work it caused) and returns the longest stall from the start to the end.
double longestStallMs(const std::function<void()>& action, int settleMs = 200);

} // namespace bench
