#pragma once

#include <QDate>
#include <QList>

namespace data {
class Database;
}

namespace analysis {

// Makes the daily figures of the given days, and of every day that received rows since the
// figures were last made in this file, from the rows the file holds now. It runs inside the
// caller's open transaction, so that the figures are committed with the rows they come from, and
// neither begins nor ends one. A day whose figures come out as stored keeps them, sent or not; one
// whose figures changed is stored as not yet sent. False when a statement failed: the caller then
// rolls back.
bool remakeDailyFigures(data::Database& database, const QList<QDate>& days);

} // namespace analysis
