#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// A lock between processes held on a file of its own (0600). The system lets go of it when its
// holder ends in any way, so a killed holder never blocks the next one; its file is removed when
// the lock is let go, and one a kill left behind is taken over by the next holder.
class FileLock
{
public:
    explicit FileLock(const QString& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Waits at most waitMs for the lock; false, with the reason in error(), when it is not held.
    bool tryLock(int waitMs);
    void unlock();
    bool isLocked() const { return m_fd >= 0; }
    QString path() const;
    const QString& error() const { return m_error; }

private:
    QByteArray m_path;
    int m_fd = -1;
    QString m_error;
};

} // namespace platform
