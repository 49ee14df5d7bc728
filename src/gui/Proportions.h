#pragma once

namespace gui {

// A sit-stand cycle as the minutes of each posture.
struct Durations
{
    double sitting = 0.0;
    double standing = 0.0;
};

// The same cycle as the share of computer time spent standing and the posture changes per hour.
struct Proportions
{
    double standingPercent = 0.0;
    double changesPerHour = 0.0;
};

// One cycle holds two changes, so it lasts 120 / changesPerHour minutes. No rounding: callers
// truncate where they show whole minutes or slider steps.
Durations durationsFromProportions(double standingPercent, double changesPerHour);
Proportions proportionsFromDurations(double sittingMinutes, double standingMinutes);

} // namespace gui
