#include "analysis/Aggregates.h"

#include "analysis/Types.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "data/RowRules.h"
#include "desk/Types.h"

#include <QPair>
#include <QSet>
#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <limits>

namespace analysis {

namespace {
const core::Log log("analysis.Aggregates");

constexpr int kPositionCount = 8;
// Seconds of one period land in bucket c for a manual or absent desk, in 8 + c otherwise.
constexpr int kSensedOffset = 8;
constexpr unsigned int kSecondsPerHour = 3600;
constexpr int kSecondsPerDay = 24 * 60 * 60;
// Standing burns about 0.5 MET more than sitting; one MET-minute is 3.5 kcal per 200 kg.
constexpr double kStandingExtraMet = 0.5;
constexpr double kMetFactor = 3.5;
constexpr double kMetDivisor = 200.0;

// Which desk was loaded at a time: the controller of the last desk-use row at or before it, or
// none before the first. Rows in time order (as the data file gives them) are searched in halves.
class ControllerAt
{
public:
    explicit ControllerAt(const QVector<data::record::DeskUse>& deskUse)
        : m_deskUse(deskUse)
        , m_sorted(std::is_sorted(deskUse.begin(), deskUse.end(), earlier))
    {
    }

    unsigned int operator()(const QDateTime& time) const
    {
        const auto isLater = [&time](const data::record::DeskUse& row) { return row.Timestamp > time; };
        // Rows out of order are walked up to the first later one, as they come.
        const auto later =
            m_sorted ? std::partition_point(m_deskUse.begin(), m_deskUse.end(),
                                            [&isLater](const data::record::DeskUse& row) { return !isLater(row); })
                     : std::find_if(m_deskUse.begin(), m_deskUse.end(), isLater);
        if (later == m_deskUse.begin())
            return static_cast<unsigned int>(desk::DriverType::None);
        return std::prev(later)->Controller;
    }

private:
    static bool earlier(const data::record::DeskUse& a, const data::record::DeskUse& b)
    {
        return a.Timestamp < b.Timestamp;
    }

