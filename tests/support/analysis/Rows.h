/*
 * Row builders that let analysis tests make data records in memory, and a parser that turns a
 * clock time on a day into their timestamps.
 */
#pragma once

#include "data/record/ComputerUse.h"
#include "data/record/DeskUse.h"
#include "data/record/SettingChange.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace support::analysis {

// A time on the day, from "hh:mm", "hh:mm:ss" or "hh:mm:ss.zzz".
QDateTime at(const QDate& day, const QString& time);

data::record::ComputerUse computerUse(const QDateTime& start, const QDateTime& stop, unsigned int position);
// Only the time, event type and controller are required; method, position and height default to 0.
data::record::DeskUse deskUse(const QDateTime& time, unsigned int eventType, unsigned int controller,
                              unsigned int method = 0, unsigned int position = 0, unsigned int height = 0);
// The old value defaults to QVariant(0), not a null variant.
data::record::SettingChange settingChange(const QDateTime& time, unsigned int setting, const QVariant& newValue,
                                          const QVariant& oldValue = QVariant(0));

} // namespace support::analysis
