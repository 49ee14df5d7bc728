#pragma once

#include "core/Clock.h"

namespace support {

// Installs itself as the clock for its lifetime; time moves only when the test says so.
class FakeClock : public core::Clock
{
public:
    explicit FakeClock(const QDateTime& start = QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    ~FakeClock() override;

    void set(const QDateTime& now) { m_now = now; }
    void advanceSeconds(qint64 seconds) { m_now = m_now.addSecs(seconds); }
    void advanceMSecs(qint64 msecs) { m_now = m_now.addMSecs(msecs); }

protected:
    QDateTime now() const override { return m_now; }
    qint64 nowMSecsSinceEpoch() const override { return m_now.toMSecsSinceEpoch(); }

private:
    QDateTime m_now;
};

} // namespace support
