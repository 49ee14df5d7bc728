#pragma once

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>

#include <atomic>
#include <functional>

namespace data {
class Database;
}

namespace sync {

// Makes the daily figures of the days given again from their rows, on the handle it is given and
// inside its transaction; false when it could not, and the transaction is then rolled back.
using FiguresRemaker = std::function<bool(data::Database&, const QList<QDate>&)>;

// Why a collected file is not taken in, as said to the user.
enum class Refusal
{
    None,
    OtherAccount, // it holds the usage of another account
    NoDataFile    // it is no data file this version can read
};

// What a push took from the collected file into the data file: rows that another computer of the
// same user put there, and the days they belong to.
struct Collected
{
    int rows = 0;
    QSet<QDate> days;
    // Rows of the collected file that this program cannot have written, left out, and why the
    // first of them was.
    int refusedRows = 0;
    QString firstRefused;
};

// Takes into the data file open in database the rows of the collected file at copy (a private
// copy on a local disk) that it lacks, compared by value: a row stored with other types by
// another writer is the same row. Only a file of the account userId names is taken, and of it
// only rows that this program can have written. The rows go in a few days at a time, each step
// one short transaction in which remaker, when set, makes the figures of the days that received
// rows, so no other writer of the data file waits long and no day's figures are ever older than
// its rows. It ends before the next step once stop, when given, is set (the program quits): what
// it has not taken yet is taken by the next push. False with the reason in error (and refusal set
// where the file is refused).
bool takeCollectedRows(data::Database& database, const QString& copy, const QString& userId,
                       const FiguresRemaker& remaker, Collected& collected, Refusal& refusal, QString& error,
                       const std::atomic<bool>* stop = nullptr);

} // namespace sync
