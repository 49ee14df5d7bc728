#pragma once

#include <QDate>
#include <QDateTime>

namespace core {

// The wall clock, replaceable in tests (a test installs its own and restores the system one).
class Clock
{
public:
    virtual ~Clock() = default;

    static QDateTime currentDateTime();
    static QDate currentDate();
    static qint64 currentMSecsSinceEpoch();

    // nullptr restores the system clock. The caller keeps ownership.
    static void setInstance(Clock* clock);

protected:
    virtual QDateTime now() const;
    // Kept apart from now() because the system clock answers it without a local-time conversion,
    // which matters on the desk's 20 ms poll.
    virtual qint64 nowMSecsSinceEpoch() const;
};

} // namespace core
