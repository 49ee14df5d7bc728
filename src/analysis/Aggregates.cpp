#include "analysis/Aggregates.h"

#include "analysis/Types.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "desk/Types.h"

#include <QPair>
#include <QSet>
#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>
#include <iterator>
#include <limits>
#include <optional>
#include <vector>

namespace analysis {

namespace {
const core::Log log("analysis.Aggregates");

constexpr int kPositionCount = 8;
// Seconds of one period land in bucket c for a manual or absent desk, in 8 + c otherwise.
constexpr int kSensedOffset = 8;
constexpr unsigned int kSecondsPerHour = 3600;
constexpr int kSecondsPerDay = 24 * 60 * 60;
constexpr qint64 kMillisecondsPerDay = qint64(kSecondsPerDay) * 1000;
// Standing burns about 0.5 MET more than sitting; one MET-minute is 3.5 kcal per 200 kg.
constexpr double kStandingExtraMet = 0.5;
constexpr double kMetFactor = 3.5;
constexpr double kMetDivisor = 200.0;

// A time as periods are compared and summed: the moment it is (ms since the epoch) and its clock
// reading (the same count, read as if the clock showed UTC). Qt compares two local times by their
// clock readings, which the autumn clock change makes go back; moments do not.
struct Time
{
    qint64 moment = 0;
    qint64 reading = 0;
    // As QDateTime::isValid: an invalid time has no offset, and no span to or from it.
    bool valid = false;

    int offset() const { return valid ? static_cast<int>((reading - moment) / 1000) : 0; }
};

// Milliseconds from one time to another, as QDateTime::msecsTo.
qint64 msecsBetween(const Time& from, const Time& to)
{
    return from.valid && to.valid ? to.moment - from.moment : 0;
}

// Moments and clock readings from 1971 up to 2037, where QDateTime converts local times as the
// system does (about 1970 and past 2037 it has rules of its own, which it is left to apply).
constexpr qint64 kLocalFrom = qint64(365) * kMillisecondsPerDay;
constexpr qint64 kLocalUntil = qint64(24472) * kMillisecondsPerDay;

bool isInLocalSpan(qint64 msecs)
{
    return msecs >= kLocalFrom && msecs < kLocalUntil;
}

// The Julian day of 1970-01-01.
constexpr qint64 kEpochDay = 2440588;

qint64 readingOf(const QDate& date, const QTime& time)
{
    return (date.toJulianDay() - kEpochDay) * kMillisecondsPerDay + time.msecsSinceStartOfDay();
}

// Local times turned into moments and back for one computation. QDateTime's conversion of a local
// time has the system look at its time zone file again at each call, which cost more than all the
// rest of a day's figures; here the zone is read once, and a clock reading is taken at the offset
// that the last time of its kind (summer or winter time) had, when the system's reading of that
// moment gives the same clock reading and kind. Only otherwise does QDateTime convert it.
class Times
{
public:
    Times() { tzset(); }

    Time of(const QDateTime& time)
    {
        Time result;
        result.valid = time.isValid();
        if (!result.valid) {
            result.moment = time.toMSecsSinceEpoch();
            return result;
        }
        result.reading = readingOf(time.date(), time.time());
        if (time.timeSpec() != Qt::LocalTime || !isInLocalSpan(result.reading)) {
            result.moment = time.toMSecsSinceEpoch();
            return result;
        }
        const bool summer = time.isDaylightTime();
        int& offset = m_offset[summer ? 1 : 0];
        if (offset != kNoOffset) {
            const qint64 moment = result.reading - qint64(offset) * 1000;
            bool read = false;
            if (localReading(moment, &read) == result.reading && read == summer) {
                result.moment = moment;
                return result;
            }
        }
        result.moment = time.toMSecsSinceEpoch();
        offset = result.offset();
        return result;
    }

