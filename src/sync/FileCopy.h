#pragma once

#include <QDate>
#include <QSet>
#include <QString>

// Copies that never leave a target half written: the new content goes to a temporary file
// beside the target and replaces it with one rename, so a failure keeps the old file.
namespace sync::file {

// Larger files are refused: the copied files are short INI and XML texts.
constexpr qint64 kMaximumSize = 1024 * 1024;

enum class Kind
{
    Ini,
    Xml
};

// The source replaces the target when it is at most kMaximumSize and parses as its kind; the
// target then carries the source's modification time. On failure the reason is in error.
bool replace(const QString& source, const QString& target, Kind kind, QString& error);

// What a push took from the collected file into the data file: rows that another computer of the
// same user put there, and the days they belong to.
struct Collected
{
    int rows = 0;
    QSet<QDate> days;
};

// The rows of the collected file at the target that the data file lacks go into the data file first
// (a row is the same row when every column holds the same value: the rows name no computer), so that
// two computers that push to one name never drop each other's rows. Then a consistent snapshot of
// the data file without the account token, made private (0600), replaces the target, unless rows
// were taken in and pushTaken is false: the caller then recomputes the days in collected.days and
// pushes again. A collected file that cannot be read as a data file is never replaced.
bool pushDataFile(const QString& dataFile, const QString& target, QString& error, Collected* collected = nullptr,
                  bool pushTaken = true);

} // namespace sync::file
