/*
 * Seeds a data file with days of synthetic use in one transaction. The loop counts ago down from
 * days - 1 to 0, so the last day written is today. Every insert's result is folded into ok, and
 * the commit result is combined with it.
 */
#include "common/YearFile.h"

#include "data/Database.h"

#include <QDate>
#include <QDateTime>

namespace bench {

bool writeYearFile(const QString& path, const YearShape& shape)
{
    data::Database db(path);
    // If opening or starting the transaction fails, nothing is written and the result is false.
    if (!db.open() || !db.transaction())
        return false;
    bool ok = true;
    const QDate today = QDate::currentDate();
    for (int ago = shape.days - 1; ago >= 0; --ago) {
        const QDateTime morning(today.addDays(-ago), QTime(8, 0));
        for (int i = 0; i < shape.computerUsePerDay; ++i) {
            data::record::ComputerUse row;
            row.DateStart = morning.addSecs(30 * i);
            row.DateStop = row.DateStart.addSecs(20);
            // Switches position every 100 rows: i 0 to 99 give 1, i 100 to 199 give 2.
            row.DeskPosition = 1 + (i / 100) % 2;
            // The insert comes before && ok, so a failed write never skips the writes after it.
            ok = db.insertComputerUse(row) && ok;
        }
        for (int i = 0; i < shape.deskUsePerDay; ++i) {
            data::record::DeskUse row;
            row.Timestamp = morning.addSecs(150 * i);
            row.EventType = 120;
            row.Controller = 1;
            row.Position = 1 + i % 2;
            row.PositionHeight = 7200;
            ok = db.insertDeskUse(row) && ok;
        }
        data::record::daily::Usage usage;
        usage.Date = morning.date();
        usage.Total = 28800;
        // Varies with the day. For example, ago 75 gives 7200 + 60 * 15 = 8100 s standing and
        // 28800 - 8100 = 20700 s sitting.
        usage.TotalStanding = 7200 + 60 * (ago % 60);
        usage.TotalSitting = usage.Total - usage.TotalStanding;
        ok = db.insertDailyUsage(usage) && ok;
        data::record::daily::Breaks breaks;
        breaks.Date = usage.Date;
        breaks.ChangesTotal = 12 + ago % 5;
        breaks.ChangesAvgTimeBetween = 25 + ago % 30;
        breaks.Calories = 40 + ago % 20;
        ok = db.insertDailyBreaks(breaks) && ok;
    }
    return db.commit() && ok;
}

} // namespace bench
