/*
 * Collects the ways the session can end into endSessionRequested, each with a short reason text.
 * SIGTERM and SIGHUP reach it through a socket pair: the signal handler writes to it and the event
 * loop reads it. logind's PrepareForShutdown comes over the system bus, and the session manager's
 * commitDataRequest and the end of the X display are watched as well. The constructor sets up all
 * four watchers in turn; any that fails adds a line to m_setupErrors and the rest still run. The
 * socket pair and the previous handlers are process-wide globals, owned by the one instance that
 * installed them and given back by its destructor.
 */
#include "platform/session/EndSession.h"

#include "platform/display/DisplayEnd.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {
// Element 0 is written by the signal handler and element 1 is read by the notifier; -1 in both
// means no instance owns the handlers.
int g_signalPipe[2] = {-1, -1};
// The handlers in place before ours, put back by the destructor.
struct sigaction g_previousTerm
{
};
struct sigaction g_previousHup
{
};

// Runs in signal context, so it only writes the signal number as one byte. The socket is
// non-blocking, so a full buffer drops the byte rather than hanging the handler. errno is saved
// and restored because the interrupted code may be reading it.
void onPosixSignal(int number)
{
    const char byte = static_cast<char>(number);
    const int saved = errno;
    [[maybe_unused]] ssize_t written = ::write(g_signalPipe[0], &byte, 1);
    errno = saved;
}

// Must be called right after the failing call, before anything else can change errno.
QString errnoText(const char* what)
{
    return QStringLiteral("%1: %2").arg(QString::fromLatin1(what), QString::fromLocal8Bit(std::strerror(errno)));
}
} // namespace

LinuxEndSessionSource::LinuxEndSessionSource(QObject* parent)
    : EndSessionSource(parent)
{
    watchSignals();
    watchLogind();
    watchSessionManager();
    watchDisplay();
}

LinuxEndSessionSource::~LinuxEndSessionSource()
{
    if (m_signalsInstalled) {
        sigaction(SIGTERM, &g_previousTerm, nullptr);
        sigaction(SIGHUP, &g_previousHup, nullptr);
        ::close(g_signalPipe[0]);
        ::close(g_signalPipe[1]);
        g_signalPipe[0] = g_signalPipe[1] = -1;
    }
}

void LinuxEndSessionSource::watchSignals()
{
    // A second instance would overwrite the globals and the saved previous handlers, so it gives
    // up and records why.
    if (g_signalPipe[0] != -1) {
        m_setupErrors << QStringLiteral("signal handlers already owned by another watcher");
        return;
    }
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_signalPipe) != 0) {
        m_setupErrors << errnoText("socketpair");
        g_signalPipe[0] = g_signalPipe[1] = -1;
        return;
    }
    struct sigaction action
    {
    };
    action.sa_handler = onPosixSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets system calls interrupted by the signal resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    if (sigaction(SIGTERM, &action, &g_previousTerm) != 0 || sigaction(SIGHUP, &action, &g_previousHup) != 0) {
        m_setupErrors << errnoText("sigaction");
        ::close(g_signalPipe[0]);
        ::close(g_signalPipe[1]);
        g_signalPipe[0] = g_signalPipe[1] = -1;
        return;
    }
    m_signalsInstalled = true;
    // Created only after both handlers are in place, on the end the handler does not write.
    m_notifier = new QSocketNotifier(g_signalPipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &LinuxEndSessionSource::onSignalPipeActivated);
}

void LinuxEndSessionSource::watchLogind()
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return; // no system bus (containers, CI): nothing to hear
    // Giving the service name means only logind's own broadcasts reach the slot.
    const bool ok = bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                                QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForShutdown"),
                                this, SLOT(onPrepareForShutdown(bool)));
    if (!ok)
        m_setupErrors << QStringLiteral("logind PrepareForShutdown: ") + bus.lastError().message();
}

void LinuxEndSessionSource::watchSessionManager()
{
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!application)
        return;
    // A direct connection makes the end request go out before commitDataRequest returns, while the
    // session manager still waits for it.
    connect(application, &QGuiApplication::commitDataRequest, this, &LinuxEndSessionSource::onCommitDataRequest,
            Qt::DirectConnection);
}

void LinuxEndSessionSource::watchDisplay()
{
    auto* watch = new DisplayEndWatch(this);
    // A watch that could not start is dropped at once and nothing is connected.
    if (!watch->isWatching()) {
        delete watch;
        return;
    }
    connect(watch, &DisplayEndWatch::ended, this,
            [this] { emit endSessionRequested(QStringLiteral("the X display ended")); });
}

void LinuxEndSessionSource::onSignalPipeActivated()
{
    char bytes[16];
    ssize_t count = 0;
    // The read is non-blocking, so the loop drains every queued byte and ends when read returns 0
    // or fails with EAGAIN. Each byte gives one emission, so two SIGTERMs give two requests.
    while ((count = ::read(g_signalPipe[1], bytes, sizeof bytes)) > 0) {
        for (ssize_t i = 0; i < count; ++i)
            emit endSessionRequested(bytes[i] == SIGHUP ? QStringLiteral("SIGHUP") : QStringLiteral("SIGTERM"));
    }
}

void LinuxEndSessionSource::onPrepareForShutdown(bool starting)
{
    // Only the announcement that shutdown is starting counts; PrepareForShutdown(false) is
    // ignored.
    if (starting)
        emit endSessionRequested(QStringLiteral("PrepareForShutdown"));
}

void LinuxEndSessionSource::onCommitDataRequest(QSessionManager& manager)
{
    // Never veto the end of the session; only save and quit.
    Q_UNUSED(manager)
    emit endSessionRequested(QStringLiteral("commitDataRequest"));
}

std::unique_ptr<EndSessionSource> createEndSessionSource()
{
    return std::make_unique<LinuxEndSessionSource>();
}

} // namespace platform
