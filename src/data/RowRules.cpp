#include "data/RowRules.h"

#include <algorithm>
#include <iterator>

namespace data {

namespace {
constexpr qint64 kMillisecondsPerDay = qint64(24) * 60 * 60 * 1000;
// The desk event codes and the setting codes.
constexpr unsigned int kFirstDeskEvent = 100;
constexpr unsigned int kLastDeskEvent = 159;
constexpr unsigned int kSettings[] = {300, 301, 302, 303, 304, 305, 306, 307, 308, 309, 310, 312, 313,
                                      316, 317, 318, 319, 320, 321, 322, 323, 324, 325, 326, 327};
// The desk types a row names: manual, Linak, Phidgets, and none.
constexpr unsigned int kControllers[] = {0, 1, 2, 101};
// None, the program's own control, the desk's own control.
constexpr unsigned int kMethodCount = 3;

// Local times are compared as the moments they are: Qt compares two local times by their clock
// readings, which the autumn clock change makes go back.
qint64 moment(const QDateTime& time)
{
    return time.toMSecsSinceEpoch();
}

// The stored time has no offset, so a clock reading in the hour that the autumn change repeats reads
// as its first pass; a period that ends in the second pass then seems to end before it starts. The
// later of the reading's moments: the same as moment() where the reading is not repeated.
qint64 latestMoment(const QDateTime& time)
{
    const qint64 first = moment(time);
    constexpr qint64 kAfterTheChange = qint64(3) * 60 * 60 * 1000;
    const qint64 back =
        qint64(time.offsetFromUtc() - QDateTime::fromMSecsSinceEpoch(first + kAfterTheChange).offsetFromUtc()) * 1000;
    if (back <= 0)
        return first;
    const QDateTime later = QDateTime::fromMSecsSinceEpoch(first + back);
    return later.date() == time.date() && later.time() == time.time() ? first + back : first;
}

const char* timeFault(const QDateTime& time, const QDateTime& now)
{
    if (!time.isValid())
        return "its time is no time.";
    if (moment(time) > moment(now))
        return "it is dated after the present.";
    return nullptr;
}
} // namespace

const char* computerUseFault(const record::ComputerUse& period, const QDateTime& now)
{
    if (!period.DateStart.isValid() || !period.DateStop.isValid())
        return "its time is no time.";
    if (period.DeskPosition >= kDeskPositionCount)
        return "its desk position is unknown.";
    const qint64 start = moment(period.DateStart);
    const qint64 stop = moment(period.DateStop);
    if (stop < start && latestMoment(period.DateStop) < start)
        return "it ends before it starts.";
    if (stop > moment(now))
        return "it ends after the present.";
    if (stop - start > kMillisecondsPerDay)
        return "it lasts longer than a day.";
    return nullptr;
}

const char* deskUseFault(const record::DeskUse& row, const QDateTime& now)
{
    if (const char* fault = timeFault(row.Timestamp, now))
        return fault;
    if (row.EventType < kFirstDeskEvent || row.EventType > kLastDeskEvent)
        return "its event is unknown.";
    if (std::find(std::begin(kControllers), std::end(kControllers), row.Controller) == std::end(kControllers))
        return "its desk type is unknown.";
    if (row.Method >= kMethodCount)
        return "its method is unknown.";
    if (row.Position >= kDeskPositionCount)
        return "its desk position is unknown.";
    return nullptr;
}

const char* settingChangeFault(const record::SettingChange& row, const QDateTime& now)
{
    if (const char* fault = timeFault(row.Timestamp, now))
        return fault;
    if (std::find(std::begin(kSettings), std::end(kSettings), row.Setting) == std::end(kSettings))
        return "its setting is unknown.";
    return nullptr;
}

} // namespace data
