/*
 * Decides whether this process runs in a remote session, trying the cheapest sign first. It checks
 * the SSH variables, then a DISPLAY on another host, then logind's Remote property for this
 * process's session. The logind answer is asked over the system bus once and kept in the probe.
 */
#include "platform/session/RemoteSession.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QHostInfo>

#include <unistd.h>

namespace platform {

namespace {
constexpr const char* kLogindService = "org.freedesktop.login1";
constexpr const char* kLogindPath = "/org/freedesktop/login1";
constexpr const char* kLogindManager = "org.freedesktop.login1.Manager";
constexpr const char* kLogindSession = "org.freedesktop.login1.Session";
// Each logind call waits at most half a second, so a hung bus delays the answer by little.
constexpr int kDbusTimeoutMs = 500;

// Finds the session by this process id first and, failing that, by XDG_SESSION_ID; the result is
// empty when neither works.
QString sessionObjectPath(QDBusConnection& bus)
{
    QDBusInterface manager(QString::fromLatin1(kLogindService), QString::fromLatin1(kLogindPath),
                           QString::fromLatin1(kLogindManager), bus);
    if (!manager.isValid())
        return QString();
    manager.setTimeout(kDbusTimeoutMs);
    QDBusReply<QDBusObjectPath> byPid = manager.call(QStringLiteral("GetSessionByPID"), static_cast<uint>(getpid()));
    if (byPid.isValid())
        return byPid.value().path();
    const QString sessionId = qEnvironmentVariable("XDG_SESSION_ID");
    if (sessionId.isEmpty())
        return QString();
    QDBusReply<QDBusObjectPath> byId = manager.call(QStringLiteral("GetSession"), sessionId);
    return byId.isValid() ? byId.value().path() : QString();
}
} // namespace

bool displayIsRemote(const QString& display, const QString& localHostName)
{
    if (display.isEmpty() || display.startsWith(QLatin1Char('/')))
        return false;
    // The last colon splits the host from the display number. ":0" has its colon at 0 and is
    // local, and "unix:0" is local. "build7:0.0" with local name "Build7" is local because case is
    // ignored, while "other:10.0" is remote.
    const int colon = display.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0)
        return false;
    const QString host = display.left(colon);
    if (host == QLatin1String("unix") || host.compare(localHostName, Qt::CaseInsensitive) == 0)
        return false;
    return !host.isEmpty();
}

bool LinuxRemoteSessionProbe::logindSaysRemote()
{
    // A logind session is remote or not for its whole life, so the bus is asked only once.
    if (m_logindQueried)
        return m_logindRemote;
    // Set before any check, so a missing bus or session is also cached as local and never asked
    // again.
    m_logindQueried = true;
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return false;
    const QString path = sessionObjectPath(bus);
    if (path.isEmpty())
        return false;
    QDBusInterface properties(QString::fromLatin1(kLogindService), path,
                              QStringLiteral("org.freedesktop.DBus.Properties"), bus);
    properties.setTimeout(kDbusTimeoutMs);
    QDBusReply<QDBusVariant> remote =
        properties.call(QStringLiteral("Get"), QString::fromLatin1(kLogindSession), QStringLiteral("Remote"));
    // A failed call, or a value that does not read as true, counts as local.
    m_logindRemote = remote.isValid() && remote.value().variant().toBool();
    return m_logindRemote;
}

bool LinuxRemoteSessionProbe::isRemote()
{
    // Either SSH variable being non-empty is enough.
    if (!qEnvironmentVariableIsEmpty("SSH_CONNECTION") || !qEnvironmentVariableIsEmpty("SSH_CLIENT"))
        return true;
    if (displayIsRemote(qEnvironmentVariable("DISPLAY"), QHostInfo::localHostName()))
        return true;
    return logindSaysRemote();
}

std::unique_ptr<RemoteSessionProbe> createRemoteSessionProbe()
{
    return std::make_unique<LinuxRemoteSessionProbe>();
}

} // namespace platform
