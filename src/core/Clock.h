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
};

} // namespace core
