#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVector>
#include <QtGlobal>

#include <functional>

namespace platform {

// What opening a file found. Only Opened hands out a descriptor.
enum class OpenStatus
{
    Opened,
    Missing,
    Link, // the last part of the path is a link, and links are refused
    Folder,
    Special, // a pipe, device or socket
    TooLarge,
    Denied,
    Failed
};

enum class Links
{
    Follow,
    Refuse // for files in a folder that other users may write: a link could point anywhere
};

struct OpenedFile
{
    OpenStatus status = OpenStatus::Failed;
    int fd = -1;     // the caller's to close when status is Opened
    int error = 0;   // errno, for Denied and Failed
    qint64 size = 0; // of the open file
};

// Opens a file for reading without blocking, whatever is at the path: the open itself never
// waits (a pipe's would, for a writer that never comes), and then the open file, not the name,
// is looked at. Only a regular file within the size limit stays open, in blocking mode again.
OpenedFile openForReading(const QString& path, qint64 sizeLimit, Links links = Links::Follow);

// The same for appending to a file, which is made (private: 0600) when it is missing.
OpenedFile openForAppending(const QString& path, Links links = Links::Follow);

// Reads the whole open file in pieces, at most limit bytes, reserving no more than the file held
// when it was looked at. False on a read error, or with errno EFBIG when it holds more.
bool readAll(int fd, qint64 limit, QByteArray& content);

// Writes all of content to the descriptor, through short writes and interruptions.
bool writeWhole(int fd, const QByteArray& content);

// Which file a path leads to now (device and inode), links followed; invalid when there is none.
struct FileIdentity
{
    bool valid = false;
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileIdentity& other) const
    {
        return valid && other.valid && device == other.device && inode == other.inode;
    }
};
FileIdentity identityOf(const QString& path);

// Whether the open file belongs to this user.
bool isOwnFile(int fd);

// Writes the content as the file name in the folder, and only there: the folder is refused when
// it is a link or one of the forbidden files (a folder of this user's own that it must never
// reach by another route), and so is a link or a forbidden file at the name. The content goes to
// a new private (0600) file in the folder (never an existing file, never through a link), which
// is then renamed over the name: one without a name until it is whole where the file system has
// such files, else of the temporary name ".<name>.~postura~<computer>~<pid>~<random>", where
// <computer> is this computer's machine id (/etc/machine-id; empty when it has no valid one);
// such files that a killed process of this computer left there are removed first. On failure the
// reason (with the error of the call that failed) is in error and nothing at the name has changed.
bool replaceInFolder(const QString& folder, const QString& name, const QByteArray& content,
                     const QVector<FileIdentity>& forbidden, QString& error);
// The same with the content of the open file source, read from its start in pieces: a file of any
// size is written without being held in memory.
bool replaceInFolder(const QString& folder, const QString& name, int source, const QVector<FileIdentity>& forbidden,
                     QString& error);
// The same with the content written by write to the new file's descriptor; it may be asked more
// than once, and then writes the whole content again each time.
bool replaceInFolder(const QString& folder, const QString& name, const std::function<bool(int)>& write,
                     const QVector<FileIdentity>& forbidden, QString& error);

// Copies the whole open file from, from its start, to the open file to, in pieces of 64 KiB.
bool copyWhole(int from, int to);

// Replaces the file at the path with the content in one step, never opening what is there: the
// content goes to a new private file beside it (as above, of the temporary name
// "<name>.~postura~<computer>~<pid>~<random>" where it needs one), which is then renamed over
// it. A link at the path is followed, so the file it leads to is replaced, keeping its
// permissions where the file system can keep them (a chmod it refuses fails no write); a new file
// is 0600. The new file's modification time is modified when valid.
// Anything there but a regular file is left as it is and refused. On failure the reason is in
// error and nothing at the path has changed.
bool replaceFile(const QString& path, const QByteArray& content, QString& error,
                 const QDateTime& modified = QDateTime());

// Makes a new empty private (0600) file "<base>.~postura~<computer>~<pid>~<random>" in the
// folder, exclusively and never through a link; its path goes to path. False with errno set when
// none can be made.
bool createPrivateFile(const QString& folder, const QByteArray& base, QString& path);

// Removes the temporary files of the writes above for base that a killed process left in the
// folder, and beside the file that a link at base there leads to: only names of exactly that
// shape that name this computer by its machine id (none at all on a computer without a valid
// one), regular files of this user only, never links, and none of a process that still runs.
// Everything else stays, whatever its name looks like.
void removeLeftovers(const QString& folder, const QByteArray& base);

// Makes the folder and those above it that are missing, each private (0700) whatever the umask;
// folders that exist are left as they are. False when it is not a folder in the end.
bool makePrivateFolders(const QString& path);

// The text of an errno value.
QString errorText(int error);

} // namespace platform
