#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// A lock between processes held on a file of its own (made 0600). The system lets go of it when
// its holder ends in any way, so a killed holder never blocks the next one; its file is removed
// when the lock is let go, and one a kill left behind is taken over by the next holder. Anything
// else at the path (a link, a file with content, a folder) is neither taken, changed nor removed.
class FileLock
{
public:
    // Why a lock is not held.
    enum class Failure
    {
        None,
        Held,    // another process held it all the wait
        NoLocks, // the file system keeps no locks (a network file system without a lock manager)
        Other    // the path holds something else, or the file cannot be made
    };

    explicit FileLock(const QString& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Waits at most waitMs for the lock; false, with the reason in failure() and error(), when it
    // is not held.
    bool tryLock(int waitMs);
    void unlock();
    bool isLocked() const { return m_fd >= 0; }
    QString path() const;
    Failure failure() const { return m_failure; }
    const QString& error() const { return m_error; }

private:
    // The lock file, made or one left behind, open; -1 with the reason set when there is none.
    int openFile(bool& made);
    void setFailure(Failure failure, const QString& error);

    QByteArray m_path;
    int m_fd = -1;
    Failure m_failure = Failure::None;
    QString m_error;
};

} // namespace platform