    // A moment as a time of the kind of like (local time, UTC, an offset or a zone), as
    // like.addMSecs would make it.
    Time at(qint64 moment, const QDateTime& like) const
    {
        Time result;
        result.moment = moment;
        if (like.timeSpec() == Qt::LocalTime && isInLocalSpan(moment)) {
            bool summer = false;
            result.reading = localReading(moment, &summer);
            result.valid = result.reading != kNoReading;
            if (result.valid)
                return result;
        }
        const QDateTime time = like.addMSecs(moment - like.toMSecsSinceEpoch());
        result.valid = time.isValid();
        result.moment = time.toMSecsSinceEpoch();
        result.reading = result.valid ? readingOf(time.date(), time.time()) : 0;
        return result;
    }

private:
    static constexpr int kNoOffset = std::numeric_limits<int>::min();
    static constexpr qint64 kNoReading = std::numeric_limits<qint64>::min();

    // The system's clock reading of a moment, and whether it is summer time; none where it has no
    // reading QDateTime could hold.
    static qint64 localReading(qint64 moment, bool* summer)
    {
        if (!isInLocalSpan(moment))
            return kNoReading;
        const time_t seconds = static_cast<time_t>(moment / 1000);
        tm fields{};
        if (!localtime_r(&seconds, &fields) || fields.tm_isdst < 0 || fields.tm_sec > 59)
            return kNoReading;
        *summer = fields.tm_isdst > 0;
        const QDate date(fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday);
        const QTime time(fields.tm_hour, fields.tm_min, fields.tm_sec, static_cast<int>(moment % 1000));
        return readingOf(date, time);
    }

    std::array<int, 2> m_offset{{kNoOffset, kNoOffset}};
};

// Which desk was loaded at a time: the controller of the last desk-use row at or before it, or
// none before the first. Rows in time order (as the data file gives them) are searched in halves.
class ControllerAt
{
public:
    ControllerAt(const QVector<data::record::DeskUse>& deskUse, Times& times)
        : m_deskUse(deskUse)
    {
        m_moments.reserve(deskUse.size());
        for (const data::record::DeskUse& row : deskUse)
            m_moments.push_back(times.of(row.Timestamp).moment);
        m_sorted = std::is_sorted(m_moments.begin(), m_moments.end());
    }

