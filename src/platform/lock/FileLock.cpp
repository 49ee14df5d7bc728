#include "platform/lock/FileLock.h"

#include "platform/file/SafeFile.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

namespace {
constexpr unsigned long kRetryMs = 5;
} // namespace

FileLock::FileLock(const QString& path)
    : m_folder(QFile::encodeName(QFileInfo(path).absolutePath()))
{
}

FileLock::~FileLock()
{
    unlock();
}

QString FileLock::path() const
{
    return QFile::decodeName(m_folder);
}

void FileLock::setFailure(Failure failure, const QString& error)
{
    m_failure = failure;
    m_error = error;
}

bool FileLock::tryLock(int waitMs)
{
    if (isLocked())
        return true;
    // Opened for reading only, so nothing in it changes; a folder cannot be a pipe that blocks.
    const int fd = ::open(m_folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        setFailure(Failure::NoLocks, QStringLiteral("%1 cannot be locked: %2").arg(path(), errorText(errno)));
        return false;
    }
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            m_fd = fd;
            setFailure(Failure::None, QString());
            return true;
        }
        const int error = errno;
        // Anything but another holder is a lock the file system cannot give: waiting would not
        // bring it.
        if (error != EWOULDBLOCK && error != EINTR) {
            ::close(fd);
            setFailure(Failure::NoLocks, QStringLiteral("%1 cannot be locked: %2").arg(path(), errorText(error)));
            return false;
        }
        if (deadline.hasExpired()) {
            ::close(fd);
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
    ::close(m_fd);
    m_fd = -1;
}

} // namespace platform
