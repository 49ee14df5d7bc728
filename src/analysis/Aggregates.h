#pragma once

#include "data/record/ComputerUse.h"
#include "data/record/DeskUse.h"
#include "data/record/SettingChange.h"
#include "data/record/daily/Breaks.h"
#include "data/record/daily/Usage.h"

#include <QDate>
#include <QDateTime>
#include <QVariant>
#include <QVector>

namespace analysis {

// One day's seconds of computer use per desk position class, from that day's computer-use
// periods and desk-use rows (ordered by time, for the desk type in use). Each second is counted
// once: where periods overlap, it belongs to the one that started first, and a later period counts
// from the latest end before it; a period whose clock readings repeat those of one before it is
// read in the other pass of the hour the autumn clock change repeats, once that pass has come by
// now. Periods the recorder cannot have written (ending before their start or after now by
// core::Clock, or longer than a day) are skipped with a log line.
data::record::daily::Usage computeDailyUsage(const QDate& date, const QVector<data::record::ComputerUse>& computerUse,
                                             const QVector<data::record::DeskUse>& deskUse);

// One day's prompts, posture changes, averages and calories. settingChanges holds the latest
// change of each setting up to that day, ordered by time; without any, the settings are read
// as of now (core::Clock).
data::record::daily::Breaks computeDailyBreaks(const QDate& date, const data::record::daily::Usage& usage,
                                               const QVector<data::record::DeskUse>& deskUse,
                                               const QVector<data::record::SettingChange>& settingChanges);

// The value a setting had at a time: the new value of its latest change not after it (the first
// of equal times), or the integer 0 when it never changed before then.
QVariant settingValueAt(int setting, const QDateTime& time, const QVector<data::record::SettingChange>& settingChanges);

// x rounded to the nearest integer, halves away from zero for x >= 0 and towards +inf below.
double roundHalfUp(double x);

} // namespace analysis
