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
        if (!makeUnwritableForUser(path, m_failure))
            return;
        m_chmodded = true;
    }
    proveNothingCanBeMade(path, m_failure);
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    const QByteArray native = QFile::encodeName(m_path);
    if (m_mounted)
        ::umount2(native.constData(), MNT_DETACH);
    if (m_chmodded)
        ::chmod(native.constData(), 0700);
}

bool makeUnwritableForUser(const QString& path, QString& failure)
{
    if (::chmod(QFile::encodeName(path).constData(), 0555) == 0)
        return true;
    failure = QStringLiteral("%1 cannot be made read-only: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    return false;
}

void proveNothingCanBeMade(const QString& path, QString& failure)
{
    const QByteArray probe = QFile::encodeName(path) + "/.probe";
    if (::mkdir(probe.constData(), 0700) == 0) {
        ::rmdir(probe.constData());
        failure = QStringLiteral("%1 takes new entries even so.").arg(path);
    }
}

} // namespace support
