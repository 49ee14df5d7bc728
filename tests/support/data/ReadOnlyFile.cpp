/*
 * Makes a file read-only for a test in one of two ways, chosen by the effective user: root gets a
 * read-only bind mount of the file onto itself, and other users lose the write bits. The
 * destructor undoes whichever was done, and failure() holds why it could not be done.
 */
#include "support/data/ReadOnlyFile.h"

#include <QFile>
#include <QProcess>

#include <unistd.h>

namespace support::data {

namespace {
// Empty when mount ended with 0; otherwise what it said.
QString mount(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("mount"), arguments);
    // Five seconds bound the wait, so a mount that hangs is reported instead of blocking the test.
    if (!process.waitForFinished(5000))
        return QStringLiteral("mount did not end");
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return QString();
    const QString said = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    return said.isEmpty() ? QStringLiteral("mount failed") : said;
}
} // namespace

ReadOnlyFile::ReadOnlyFile(const QString& path)
    : m_path(path)
    , m_permissions(QFile::permissions(path))
{
    if (!QFile::exists(path)) {
        m_failure = QStringLiteral("%1 does not exist.").arg(path);
        return;
    }
    if (::geteuid() != 0) {
        if (!QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadUser | QFileDevice::ReadGroup |
                                             QFileDevice::ReadOther))
            m_failure = QStringLiteral("%1 cannot be made read-only.").arg(path);
        return;
    }
    // Binding the file onto itself makes a mount point that the second call can then remount
    // read-only.
    m_failure = mount({QStringLiteral("--bind"), path, path});
    if (!m_failure.isEmpty()) {
        m_failure = QStringLiteral("A file cannot be mounted here: %1").arg(m_failure);
        return;
    }
    // This is set before the remount, so the destructor still unmounts when the remount fails.
    m_mounted = true;
    m_failure = mount({QStringLiteral("-o"), QStringLiteral("remount,bind,ro"), path});
}

ReadOnlyFile::~ReadOnlyFile()
{
    // The permissions were never changed on the mounted path, so unmounting alone brings back the
    // writable file.
    if (m_mounted)
        QProcess::execute(QStringLiteral("umount"), {m_path});
    else if (QFile::exists(m_path))
        QFile::setPermissions(m_path, m_permissions);
}

} // namespace support::data
