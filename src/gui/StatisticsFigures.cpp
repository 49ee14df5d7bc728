/*
 * Turns the daily usage and break rows into what the statistics page shows for one period. Rows
 * outside the period are skipped and the rest are summed. The sums give gauge percentages,
 * coloured segments, display strings, per-week figures and the choice of boxes.
 */
#include "gui/StatisticsFigures.h"

#include <cmath>

namespace gui {

namespace {

constexpr double kBetweenGaugeMinutes = 80.0;
constexpr unsigned int kStandingLow = 25;
constexpr unsigned int kStandingHigh = 60;
constexpr unsigned int kBetweenHigh = 50;

// Today alone, or the period's days that end yesterday.
bool isUsed(unsigned int period, const QDate& today, const QDate& date)
{
    // With period 7 the kept dates run from today minus 7 through yesterday, which is seven days;
    // today's own row is never part of a longer period.
    return period == 0 ? date == today : date < today && date >= today.addDays(-qint64(period));
}

QVector<GaugeSegment> standingSegments(unsigned int percent)
{
    // Each segment fills from the start to its percent, with later ones covering earlier ones. The
    // background therefore reads light red to 25, light green to 60 and light red to 100.
    QVector<GaugeSegment> segments = {
        {ColorLightRed, 100}, {ColorLightGreen, kStandingHigh}, {ColorLightRed, kStandingLow}};
    if (percent <= kStandingLow) {
        segments.append({ColorRed, percent});
    } else if (percent <= kStandingHigh) {
        segments.append({ColorGreen, percent});
    } else {
        // Above the green band, for example at 75, red fills to 75 and green is laid over it to
        // 60, leaving 60 to 75 red.
        segments.append({ColorRed, percent});
        segments.append({ColorGreen, kStandingHigh});
    }
    return segments;
}

} // namespace

StatisticsFigures computeStatistics(unsigned int period, const QDate& today,
                                    const QMap<QDate, data::record::daily::Usage>& usage,
                                    const QMap<QDate, data::record::daily::Breaks>& breaks)
{
    StatisticsFigures f;
    const QDate yesterday = today.addDays(-1);

    double standing = 0.0;
    double total = 0.0;
    QDate earliest = today;
    for (auto it = usage.cbegin(); it != usage.cend(); ++it) {
        if (!isUsed(period, today, it.key()))
            continue;
        ++f.usageDays;
        standing += it->TotalStanding;
        total += it->Total;
        earliest = qMin(earliest, it.key());
    }

    // Weeks stay 1 for periods up to 7. Otherwise they count the days from the earliest kept day
    // to yesterday, and any fraction of at least 0.1 rounds up. For example, 22 days give 3.14 +
    // 0.9, so 4, and 28 days give exactly 4.
    if (period > 7 && f.usageDays > 0)
        f.weeks = unsigned(qMax(1.0, std::trunc(earliest.daysTo(yesterday) / 7.0 + 0.9)));

    f.minutes = total / 60.0;
    const bool hour = f.minutes >= 60.0;
    const bool halfHour = f.minutes >= 30.0;
    // Rounded half up: 1800 standing seconds of 4800 give 37.5 + 0.5, so 38. Under an hour the
    // percent stays 0, which also keeps a zero total out of the division.
    if (hour)
        f.standingPercent = unsigned(std::trunc(standing / total * 100.0 + 0.5));
    f.standingSegments = standingSegments(f.standingPercent);
    f.standingValue = halfHour ? QStringLiteral("%1%").arg(f.standingPercent) : QStringLiteral("-");
    f.standingTick = hour && f.standingPercent > kStandingLow && f.standingPercent <= kStandingHigh;

    double between = 0.0;
    unsigned int calories = 0;
    for (auto it = breaks.cbegin(); it != breaks.cend(); ++it) {
        if (!isUsed(period, today, it.key()))
            continue;
        ++f.breakDays;
        between += it->ChangesAvgTimeBetween;
        calories += it->Calories;
    }
    // A period in which no day had a posture change has no time between changes, not zero.
    f.hasBetween = between > 0.0;
    // For a longer period the sum of daily means becomes a mean per break day, plus 0.5 before the
    // truncations below. Today's single value is kept as it is.
    if (period != 0 && f.breakDays != 0)
        between = between / f.breakDays + 0.5;
    f.between = f.hasBetween ? between : 0.0;
    // The gauge spans 80 minutes, so a 40-minute mean gives 50, the top of the green band.
    f.betweenPercent = unsigned(std::trunc(f.between / kBetweenGaugeMinutes * 100.0));
    f.betweenSegments = {{ColorLightRed, 100}, {ColorLightGreen, kBetweenHigh}};
    if (f.hasBetween)
        f.betweenSegments.append({f.betweenPercent <= kBetweenHigh ? ColorGreen : ColorRed, f.betweenPercent});
    f.betweenSeconds = unsigned(std::trunc(f.between * 60.0));
    f.betweenShown = halfHour && f.hasBetween;
    f.betweenTick = hour && f.hasBetween && f.betweenPercent <= kBetweenHigh;

    // Weeks is 1 for periods up to 7, so those give totals. Longer periods give per-week figures,
    // with standing seconds truncated and calories rounded.
    f.standingSeconds = unsigned(std::trunc(period != 0 ? standing / f.weeks : standing));
    f.calories = period == 0 ? calories : unsigned(std::trunc(double(calories) / f.weeks + 0.5));

    if (period == 0)
        f.boxes = hour ? StatisticsFigures::Boxes::Gauges : StatisticsFigures::Boxes::OneHourMessage;
    else if (period < 7)
        f.boxes = StatisticsFigures::Boxes::Gauges;
    else if (f.usageDays == 0 || f.breakDays == 0 || !hour)
        f.boxes = StatisticsFigures::Boxes::DaysMessage;
    else
        f.boxes = period == 7 ? StatisticsFigures::Boxes::Gauges : StatisticsFigures::Boxes::GaugesAndHelp;
    return f;
}

} // namespace gui
