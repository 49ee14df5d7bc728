#include "platform/desktop/Desktop.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace platform {

namespace {

Desktop* g_instance = nullptr;

// A line longer than this is handed over in pieces.
constexpr int kLongestLine = 4096;

// Reads the error pipe of a started program until every process holding its other end has let go
// (the program, and whatever it started in turn), handing over each line; then goes away.
class ErrorPipe : public QObject
{
public:
    ErrorPipe(int fd, const QString& program, std::function<void(const QString&, const QString&)> errorLine)
        : m_fd(fd)
        , m_notifier(fd, QSocketNotifier::Read)
        , m_program(program)
        , m_errorLine(std::move(errorLine))
    {
        connect(&m_notifier, &QSocketNotifier::activated, this, &ErrorPipe::onReadable);
    }
    ~ErrorPipe() override { ::close(m_fd); }

private:
    void onReadable()
    {
        char buffer[kLongestLine];
        for (;;) {
            const ssize_t count = ::read(m_fd, buffer, sizeof(buffer));
            if (count > 0) {
                m_pending.append(buffer, int(count));
                handLines();
                continue;
            }
            if (count < 0 && errno == EINTR)
                continue;
            if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return;
            // The last writer is gone (or the pipe broke): what is left is the last line.
            m_notifier.setEnabled(false);
            handLine(m_pending);
            m_pending.clear();
            deleteLater();
            return;
        }
    }

    void handLines()
    {
        int newline;
        while ((newline = m_pending.indexOf('\n')) >= 0) {
            handLine(m_pending.left(newline));
            m_pending.remove(0, newline + 1);
        }
        while (m_pending.size() >= kLongestLine) {
            handLine(m_pending.left(kLongestLine));
            m_pending.remove(0, kLongestLine);
        }
    }

    void handLine(QByteArray line)
    {
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.trimmed().isEmpty() && m_errorLine)
            m_errorLine(m_program, QString::fromLocal8Bit(line));
    }

    int m_fd;
    QSocketNotifier m_notifier;
    QString m_program;
    std::function<void(const QString&, const QString&)> m_errorLine;
    QByteArray m_pending;
};

// Its standard error goes to a pipe of our own rather than QProcess's: Qt closes that one when
// the program ends, and a browser or editor the program started, still writing there, would be
// killed by the broken pipe.
class DesktopProgram : public QProcess
{
public:
    int errorFd = -1; // the write end, made the child's standard error

protected:
    void setupChildProcess() override
    {
        // Runs in the child between fork and exec.
        if (errorFd >= 0)
            ::dup2(errorFd, STDERR_FILENO);
    }
};

// Starts the program without waiting for it. ended gets whether it exited with status 0;
// notStarted runs instead when it could not be started at all. Both run from the event loop.
void run(const QString& program, const QStringList& arguments, const ProgramReports& reports,
         std::function<void()> notStarted)
{
    auto* process = new DesktopProgram;
    process->setProgram(program);
    process->setArguments(arguments);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    int fds[2] = {-1, -1};
    if (::pipe2(fds, O_CLOEXEC) == 0) {
        ::fcntl(fds[0], F_SETFL, ::fcntl(fds[0], F_GETFL) | O_NONBLOCK);
        process->errorFd = fds[1];
        new ErrorPipe(fds[0], QFileInfo(program).fileName(), reports.errorLine);
    }

    auto settled = std::make_shared<bool>(false);
    const std::function<void(bool)> ended = reports.ended;
    QObject::connect(process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), process,
                     [process, settled, ended](int code, QProcess::ExitStatus status) {
                         if (*settled)
                             return;
                         *settled = true;
                         process->deleteLater();
                         if (ended)
                             ended(status == QProcess::NormalExit && code == 0);
                     });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, settled, notStarted](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart || *settled)
                             return;
                         *settled = true;
                         process->deleteLater();
                         notStarted();
                     });
    process->start();
    // The child has its own copy now; the pipe ends when the last holder lets go of it.
    if (fds[1] >= 0)
        ::close(fds[1]);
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
