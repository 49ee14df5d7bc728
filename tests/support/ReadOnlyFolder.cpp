/*
 * Makes a folder refuse new entries for the object's lifetime. As root it lays a read-only tmpfs
 * over the folder, remounts a bind of it read-only, or sets its immutable flag. As any other user
 * it sets mode 0555, plus 0444 on top-level files when they are kept unwritable. Three flags
 * record which of these took hold, so the destructor undoes only that.
 */
#include "support/ReadOnlyFolder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace support {

namespace {
// Reads errno at the moment it is called, so each caller uses it straight after the failing system
// call.
QString errorText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}
} // namespace

ReadOnlyFolder::ReadOnlyFolder(const QString& path, Contents contents)
    : m_path(path)
{
    const QByteArray native = QFile::encodeName(path);
    if (!QDir().mkpath(path)) {
        m_failure = QStringLiteral("%1 cannot be made.").arg(path);
        return;
    }
    if (::geteuid() == 0) {
        switch (contents) {
        case Contents::Hidden:
            if (::mount("tmpfs", native.constData(), "tmpfs", MS_RDONLY | MS_NOSUID | MS_NODEV, "size=64k") != 0) {
                m_failure =
                    QStringLiteral("A read-only file system cannot be mounted on %1: %2").arg(path, errorText());
                return;
            }
            m_mounted = true;
            break;
        case Contents::KeptUnwritable:
            // A bind mount ignores MS_RDONLY when it is created, so the folder is first bound onto
            // itself and then remounted read-only.
            if (::mount(native.constData(), native.constData(), nullptr, MS_BIND, nullptr) != 0) {
                m_failure = QStringLiteral("%1 cannot be bound: %2").arg(path, errorText());
                return;
            }
            // Set before the remount, so that if the remount fails the destructor still unmounts
            // the bind.
            m_mounted = true;
            if (::mount(nullptr, native.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
                m_failure = QStringLiteral("%1 cannot be made read-only: %2").arg(path, errorText());
                return;
            }
            break;
        case Contents::KeptWritable:
            // The immutable flag stops entries from being added to or removed from the directory,
            // while the files already in it stay writable.
            if (!setImmutable(true)) {
                m_failure = QStringLiteral("%1 cannot be made immutable: %2").arg(path, errorText());
                return;
            }
            m_immutable = true;
            break;
        }
    } else {
        if (contents == Contents::KeptUnwritable) {
            for (const QString& name : QDir(path).entryList(QDir::Files))
                ::chmod(QFile::encodeName(QDir(path).filePath(name)).constData(), 0444);
        }
        if (::chmod(native.constData(), 0555) != 0) {
            m_failure = QStringLiteral("%1 cannot be made read-only: %2").arg(path, errorText());
            return;
        }
        m_chmodded = true;
    }
    // Nothing new may be made in it, whichever way it was made so.
    const QByteArray probe = native + "/.probe";
    // A probe that gets created is removed and the failure recorded. The flags stay set, so the
    // destructor still undoes the setup.
    if (::mkdir(probe.constData(), 0700) == 0) {
        ::rmdir(probe.constData());
        m_failure = QStringLiteral("%1 takes new entries even so.").arg(path);
    }
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    const QByteArray native = QFile::encodeName(m_path);
    if (m_mounted)
        ::umount2(native.constData(), MNT_DETACH);
    if (m_immutable)
        setImmutable(false);
    // Restores 0700 rather than the folder's earlier mode, which leaves the folder writable by its
    // owner.
    if (m_chmodded)
        ::chmod(native.constData(), 0700);
}

bool ReadOnlyFolder::setImmutable(bool on)
{
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    // errno is kept across close(), so the caller's errorText() reports the open or ioctl error
    // and not close's.
    const int error = errno;
    ::close(fd);
    errno = error;
    return done;
}

} // namespace support
