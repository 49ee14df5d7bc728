#pragma once

#include "sync/CollectedRows.h"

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

// The push of the data file to the collection folder, in three steps, each to run where its files
// are. A collected file that cannot be taken in is never replaced: it may hold rows of another
// computer that nothing else keeps.

// The collected file at target copied, in pieces, into a private file beside the data file; copy
// stays empty when there is none. On the collection folder's location.
struct Fetched
{
    QString copy;
    QString error; // why the push ends here
    Refusal refusal = Refusal::None;
};
Fetched fetchCollected(const QString& dataFile, const QString& target);

// The rows of the copy that the data file lacks go into the data file (takeCollectedRows), and the
// copy is removed. Then a consistent snapshot of the data file without the account token, made
// private (0600), is made beside it, unless rows were taken in without a remaker and pushTaken is
// false: the caller then makes the figures of the days in collected.days and pushes again. On the
// data file's location.
struct Merged
{
    Collected collected;
    QString snapshot;
    QString error;
    Refusal refusal = Refusal::None;
};
Merged mergeCollected(const QString& dataFile, const QString& target, const QString& copy,
                      const FiguresRemaker& remaker, bool pushTaken, const std::atomic<bool>* stop = nullptr);

// The snapshot replaces the collected file at target, and is removed. On the collection folder's
// location.
bool putSnapshot(const QString& dataFile, const QString& target, const QString& snapshot, QString& error);

// The three steps one after the other, on the caller's thread. The user id is the target's name.
bool pushDataFile(const QString& dataFile, const QString& target, QString& error, Collected* collected = nullptr,
                  bool pushTaken = true, const FiguresRemaker& remaker = FiguresRemaker(), Refusal* refusal = nullptr);

} // namespace sync::file
