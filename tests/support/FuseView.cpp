/*
 * Mounts a bindfs view by running bindfs as a foreground child process and polling the mount table
 * until the mount point shows up. The child's pid is kept so stop() and resume() can signal it.
 * The destructor continues a stopped child, lazily unmounts the view, and waits for bindfs to
 * exit, killing it after a minute.
 */
#include "support/FuseView.h"

#include <QElapsedTimer>
#include <QFile>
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
    // -f keeps bindfs in the foreground, so m_bindfs is the FUSE server itself, and its pid can be
    // stopped and continued.
    m_bindfs.start(bindfs, QStringList{QStringLiteral("-f")} + options + QStringList{source, mountPoint});
    QElapsedTimer waited;
    waited.start();
    // Ends once mounted, once bindfs has exited, or after 60 s. waitForFinished(100) serves as a
    // 100 ms pause that returns early if bindfs ends.
    while (!isMounted() && m_bindfs.state() != QProcess::NotRunning && waited.elapsed() < 60000)
        m_bindfs.waitForFinished(100);
    if (!isMounted()) {
        m_failure = QStringLiteral("bindfs could not mount a view (it needs /dev/fuse): %1")
                        .arg(QString::fromLocal8Bit(m_bindfs.readAllStandardError()).trimmed());
        return;
    }
    // m_pid is set only on success, so stop() and resume() return false and no unmount runs for a
    // view that never mounted.
    m_pid = m_bindfs.processId();
}

FuseView::~FuseView()
{
    if (m_bindfs.state() == QProcess::NotRunning)
        return;
    // A stopped view would hold the unmount, and every process that touches it, for good.
    resume();
    if (m_pid > 0) {
        QProcess unmount;
        // -z detaches the mount even while files in the view are still open.
        unmount.start(QStringLiteral("fusermount3"), {QStringLiteral("-u"), QStringLiteral("-z"), m_mountPoint});
        unmount.waitForFinished(60000);
    }
    if (!m_bindfs.waitForFinished(60000))
        m_bindfs.kill();
    m_bindfs.waitForFinished(10000);
}

bool FuseView::stop()
{
    if (m_pid <= 0 || ::kill(pid_t(m_pid), SIGSTOP) != 0)
        return false;
    m_stopped = true;
    return true;
}

bool FuseView::resume()
{
    if (m_pid <= 0 || ::kill(pid_t(m_pid), SIGCONT) != 0)
        return false;
    m_stopped = false;
    return true;
}

bool FuseView::isMounted() const
{
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    // The spaces around the path stop a mount point such as /tmp/ab from matching a search for
    // /tmp/a.
    return table.open(QIODevice::ReadOnly) && table.readAll().contains(' ' + QFile::encodeName(m_mountPoint) + ' ');
}

} // namespace support
