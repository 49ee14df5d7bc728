#include "support/FuseView.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <csignal>
#include <sys/types.h>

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
        return;
    }
    // The daemon bindfs left behind: the one whose last argument is the mount point.
    const QByteArray point = QFile::encodeName(mountPoint);
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(entry));
        if (!number || !cmdline.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> arguments = cmdline.readAll().split('\0');
        const int last = arguments.size() >= 2 && arguments.last().isEmpty() ? arguments.size() - 2 : -1;
        if (last > 0 && arguments.first().endsWith("bindfs") && arguments.at(last) == point)
            m_pid = pid;
    }
}

bool FuseView::stop()
{
    return m_pid > 0 && ::kill(pid_t(m_pid), SIGSTOP) == 0;
}

bool FuseView::resume()
{
    return m_pid > 0 && ::kill(pid_t(m_pid), SIGCONT) == 0;
}

FuseView::~FuseView()
{
    if (!m_failure.isEmpty())
        return;
    // A stopped view would hold the unmount, and every process that touches it, for good.
    if (m_pid > 0)
        ::kill(pid_t(m_pid), SIGCONT);
    QProcess unmount;
    unmount.start(QStringLiteral("fusermount3"), {QStringLiteral("-u"), QStringLiteral("-z"), m_mountPoint});
    unmount.waitForFinished(60000);
}

} // namespace support
