#include "support/ReadOnlyFolder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace support {

ReadOnlyFolder::ReadOnlyFolder(const QString& path)
    : m_path(path)
{
    const QByteArray native = QFile::encodeName(path);
    if (!QDir().mkpath(path)) {
        m_failure = QStringLiteral("%1 cannot be made.").arg(path);
        return;
    }
    if (::geteuid() == 0) {
        if (::mount("tmpfs", native.constData(), "tmpfs", MS_RDONLY | MS_NOSUID | MS_NODEV, "size=64k") != 0) {
            m_failure = QStringLiteral("A read-only file system cannot be mounted on %1: %2")
                            .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        m_mounted = true;
    } else {
        if (::chmod(native.constData(), 0555) != 0) {
            m_failure = QStringLiteral("%1 cannot be made read-only: %2")
                            .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        m_chmodded = true;
    }
    // The proof: nothing can be made in it.
    const QByteArray probe = native + "/.probe";
    if (::mkdir(probe.constData(), 0700) == 0) {
        ::rmdir(probe.constData());
        m_failure = QStringLiteral("%1 is writable even so.").arg(path);
    }
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    const QByteArray native = QFile::encodeName(m_path);
    if (m_mounted)
        ::umount2(native.constData(), MNT_DETACH);
    if (m_chmodded)
        ::chmod(native.constData(), 0700);
}

} // namespace support
