#pragma once

#include <QString>
#include <QStringList>

namespace support {

// A folder shown through bindfs over another folder for the life of the object, as a share or a
// file system without Unix modes shows it: "--chmod-deny" refuses every chmod (EPERM, as vfat and
// exFAT do), "--perms=0755" with "--chmod-ignore" shows every mode fixed (as a CIFS share with
// file_mode=0755). Run by root, every user may use the view, and files are made as their maker's.
class FuseView
{
public:
    FuseView(const QString& source, const QString& mountPoint, const QStringList& options);
    ~FuseView();
    FuseView(const FuseView&) = delete;
    FuseView& operator=(const FuseView&) = delete;

    // Empty when the view is mounted; else why it is not (for QSKIP).
    const QString& failure() const { return m_failure; }

    // A share whose server stops answering: bindfs is stopped (SIGSTOP), and every call into the
    // view waits until it is continued (SIGCONT). The view is always continued before it is
    // unmounted.
    bool stop();
    bool resume();

private:
    QString m_mountPoint;
    QString m_failure;
    qint64 m_pid = 0;
};

} // namespace support
