#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <atomic>

namespace support {

// A folder shown through bindfs over another folder for the life of the object, such as a share
// the desktop mounts, or a file system without Unix modes with options: "--chmod-deny" refuses
// every chmod (EPERM, as vfat and exFAT do), "--perms=0755" with "--chmod-ignore" shows every mode
// fixed (as a CIFS share with file_mode=0755). bindfs runs in the foreground, as a process of the
// test's own, so that it can be stopped.
class FuseView
{
public:
    FuseView(const QString& source, const QString& mountPoint, const QStringList& options = {});
    ~FuseView();
    FuseView(const FuseView&) = delete;
    FuseView& operator=(const FuseView&) = delete;

    // Empty when the view is mounted; else why it is not (for QSKIP).
    const QString& failure() const { return m_failure; }

    // A share whose server stops answering: bindfs is stopped (SIGSTOP), and every call into the
    // view waits until it is continued (SIGCONT). The view is always continued before it is
    // unmounted. Safe to call from another thread.
    bool stop();
    bool resume();
    bool isStopped() const { return m_stopped; }

private:
    // Read from the mount table: a look at the mount point itself would wait on a stopped view.
    bool isMounted() const;

    QString m_mountPoint;
    QString m_failure;
    QProcess m_bindfs;
    qint64 m_pid = 0;
    std::atomic<bool> m_stopped{false};
};

} // namespace support
