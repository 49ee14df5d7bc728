#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// A lock between this user's processes on the changes of a file. It is held on a file of its own
// in a folder only this user can enter ("postura-locks" in $XDG_RUNTIME_DIR, 0700), named after the
// file's path, so no other user can hold it, and nothing is made beside the file itself: a share
// or a folder others may enter gives them no hold on this user's saves. The system lets go of it
// when its holder ends in any way, so a killed holder blocks no later one. Without such a folder
// there is no lock (NoLocks).
class FileLock
{
public:
    // Why a lock is not held.
    enum class Failure
    {
        None,
        Held,   // another process held it all the wait
        NoLocks // the file system gives none here (no lock manager, an I/O error, no such locks)
    };

    // The file whose changes the lock guards.
    explicit FileLock(const QString& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Waits at most waitMs for the lock; false, with the reason in failure() and error(), when it
    // is not held.
    bool tryLock(int waitMs);
    void unlock();
    bool isLocked() const { return m_fd >= 0; }
    // The file that is locked; empty when there is no folder for it.
    QString path() const;
    Failure failure() const { return m_failure; }
    const QString& error() const { return m_error; }

private:
    void setFailure(Failure failure, const QString& error);

    QByteArray m_folder;
    QByteArray m_name;
    int m_fd = -1;
    Failure m_failure = Failure::None;
    QString m_error;
};

} // namespace platform
