#pragma once

#include "data/record/daily/Breaks.h"
#include "data/record/daily/Usage.h"
#include "gui/Colors.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QVector>

namespace gui {

// One coloured arc of a gauge, filled up to percent.
struct GaugeSegment
{
    ColorId color = ColorLightGrey;
    unsigned int percent = 0;

    bool operator==(const GaugeSegment& other) const { return color == other.color && percent == other.percent; }
};

// What the statistics page shows for one period, computed from the daily rows alone.
struct StatisticsFigures
{
    // Which of the page's boxes show; the figures box always does.
    enum class Boxes
    {
        OneHourMessage, // today, under an hour of use
        Gauges,
        DaysMessage, // a longer period without enough recorded days
        GaugesAndHelp
    };

    unsigned int usageDays = 0;
    unsigned int breakDays = 0;
    unsigned int weeks = 1;
    double minutes = 0.0;

    unsigned int standingPercent = 0;
    QVector<GaugeSegment> standingSegments;
    QString standingValue; // "37%" or "-"
    bool standingTick = false;

    // Mean minutes between changes; no value at all when no used day had a change.
    double between = 0.0;
    bool hasBetween = false;
    unsigned int betweenPercent = 0;
    QVector<GaugeSegment> betweenSegments;
    unsigned int betweenSeconds = 0;
    bool betweenShown = false; // false shows "-"
    bool betweenTick = false;

    // Standing seconds and extra calories: today's, the last 7 days' total, or per week.
    unsigned int standingSeconds = 0;
    unsigned int calories = 0;

    Boxes boxes = Boxes::OneHourMessage;
};

// period is in days: 0 uses today's row, any other period the rows of the period's days up to yesterday.
StatisticsFigures computeStatistics(unsigned int period, const QDate& today,
                                    const QMap<QDate, data::record::daily::Usage>& usage,
                                    const QMap<QDate, data::record::daily::Breaks>& breaks);

} // namespace gui
