#include "platform/desktop/Desktop.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

namespace {

Desktop* g_instance = nullptr;

void tell(const ProgramReports& reports, const QString& outcome)
{
    if (reports.outcome)
        reports.outcome(outcome);
}

// Marks every descriptor from 3 on to be closed at the exec. Runs in the child between fork and
// exec, so only calls that are safe there: no allocation, no lock, nothing of Qt.
void closeAtExec(long limit)
{
    if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) == 0)
        return;
    // Kernels before 5.11, or a seccomp filter, refuse it: each open descriptor is marked instead.
    const auto mark = [](int fd) {
        const int flags = ::fcntl(fd, F_GETFD);
        if (flags >= 0 && (flags & FD_CLOEXEC) == 0)
            ::fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
    };
    const int folder = ::open("/proc/self/fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        // Without /proc, every number a descriptor can have.
        for (long fd = 3; fd < limit; ++fd)
            mark(int(fd));
        return;
    }
    alignas(8) char entries[4096];
    for (;;) {
        const long length = ::syscall(SYS_getdents64, folder, entries, sizeof(entries));
        if (length <= 0)
            break;
        for (long at = 0; at < length;) {
            const auto* entry = reinterpret_cast<const struct dirent64*>(entries + at);
            at += entry->d_reclen;
            int fd = 0;
            const char* digit = entry->d_name;
            for (; *digit >= '0' && *digit <= '9'; ++digit)
                fd = fd * 10 + (*digit - '0');
            if (*digit == '\0' && digit != entry->d_name && fd >= 3 && fd != folder)
                mark(fd);
        }
    }
    ::close(folder);
}

// Reads and writes /dev/null (QProcess opens it for the three standard descriptors); every other
// descriptor of ours, one this process was given at its start too, is closed at the exec.
class DesktopProgram : public QProcess
{
protected:
    void setupChildProcess() override { closeAtExec(m_limit); }

private:
    // Asked here, before the fork.
    const long m_limit = ::sysconf(_SC_OPEN_MAX);
};

// Starts the program without waiting for it. ended gets whether it exited with status 0;
// notStarted runs instead when it could not be started at all. Both run from the event loop.
// Nothing of the program is tied to us: it reads and writes /dev/null, so what it starts (a
// browser, an editor) inherits no pipe of ours, and neither dies of a broken pipe once we have
// gone nor fills our log while it runs.
void run(const QString& program, const QStringList& arguments, const ProgramReports& reports,
         std::function<void()> notStarted)
{
    auto* process = new DesktopProgram;
    process->setProgram(program);
    process->setArguments(arguments);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());

    const QString name = QFileInfo(program).fileName();
    auto settled = std::make_shared<bool>(false);
    QObject::connect(process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), process,
                     [process, settled, name, reports](int code, QProcess::ExitStatus status) {
                         if (*settled)
                             return;
                         *settled = true;
                         process->deleteLater();
                         const bool exited = status == QProcess::NormalExit;
                         tell(reports, exited ? QStringLiteral("%1 ended with exit status %2.").arg(name).arg(code)
                                              : QStringLiteral("%1 was ended by a signal.").arg(name));
                         if (reports.ended)
                             reports.ended(exited && code == 0);
                     });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, settled, name, reports, notStarted](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart || *settled)
                             return;
                         *settled = true;
                         process->deleteLater();
                         tell(reports, QStringLiteral("%1 could not be started: %2").arg(name, process->errorString()));
                         notStarted();
                     });
    process->start();
}

// Without xdg-open, Qt's desktop services find what they can. They answer at once; the answer
// still comes from the event loop, like a program's.
bool openWithDesktopServices(const QUrl& url, const ProgramReports& reports)
{
    if (!QDesktopServices::openUrl(url))
        return false;
    if (reports.ended)
        QTimer::singleShot(0, [ended = reports.ended]() { ended(true); });
    return true;
}

bool openWithDesktop(const QUrl& url, const ProgramReports& reports)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (program.isEmpty())
        return openWithDesktopServices(url, reports);
    run(program, {url.toString(QUrl::FullyEncoded)}, reports, [url, ended = reports.ended]() {
        const bool opened = QDesktopServices::openUrl(url);
        if (ended)
            ended(opened);
    });
    return true;
}

} // namespace

Desktop& Desktop::instance()
{
    static LinuxDesktop backend;
    return g_instance ? *g_instance : backend;
}

void Desktop::setInstance(Desktop* desktop)
{
    g_instance = desktop;
}

bool LinuxDesktop::openFile(const QString& path, const ProgramReports& reports)
{
    return openWithDesktop(QUrl::fromLocalFile(path), reports);
}

bool LinuxDesktop::openUrl(const QUrl& url, const ProgramReports& reports)
{
    return openWithDesktop(url, reports);
}

void LinuxDesktop::composeMail(const MailDraft& draft, const ProgramReports& reports)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (program.isEmpty()) {
        if (reports.ended)
            reports.ended(false);
        return;
    }
    QStringList arguments{QStringLiteral("--utf8"), QStringLiteral("--subject"), draft.subject,
                          QStringLiteral("--body"), draft.body};
    if (!draft.attachmentPath.isEmpty())
        arguments << QStringLiteral("--attach") << draft.attachmentPath;
    arguments << draft.to;
    // xdg-email may wait for the mail program to close; it must not hold the caller.
    run(program, arguments, reports, [ended = reports.ended]() {
        if (ended)
            ended(false);
    });
}

} // namespace platform
