#pragma once

#include <QString>

namespace bench {

// How dense a seeded year of use is.
struct YearShape
{
    int days = 365;
    int computerUsePerDay = 1000;
    int deskUsePerDay = 200;
};

// Writes a year of use ending today into the data file at the path, in one transaction: computer
// use from 08:00 every 30 s, desk events every 150 s alternating sitting and standing, and each
// day's usage and break figures. False when a write failed.
bool writeYearFile(const QString& path, const YearShape& shape = YearShape());

} // namespace bench