    const QVector<data::record::DeskUse>& m_deskUse;
    const bool m_sorted;
};

bool isManualOrNone(unsigned int controller)
{
    return controller == static_cast<unsigned int>(desk::DriverType::Manual) ||
           controller == static_cast<unsigned int>(desk::DriverType::None);
}

// Local times are compared as the moments they are: Qt compares two local times by their clock
// readings, which the autumn clock change makes go back.
qint64 moment(const QDateTime& time)
{
    return time.toMSecsSinceEpoch();
}

// The hour the clock is set back in autumn comes twice, and a time read back without its offset
// may be taken in either pass: this is the same clock reading in the other pass, or null for a
// time that comes once.
QDateTime otherPass(const QDateTime& time)
{
    for (const int direction : {1, -1}) {
        const int before = direction > 0 ? time.offsetFromUtc() : time.addSecs(-kSecondsPerDay).offsetFromUtc();
        const int after = direction > 0 ? time.addSecs(kSecondsPerDay).offsetFromUtc() : time.offsetFromUtc();
        if (before <= after)
            continue;
        const QDateTime other = time.addSecs(direction * (before - after));
        if (other.date() == time.date() && other.time() == time.time())
            return other;
    }
    return QDateTime();
}

// Both readings of a time that comes twice, the earlier first.
QVector<QDateTime> readings(const QDateTime& time)
{
    const QDateTime other = otherPass(time);
    if (!other.isValid())
        return {time};
    return moment(other) < moment(time) ? QVector<QDateTime>{other, time} : QVector<QDateTime>{time, other};
}

// Whether a period from start to stop can have been recorded by now.
bool fits(const QDateTime& start, const QDateTime& stop, const QDateTime& now)
{
    return moment(stop) >= moment(start) && moment(stop) <= moment(now);
}

// A period in or over the repeated hour of the autumn clock change is taken in the readings that
// make it a period that ends after it starts, and not after the present, the shortest such and of
// those the earliest, whichever pass the time was read back in (the local time conversion picks
// one by what it converted before): so it counts by its real length instead of being skipped or
// gaining the repeated hour.
data::record::ComputerUse overTheClockChange(data::record::ComputerUse period, const QDateTime& now)
{
    // Read in one offset, a period is already the shortest of its readings (the others would take
    // in the repeated hour or end before they start).
    if (fits(period.DateStart, period.DateStop, now) &&
        period.DateStart.offsetFromUtc() == period.DateStop.offsetFromUtc())
        return period;
    const QVector<QDateTime> starts = readings(period.DateStart);
    const QVector<QDateTime> stops = readings(period.DateStop);
    if (starts.size() == 1 && stops.size() == 1)
        return period;
    bool found = false;
    data::record::ComputerUse best = period;
    for (const QDateTime& start : starts) {
        for (const QDateTime& stop : stops) {
            if (!fits(start, stop, now) || (found && start.msecsTo(stop) >= best.DateStart.msecsTo(best.DateStop)))
                continue;
            best.DateStart = start;
            best.DateStop = stop;
            found = true;
        }
    }
    return best;
}

// One recorder writes each period once, so a period whose clock readings repeat those of one
// before it lies in the other pass of the repeated hour, when that pass has come by the present:
// read in the same pass, the two would overlap and one of them would not count.
data::record::ComputerUse inTheOtherPass(data::record::ComputerUse period, const QDateTime& now)
{
    const QDateTime start = otherPass(period.DateStart);
    const QDateTime stop = otherPass(period.DateStop);
    if (start.isValid() && stop.isValid() && fits(start, stop, now)) {
        period.DateStart = start;
        period.DateStop = stop;
    }
    return period;
}

quint64 wholeSeconds(const QDateTime& start, const QDateTime& stop)
{
    return static_cast<quint64>(start.msecsTo(stop) / 1000);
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
    const ControllerAt controllerAt(deskUse);
    const QDateTime now = core::Clock::currentDateTime();
    // A clock set back or a second instance leaves rows that overlap: each second is counted once,
    // for the row that started first.
    QVector<data::record::ComputerUse> inOrder;
    inOrder.reserve(computerUse.size());
    QSet<QPair<qint64, qint64>> readBefore;
    for (const data::record::ComputerUse& period : computerUse) {
        const data::record::ComputerUse read = overTheClockChange(period, now);
        const QPair<qint64, qint64> moments(moment(read.DateStart), moment(read.DateStop));
        const bool repeated = readBefore.contains(moments);
        readBefore.insert(moments);
        inOrder << (repeated ? inTheOtherPass(read, now) : read);
    }
    std::stable_sort(inOrder.begin(), inOrder.end(),
                     [](const data::record::ComputerUse& a, const data::record::ComputerUse& b) {
                         return moment(a.DateStart) < moment(b.DateStart);
                     });
    QDateTime countedUntil;
    for (const data::record::ComputerUse& period : qAsConst(inOrder)) {
        if (period.DeskPosition >= kPositionCount) {
            log.error("Skipping a computer-use period with the unknown desk position %1.", period.DeskPosition);
            continue;
        }
        // Such a row comes from a clock that jumped or a damaged file, and would give its day more
        // than 24 hours.
        if (const char* reason = data::computerUseFault(period, now)) {
            log.error("Skipping the computer-use period from %1 to %2: %3",
                      period.DateStart.toString(Qt::ISODateWithMs), period.DateStop.toString(Qt::ISODateWithMs),
                      QLatin1String(reason));
            continue;
        }
        const QDateTime from =
            countedUntil.isValid() && moment(countedUntil) > moment(period.DateStart) ? countedUntil : period.DateStart;
        if (moment(from) >= moment(period.DateStop))
            continue;
        countedUntil = period.DateStop;
        const unsigned int controller = controllerAt(period.DateStop);
        const bool sensed = period.DeskPosition == 0 || !isManualOrNone(controller);
        seconds[period.DeskPosition + (sensed ? kSensedOffset : 0)] += wholeSeconds(from, period.DateStop);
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
