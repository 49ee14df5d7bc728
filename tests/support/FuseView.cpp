#include "support/FuseView.h"

#include <QProcess>
#include <QStandardPaths>

namespace support {

FuseView::FuseView(const QString& source, const QString& mountPoint, const QStringList& options)
    : m_mountPoint(mountPoint)
{
    const QString bindfs = QStandardPaths::findExecutable(QStringLiteral("bindfs"));
    if (bindfs.isEmpty()) {
        m_failure = QStringLiteral("bindfs is needed (scripts/deps.sh installs it).");
        return;
    }
    QProcess mount;
    mount.start(bindfs, options + QStringList{source, mountPoint});
    // bindfs goes to the background once the view is mounted.
    if (!mount.waitForFinished(60000) || mount.exitStatus() != QProcess::NormalExit || mount.exitCode() != 0) {
        mount.kill();
        mount.waitForFinished(10000);
        m_failure = QStringLiteral("bindfs could not mount a view (it needs /dev/fuse): %1")
                        .arg(QString::fromLocal8Bit(mount.readAllStandardError()).trimmed());
    }
}

FuseView::~FuseView()
{
    if (!m_failure.isEmpty())
        return;
    QProcess unmount;
    unmount.start(QStringLiteral("fusermount3"), {QStringLiteral("-u"), QStringLiteral("-z"), m_mountPoint});
    unmount.waitForFinished(60000);
}

} // namespace support
