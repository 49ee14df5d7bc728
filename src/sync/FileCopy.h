#pragma once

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

// A consistent snapshot of the data file without the account token, made private (0600), replaces
// the target.
bool pushDataFile(const QString& dataFile, const QString& target, QString& error);

} // namespace sync::file
