#include "platform/lock/FileLock.h"

#include "platform/file/SafeFile.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {
constexpr unsigned long kRetryMs = 50;
} // namespace

FileLock::FileLock(const QString& path)
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.startsWith('/'))
        m_folder = runtime + "/postura-locks";
    m_name = QCryptographicHash::hash(QFile::encodeName(QFileInfo(path).absoluteFilePath()), QCryptographicHash::Sha1)
                 .toHex() +
             ".lock";
}

FileLock::~FileLock()
{
    unlock();
}

QString FileLock::path() const
{
    return m_folder.isEmpty() ? QString() : QFile::decodeName(m_folder + '/' + m_name);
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
    if (m_folder.isEmpty()) {
        setFailure(Failure::NoLocks, QStringLiteral("no folder of this user's own for locks ($XDG_RUNTIME_DIR)"));
        return false;
    }
    // Made for this user alone; one that others may enter, or that is not this user's, is not used.
    ::mkdir(m_folder.constData(), 0700);
    const int folder = ::open(m_folder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat info = {};
    if (folder < 0 || ::fstat(folder, &info) != 0 || info.st_uid != ::geteuid() || (info.st_mode & 077) != 0) {
        const int error = folder < 0 ? errno : EPERM;
        if (folder >= 0)
            ::close(folder);
        setFailure(Failure::NoLocks,
                   QStringLiteral("%1 cannot hold locks: %2").arg(QFile::decodeName(m_folder), errorText(error)));
        return false;
    }
    const int fd = ::openat(folder, m_name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    const int openError = errno;
    ::close(folder);
    if (fd < 0) {
        setFailure(Failure::NoLocks, QStringLiteral("%1 cannot be locked: %2").arg(path(), errorText(openError)));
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