    unsigned int operator()(const Time& time) const
    {
        const auto isLater = [&time](qint64 moment) { return moment > time.moment; };
        // Rows out of order are walked up to the first later one, as they come.
        const auto later = m_sorted ? std::upper_bound(m_moments.begin(), m_moments.end(), time.moment)
                                    : std::find_if(m_moments.begin(), m_moments.end(), isLater);
        if (later == m_moments.begin())
            return static_cast<unsigned int>(desk::DriverType::None);
        return m_deskUse.at(static_cast<int>(std::prev(later) - m_moments.begin())).Controller;
    }

private:
    const QVector<data::record::DeskUse>& m_deskUse;
    std::vector<qint64> m_moments;
    bool m_sorted = true;
};

bool isManualOrNone(unsigned int controller)
{
    return controller == static_cast<unsigned int>(desk::DriverType::Manual) ||
           controller == static_cast<unsigned int>(desk::DriverType::None);
}

// A computer-use period with its ends as moments; row is the period as stored, for the log.
struct Period
{
    Time start;
    Time stop;
    const data::record::ComputerUse* row = nullptr;
};

// The hour the clock is set back in autumn comes twice, and a time read back without its offset
// may be taken in either pass: this is the same clock reading in the other pass, if the time comes
// twice.
std::optional<Time> otherPass(const Time& time, const QDateTime& like, const Times& times)
{
    if (!time.valid)
        return std::nullopt;
    constexpr qint64 kDay = kMillisecondsPerDay;
    for (const int direction : {1, -1}) {
        const int before = direction > 0 ? time.offset() : times.at(time.moment - kDay, like).offset();
        const int after = direction > 0 ? times.at(time.moment + kDay, like).offset() : time.offset();
        if (before <= after)
            continue;
        const Time other = times.at(time.moment + qint64(direction) * (before - after) * 1000, like);
        if (other.valid && other.reading == time.reading)
            return other;
    }
    return std::nullopt;
}

// Both readings of a time that comes twice, the earlier first.
QVector<Time> readings(const Time& time, const QDateTime& like, const Times& times)
{
    const std::optional<Time> other = otherPass(time, like, times);
    if (!other)
        return {time};
    return other->moment < time.moment ? QVector<Time>{*other, time} : QVector<Time>{time, *other};
}

// Whether a period from start to stop can have been recorded by now.
bool fits(const Time& start, const Time& stop, const Time& now)
{
    return stop.moment >= start.moment && stop.moment <= now.moment;
}

// A period in or over the repeated hour of the autumn clock change is taken in the readings that
// make it a period that ends after it starts, and not after the present, the shortest such and of
// those the earliest, whichever pass the time was read back in (the local time conversion picks
// one by what it converted before): so it counts by its real length instead of being skipped or
// gaining the repeated hour.
Period overTheClockChange(Period period, const Time& now, const Times& times)
{
    // Read in one offset, a period is already the shortest of its readings (the others would take
    // in the repeated hour or end before they start).
    if (fits(period.start, period.stop, now) && period.start.offset() == period.stop.offset())
        return period;
    const QVector<Time> starts = readings(period.start, period.row->DateStart, times);
    const QVector<Time> stops = readings(period.stop, period.row->DateStop, times);
    if (starts.size() == 1 && stops.size() == 1)
        return period;
    bool found = false;
    Period best = period;
    for (const Time& start : starts) {
        for (const Time& stop : stops) {
            if (!fits(start, stop, now) || (found && msecsBetween(start, stop) >= msecsBetween(best.start, best.stop)))
                continue;
            best.start = start;
            best.stop = stop;
            found = true;
        }
    }
    return best;
}

// One recorder writes each period once, so a period whose clock readings repeat those of one
// before it lies in the other pass of the repeated hour, when that pass has come by the present:
// read in the same pass, the two would overlap and one of them would not count.
Period inTheOtherPass(Period period, const Time& now, const Times& times)
{
    const std::optional<Time> start = otherPass(period.start, period.row->DateStart, times);
    const std::optional<Time> stop = otherPass(period.stop, period.row->DateStop, times);
    if (start && stop && fits(*start, *stop, now)) {
        period.start = *start;
        period.stop = *stop;
    }
    return period;
}

// Why a period cannot be one the recorder wrote (it writes them every few minutes), or null: such a
// row comes from a clock that jumped or a damaged file, and would give its day more than 24 hours.
const char* implausibility(const Period& period, const Time& now)
{
    if (period.stop.moment < period.start.moment)
        return "it ends before it starts.";
    if (period.stop.moment > now.moment)
        return "it ends after the present.";
    if (msecsBetween(period.start, period.stop) > kMillisecondsPerDay)
        return "it lasts longer than a day.";
    return nullptr;
}

// Sums are kept in 64 bits; a figure that still would not fit its column stops at the largest value.
unsigned int figure(quint64 value)
{
    return static_cast<unsigned int>(std::min<quint64>(value, std::numeric_limits<unsigned int>::max()));
}

unsigned int figure(double value)
{
    if (!(value > 0.0))
        return 0U;
    return value >= static_cast<double>(std::numeric_limits<unsigned int>::max())
               ? std::numeric_limits<unsigned int>::max()
               : static_cast<unsigned int>(value);
}
} // namespace

double roundHalfUp(double x)
{
    if (x >= 0.0)
        return std::trunc(x + 0.5);
    const double floor = std::floor(x);
    return floor + std::trunc(x - floor + 0.5);
}

data::record::daily::Usage computeDailyUsage(const QDate& date, const QVector<data::record::ComputerUse>& computerUse,
                                             const QVector<data::record::DeskUse>& deskUse)
{
    std::array<quint64, 2 * kPositionCount> seconds{};
    Times times;
    const ControllerAt controllerAt(deskUse, times);
    const Time now = times.of(core::Clock::currentDateTime());
    // A clock set back or a second instance leaves rows that overlap: each second is counted once,
    // for the row that started first.
    std::vector<Period> inOrder;
    inOrder.reserve(static_cast<size_t>(computerUse.size()));
    QSet<QPair<qint64, qint64>> readBefore;
    readBefore.reserve(computerUse.size());
    for (const data::record::ComputerUse& row : computerUse) {
        const Period read = overTheClockChange({times.of(row.DateStart), times.of(row.DateStop), &row}, now, times);
        const QPair<qint64, qint64> moments(read.start.moment, read.stop.moment);
        const bool repeated = readBefore.contains(moments);
        readBefore.insert(moments);
        inOrder.push_back(repeated ? inTheOtherPass(read, now, times) : read);
    }
    std::stable_sort(inOrder.begin(), inOrder.end(),
                     [](const Period& a, const Period& b) { return a.start.moment < b.start.moment; });
    Time countedUntil;
    for (const Period& period : inOrder) {
        const unsigned int position = period.row->DeskPosition;
        if (position >= kPositionCount) {
            log.error("Skipping a computer-use period with the unknown desk position %1.", position);
            continue;
        }
        if (const char* reason = implausibility(period, now)) {
            // Read in the other pass, a time keeps its clock reading, which is what the file holds.
            log.error("Skipping the computer-use period from %1 to %2: %3",
                      period.row->DateStart.toString(Qt::ISODateWithMs),
                      period.row->DateStop.toString(Qt::ISODateWithMs), QLatin1String(reason));
            continue;
        }
        const Time& from =
            countedUntil.valid && countedUntil.moment > period.start.moment ? countedUntil : period.start;
        if (from.moment >= period.stop.moment)
            continue;
        const quint64 counted = static_cast<quint64>(msecsBetween(from, period.stop) / 1000);
        countedUntil = period.stop;
        const unsigned int controller = controllerAt(period.stop);
        const bool sensed = position == 0 || !isManualOrNone(controller);
        seconds[position + (sensed ? kSensedOffset : 0)] += counted;
    }
    const auto at = [&seconds](DeskPosition position, bool sensed) {
        return seconds[static_cast<size_t>(code(position) + (sensed ? kSensedOffset : 0))];
    };
    const quint64 sitting = at(DeskPosition::AboveSitting, true) + at(DeskPosition::ExactSitting, true) +
                            at(DeskPosition::BelowSitting, true);
    const quint64 standing = at(DeskPosition::AboveStanding, true) + at(DeskPosition::ExactStanding, true) +
                             at(DeskPosition::BelowStanding, true);
    const quint64 totalSitting = at(DeskPosition::ExactSitting, false) + sitting;
    const quint64 totalStanding = at(DeskPosition::ExactStanding, false) + standing;

    data::record::daily::Usage row;
    data::record::daily::UsageBuilder builder(&row);
    builder.setDate(date);
    builder.setBelowSitting(figure(at(DeskPosition::BelowSitting, true)));
    builder.setExactSitting(figure(at(DeskPosition::ExactSitting, true)));
    builder.setAboveSitting(figure(at(DeskPosition::AboveSitting, true)));
    builder.setInBetween(figure(at(DeskPosition::InBetween, true)));
    builder.setBelowStanding(figure(at(DeskPosition::BelowStanding, true)));
    builder.setExactStanding(figure(at(DeskPosition::ExactStanding, true)));
    builder.setAboveStanding(figure(at(DeskPosition::AboveStanding, true)));
    builder.setUnknown(figure(at(DeskPosition::Unknown, true)));
    builder.setSitting(figure(sitting));
    builder.setStanding(figure(standing));
    builder.setStandbyRDP(0);
    builder.setStandby(0);
    builder.setManualSitting(figure(at(DeskPosition::ExactSitting, false)));
    builder.setManualStanding(figure(at(DeskPosition::ExactStanding, false)));
    builder.setTotalSitting(figure(totalSitting));
    builder.setTotalStanding(figure(totalStanding));
    builder.setTotal(
        figure(totalStanding + totalSitting + at(DeskPosition::Unknown, true) + at(DeskPosition::InBetween, true)));
    builder.setSynchronized(false);
    return row;
}

QVariant settingValueAt(int setting, const QDateTime& time, const QVector<data::record::SettingChange>& settingChanges)
{
    const data::record::SettingChange* found = nullptr;
    for (const data::record::SettingChange& row : settingChanges) {
        if (row.Setting != static_cast<unsigned int>(setting) || row.Timestamp > time)
            continue;
        if (!found || row.Timestamp > found->Timestamp)
            found = &row;
    }
    return found ? found->NewValue : QVariant(0);
}

data::record::daily::Breaks computeDailyBreaks(const QDate& date, const data::record::daily::Usage& usage,
                                               const QVector<data::record::DeskUse>& deskUse,
                                               const QVector<data::record::SettingChange>& settingChanges)
{
    data::record::daily::Breaks row;
    data::record::daily::BreaksBuilder builder(&row);
    builder.setDate(date);

    const auto classifyChange = [&row, &settingChanges](const data::record::DeskUse& change) {
        if (change.Method == static_cast<unsigned int>(DeskMethod::Hardware)) {
            ++row.ChangesHardware;
            ++row.ChangesNoAutoMove;
        } else {
            ++row.ChangesSoftware;
            if (settingValueAt(code(Setting::DeskAutoAdjust), change.Timestamp, settingChanges).toInt() == 0)
                ++row.ChangesNoAutoMove;
            else
                ++row.ChangesAutoMove;
        }
        if (change.Controller == static_cast<unsigned int>(desk::DriverType::Manual))
            ++row.ChangesUnknown;
    };

    for (const data::record::DeskUse& event : deskUse) {
        switch (static_cast<DeskEvent>(event.EventType)) {
        case DeskEvent::Quit:
            ++row.QuitCount;
            break;
        case DeskEvent::Ignore:
            ++row.Ignores;
            break;
        case DeskEvent::ChangeVoluntary:
            ++row.ChangesVoluntary;
            classifyChange(event);
            break;
        case DeskEvent::ChangePrompted:
            ++row.ChangesPrompted;
            classifyChange(event);
            break;
        case DeskEvent::PromptSit:
        case DeskEvent::PromptStand:
            ++row.Prompts;
            break;
        case DeskEvent::Break:
            ++row.Breaks;
            break;
        default:
            break;
        }
    }

    // The settings as they stood after the day's last recorded change.
    QDateTime reference;
    for (const data::record::SettingChange& change : settingChanges) {
        if (!reference.isValid() || change.Timestamp > reference)
            reference = change.Timestamp;
    }
    if (!reference.isValid())
        reference = core::Clock::currentDateTime();
    builder.setReminderLevel(settingValueAt(code(Setting::ReminderLevel), reference, settingChanges).toUInt());

    builder.setChangesTotal(row.ChangesPrompted + row.ChangesVoluntary);
    builder.setChangesPostural(row.Breaks + row.ChangesTotal);
    builder.setChangesShortcut(0);
    if (usage.Total >= kSecondsPerHour) {
        const double hours = static_cast<double>(usage.Total) / 60.0 / 60.0;
        const double perHour = static_cast<double>(row.ChangesPostural) / hours;
        builder.setChangesAvgPerHour(roundHalfUp(perHour * 1000.0) / 1000.0);
        if (row.ChangesAvgPerHour > 0.0)
            builder.setChangesAvgTimeBetween(static_cast<unsigned int>(roundHalfUp(60.0 / row.ChangesAvgPerHour)));
    }

    const double weight = settingValueAt(code(Setting::UserWeight), reference, settingChanges).toDouble();
    const double calories =
        static_cast<double>(usage.TotalStanding) / 60.0 * kStandingExtraMet * kMetFactor * weight / kMetDivisor + 0.5;
    builder.setCalories(figure(calories));
    builder.setSynchronized(false);
    return row;
}

} // namespace analysis
