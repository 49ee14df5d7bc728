#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace support::data {

// An independent connection on a data file, as another program would have; opened on first use.
QSqlDatabase inspector(const QString& path);
// The rows a query gives on that connection, one "a|b|c" line per row, or the error as one line.
QStringList inspectRows(const QString& path, const QString& sql);
void closeInspector(const QString& path);
// How many write transactions have been committed to the file so far: the change counter in its
// header, which SQLite bumps once per commit in the default journal mode. -1 when unreadable.
qint64 commitCount(const QString& path);

} // namespace support::data
