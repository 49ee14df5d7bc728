#include "platform/lock/FileLock.h"

#include "platform/file/SafeFile.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {
constexpr unsigned long kRetryMs = 5;

// What flock gives where the file system keeps no locks at all.
bool noLocks(int error)
{
    return error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS;
}

// One this program makes: a regular, empty file of this user's alone, with no other name (none at
// all once its holder has removed it). A hard link to another file, or a file someone wrote, is not.
bool isLockFile(const struct stat& info)
{
    return S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && info.st_nlink <= 1 && info.st_size == 0 &&
           (info.st_mode & 077) == 0;
}

// Whether the path still names the open file.
bool isAtPath(int fd, const QByteArray& path)
{
    struct stat held;
    struct stat named;
    return ::fstat(fd, &held) == 0 && ::lstat(path.constData(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}
} // namespace

FileLock::FileLock(const QString& path)
    : m_path(QFile::encodeName(path))
{
}

FileLock::~FileLock()
{
    unlock();
}

QString FileLock::path() const
{
    return QFile::decodeName(m_path);
}

void FileLock::setFailure(Failure failure, const QString& error)
{
    m_failure = failure;
    m_error = error;
}

int FileLock::openFile(bool& made)
{
    for (;;) {
        // Made with its mode at once, and never through a link: it would be made wherever it points.
        int fd = ::open(m_path.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            made = true;
            return fd;
        }
        if (errno != EEXIST) {
            setFailure(Failure::Other, QStringLiteral("%1 cannot be made: %2").arg(path(), errorText(errno)));
            return -1;
        }
        // One there already: another holder's, or one a kill left behind. Not opened unless it
        // looks like one, so that no pipe or device is opened; then the open file is what decides.
        struct stat info;
        if (::lstat(m_path.constData(), &info) != 0) {
            if (errno == ENOENT)
                continue;
            setFailure(Failure::Other, QStringLiteral("%1 cannot be made: %2").arg(path(), errorText(errno)));
            return -1;
        }
        if (isLockFile(info)) {
            fd = ::open(m_path.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
            if (fd < 0 && errno == ENOENT)
                continue;
            if (fd >= 0 && ::fstat(fd, &info) == 0 && isLockFile(info)) {
                made = false;
                return fd;
            }
            // Another holder may have let go and a new one made it again in between.
            const bool replaced = fd >= 0 && !isAtPath(fd, m_path);
            if (fd >= 0)
                ::close(fd);
            if (replaced)
                continue;
        }
        setFailure(Failure::Other, QStringLiteral("%1 is not a lock file of this program").arg(path()));
        return -1;
    }
}

bool FileLock::tryLock(int waitMs)
{
    if (isLocked())
        return true;
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        bool made = false;
        const int fd = openFile(made);
        if (fd < 0)
            return false;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // The holder before removes the file as it lets go: a lock on a file no longer at the
            // path holds nothing back.
            if (isAtPath(fd, m_path)) {
                m_fd = fd;
                setFailure(Failure::None, QString());
                return true;
            }
            ::close(fd);
        } else {
            const int error = errno;
            if (noLocks(error)) {
                // Nothing can be held on it, so the file made for it goes again.
                if (made && isAtPath(fd, m_path))
                    ::unlink(m_path.constData());
                ::close(fd);
                setFailure(Failure::NoLocks, QStringLiteral("%1 cannot be locked: %2").arg(path(), errorText(error)));
                return false;
            }
            ::close(fd);
            if (error != EWOULDBLOCK && error != EINTR) {
                setFailure(Failure::Other, QStringLiteral("%1 cannot be locked: %2").arg(path(), errorText(error)));
                return false;
            }
        }
        if (deadline.hasExpired()) {
            setFailure(Failure::Held, QStringLiteral("%1 is held by another process").arg(path()));
            return false;
        }
        QThread::msleep(kRetryMs);
    }
}

void FileLock::unlock()
{
    if (m_fd < 0)
        return;
    // Removed while still held, so that nobody locks the file that is going; only while the name
    // is still the held file's.
    if (isAtPath(m_fd, m_path))
        ::unlink(m_path.constData());
    ::close(m_fd);
    m_fd = -1;
}

} // namespace platform
