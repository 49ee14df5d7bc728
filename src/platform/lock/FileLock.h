#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// A lock between processes on the changes of a file, held on the folder that holds it (its own
// descriptor). The system lets go of it when its holder ends in any way, and nothing is made for
// it, so a killed holder leaves nothing behind that could block the next one, whatever modes the
// file system shows; nothing at any name in the folder is made, changed or removed.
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
    // The folder that is locked.
    QString path() const;
    Failure failure() const { return m_failure; }
    const QString& error() const { return m_error; }

private:
    void setFailure(Failure failure, const QString& error);

    QByteArray m_folder;
    int m_fd = -1;
    Failure m_failure = Failure::None;
    QString m_error;
};

} // namespace platform
