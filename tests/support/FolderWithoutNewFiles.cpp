/*
 * Keeps new entries out of a folder for the object's life: as root by setting the immutable inode
 * flag through ioctl, otherwise through makeUnwritableForUser, and then it calls
 * proveNothingCanBeMade with the failure string. The two flags record which step took effect, so
 * the destructor undoes just that one.
 */
#include "support/FolderWithoutNewFiles.h"

#include "support/ReadOnlyFolder.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace support {

FolderWithoutNewFiles::FolderWithoutNewFiles(const QString& path)
    : m_path(path)
{
    if (::geteuid() == 0) {
        if (!setImmutable(true)) {
            m_failure = QStringLiteral("%1 cannot be made immutable: %2")
                            .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
            // m_immutable stays false, so the destructor does not touch the flags.
            return;
        }
        m_immutable = true;
    } else {
        if (!makeUnwritableForUser(path, m_failure))
            return;
        m_chmodded = true;
    }
    proveNothingCanBeMade(path, m_failure);
}

FolderWithoutNewFiles::~FolderWithoutNewFiles()
{
    if (m_immutable)
        setImmutable(false);
    // Restores mode 0700, not whatever mode the folder had before.
    if (m_chmodded)
        ::chmod(QFile::encodeName(m_path).constData(), 0700);
}

bool FolderWithoutNewFiles::setImmutable(bool on)
{
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    // Read, change, write: every inode flag but FS_IMMUTABLE_FL keeps its value.
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    // close can change errno; it is put back so the caller's strerror names the open or ioctl
    // failure.
    const int error = errno;
    ::close(fd);
    errno = error;
    return done;
}

} // namespace support
