/*
 * Converts a cycle between posture minutes and standing share with changes per hour; 25 % at 2 per
 * hour gives 45 sitting and 15 standing minutes.
 */
#include "gui/Proportions.h"

namespace gui {

Durations durationsFromProportions(double standingPercent, double changesPerHour)
{
    const double cycle = 120.0 / changesPerHour;
    return {(100.0 - standingPercent) / 100.0 * cycle, standingPercent / 100.0 * cycle};
}

Proportions proportionsFromDurations(double sittingMinutes, double standingMinutes)
{
    const double cycle = sittingMinutes + standingMinutes;
    return {standingMinutes / cycle * 100.0, 120.0 / cycle};
}

} // namespace gui
