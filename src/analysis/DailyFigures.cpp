/*
 * Rebuilds the stored daily usage and break figures for a set of days. remakeDailyFigures widens
 * the given days with those the database reports as having new rows, sorts and dedupes them, then
 * remakes each in date order before marking the figures made. remakeDay reads one day's rows,
 * computes usage and then breaks, and writes them only when they differ from what is stored.
 */
#include "analysis/DailyFigures.h"

#include "analysis/Aggregates.h"
#include "data/Database.h"

#include <algorithm>

namespace analysis {

namespace {
// True also covers a day skipped for having no computer use and a day whose figures match the
// stored ones; false only when a statement failed.
bool remakeDay(data::Database& database, const QDate& date)
{
    QVector<data::record::ComputerUse> computerUse;
    if (!database.selectComputerUse(date, computerUse))
        return false;
    // Desk events alone do not make a day of use.
    if (computerUse.isEmpty())
        return true;
    QVector<data::record::DeskUse> deskUse;
    QVector<data::record::SettingChange> settingChanges;
    QMap<QDate, data::record::daily::Usage> storedUsage;
    QMap<QDate, data::record::daily::Breaks> storedBreaks;
    if (!database.selectDeskUse(date, deskUse) || !database.selectSettingChanges(date, settingChanges) ||
        !database.selectDailyFigures(date, storedUsage, storedBreaks))
        return false;
    const data::record::daily::Usage usage = computeDailyUsage(date, computerUse, deskUse);
    // Breaks are derived from the usage just computed, so usage must come first.
    const data::record::daily::Breaks breaks = computeDailyBreaks(date, usage, deskUse, settingChanges);
    // Figures that did not change keep their mark of having been sent: nothing new goes out again.
    if (storedUsage.contains(date) && storedBreaks.contains(date) && sameFigures(storedUsage.value(date), usage) &&
        sameFigures(storedBreaks.value(date), breaks))
        return true;
    return database.insertDailyUsage(usage) && database.insertDailyBreaks(breaks);
}
} // namespace

bool remakeDailyFigures(data::Database& database, const QList<QDate>& days)
{
    QList<QDate> dates = days;
    if (!database.selectDaysOfNewRows(dates))
        return false;
    std::sort(dates.begin(), dates.end());
    // std::unique drops only adjacent duplicates, hence the sort: {3,1,3} sorts to {1,3,3} and
    // becomes {1,3}.
    dates.erase(std::unique(dates.begin(), dates.end()), dates.end());
    // A default-constructed QDate names no day and is dropped.
    dates.removeAll(QDate());
    for (const QDate& date : qAsConst(dates)) {
        if (!remakeDay(database, date))
            return false;
    }
    // Reached only when every day was remade; any failure returns early and leaves the mark unset.
    return database.markFiguresMade();
}

} // namespace analysis
