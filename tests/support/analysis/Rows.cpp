/*
 * Builders for the three record kinds the analysis tests feed in, each filling only the fields its
 * arguments name and leaving the rest at the record's defaults, plus a parser that puts a clock
 * time on a given day.
 */
#include "support/analysis/Rows.h"

namespace support::analysis {

QDateTime at(const QDate& day, const QString& time)
{
    // Formats are tried longest first, and QTime::fromString must match the whole string, so
    // "09:30:15" fails the first format and succeeds on the second.
    for (const char* format : {"hh:mm:ss.zzz", "hh:mm:ss", "hh:mm"}) {
        const QTime parsed = QTime::fromString(time, QLatin1String(format));
        if (parsed.isValid())
            return QDateTime(day, parsed);
    }
    // No format matched, e.g. "9.30", so the result is an invalid QDateTime.
    return QDateTime();
}

data::record::ComputerUse computerUse(const QDateTime& start, const QDateTime& stop, unsigned int position)
{
    data::record::ComputerUse row;
    row.DateStart = start;
    row.DateStop = stop;
    row.DeskPosition = position;
    return row;
}

data::record::DeskUse deskUse(const QDateTime& time, unsigned int eventType, unsigned int controller,
                              unsigned int method, unsigned int position, unsigned int height)
{
    data::record::DeskUse row;
    row.Timestamp = time;
    row.EventType = eventType;
    row.Controller = controller;
    row.Method = method;
    row.Position = position;
    row.PositionHeight = height;
    return row;
}

data::record::SettingChange settingChange(const QDateTime& time, unsigned int setting, const QVariant& newValue,
                                          const QVariant& oldValue)
{
    data::record::SettingChange row;
    row.Timestamp = time;
    row.Setting = setting;
    // The signature takes newValue before oldValue, but the fields are assigned by name, so
    // nothing is swapped.
    row.OldValue = oldValue;
    row.NewValue = newValue;
    return row;
}

} // namespace support::analysis
