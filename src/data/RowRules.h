#pragma once

#include "data/record/ComputerUse.h"
#include "data/record/DeskUse.h"
#include "data/record/SettingChange.h"

#include <QDateTime>

// What a raw row of the data file can hold when this program wrote it. The daily figures skip a
// row that breaks them, and a merge of another computer's file takes none in.
namespace data {

// The desk position classes a row can name: 0 to 7.
constexpr unsigned int kDeskPositionCount = 8;

// Why the row cannot be one this program wrote by now, or null: a time that is no time, a period
// that ends before it starts, after now or more than a day after its start, a code or desk
// position the program has not, or a time after now.
const char* computerUseFault(const record::ComputerUse& period, const QDateTime& now);
const char* deskUseFault(const record::DeskUse& row, const QDateTime& now);
const char* settingChangeFault(const record::SettingChange& row, const QDateTime& now);

} // namespace data
