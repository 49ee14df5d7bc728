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

bool FileLock::tryLock(int waitMs)
{
    if (isLocked())
        return true;
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        // Never through a link: the file would be made wherever it points.
        const int fd = ::open(m_path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            m_error = QStringLiteral("%1 cannot be made: %2").arg(QFile::decodeName(m_path), errorText(errno));
            return false;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // The holder before removes the file as it lets go: a lock on a file no longer at the
            // path holds nothing back.
            struct stat held;
            struct stat named;
            if (::fstat(fd, &held) == 0 && ::lstat(m_path.constData(), &named) == 0 && held.st_dev == named.st_dev &&
                held.st_ino == named.st_ino) {
                ::fchmod(fd, 0600);
                m_fd = fd;
                m_error.clear();
                return true;
            }
            ::close(fd);
        } else {
            const int error = errno;
            ::close(fd);
            if (error != EWOULDBLOCK && error != EINTR) {
                m_error = QStringLiteral("%1 cannot be locked: %2").arg(QFile::decodeName(m_path), errorText(error));
                return false;
            }
        }
        if (deadline.hasExpired()) {
            m_error = QStringLiteral("%1 is held by another process").arg(QFile::decodeName(m_path));
            return false;
        }
        QThread::msleep(kRetryMs);
    }
}

void FileLock::unlock()
{
    if (m_fd < 0)
        return;
    // Removed while still held, so that nobody locks the file that is going.
    ::unlink(m_path.constData());
    ::close(m_fd);
    m_fd = -1;
}

} // namespace platform
