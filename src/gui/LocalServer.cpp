#include "gui/LocalServer.h"

#include "core/Log.h"
#include "platform/session/LocalPeer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSysInfo>
#include <QThread>
#include <QTimer>
#include <memory>

namespace gui::detail {

namespace {
const core::Log log("gui.detail.LocalServer");

constexpr int kProbeTimeoutMs = 100;
// A local socket's address holds at most 108 bytes, its terminating NUL included.
constexpr int kMaxSocketPathBytes = 107;

int socketPathBytes(const QString& path)
{
    return QFile::encodeName(path).size();
}

// The socket for the server name in the folder: the name itself or, where that would not fit a
// socket address (a deep home), a short one that still differs per server name. Without a name,
// the short one.
QString socketIn(const QString& folder, const QString& serverName)
{
    QString name = serverName;
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    const QString path = QStringLiteral("%1/%2").arg(folder, name);
    if (!serverName.isEmpty() && socketPathBytes(path) <= kMaxSocketPathBytes)
        return path;
    const QByteArray digest = QCryptographicHash::hash(serverName.toUtf8(), QCryptographicHash::Sha1).toHex();
    return QStringLiteral("%1/postura-%2").arg(folder, QString::fromLatin1(digest.left(16)));
}
} // namespace

LocalServer::LocalServer(const QString& path, QObject* parent, uint allowedUid)
    : QObject(parent)
    , m_path(path)
    , m_allowedUid(allowedUid)
    , m_server(new QLocalServer(this))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, SIGNAL(newConnection()), this, SLOT(onNewConnection()));
}

LocalServer::~LocalServer() = default;

uint LocalServer::currentUid()
{
    return platform::currentUserId();
}

QString LocalServer::privateFolder(QStringList* refusals)
{
    return findPlace(nullptr, refusals);
}

QString LocalServer::socketPath(const QString& serverName, QStringList* refusals, bool make)
{
    return findPlace(&serverName, refusals, make);
}

QString LocalServer::findPlace(const QString* serverName, QStringList* refusals, bool make)
{
    const auto refuse = [refusals](const QString& why) {
        if (refusals)
            *refusals << why;
    };
    for (int place = 0; place < 3; ++place) {
        QString folder;
        if (place == 0) {
            folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
            if (folder.isEmpty()) {
                refuse(QStringLiteral("XDG_RUNTIME_DIR is not set"));
                continue;
            }
        } else if (place == 1) {
            // In the user's own home no other user can take the name first. One per machine: a
            // home shared over the network holds the sockets of all.
            folder = QStringLiteral("%1/.cache/postura-%2").arg(QDir::homePath(), QSysInfo::machineHostName());
        } else {
            // Anyone may take a name in the temporary folder first: ours only if the check holds.
            folder = QStringLiteral("%1/postura-%2").arg(QDir::tempPath()).arg(currentUid());
        }
        // Listening would fail there whatever the folder: no use making it.
        const QString path = socketIn(folder, serverName ? *serverName : QString());
        if (socketPathBytes(path) > kMaxSocketPathBytes) {
            refuse(QStringLiteral("%1: a socket there would take %2 bytes, more than the %3 of a socket address")
                       .arg(folder)
                       .arg(socketPathBytes(path))
                       .arg(kMaxSocketPathBytes));
            continue;
        }
        const QString problem = place == 0 || !make ? platform::privateFolderProblem(folder)
                                                    : platform::makePrivateFolder(folder, place == 1);
        if (!problem.isEmpty()) {
            refuse(QStringLiteral("%1: %2").arg(folder, problem));
            continue;
        }
        if (!serverName)
            return folder;
        const QString taken = platform::nonSocketAt(path);
        if (taken.isEmpty())
            return path;
        refuse(QStringLiteral("%1 is taken by %2").arg(path, taken));
    }
    return QString();
}

bool LocalServer::isStale(const QString& path)
{
    QLocalSocket probe;
    probe.connectToServer(path);
    const bool refused =
        !probe.waitForConnected(kProbeTimeoutMs) && probe.error() == QLocalSocket::ConnectionRefusedError;
    probe.abort();
    return refused;
}

bool LocalServer::isListening() const
{
    return m_server->isListening();
}

void LocalServer::start()
{
    log.trace("Entering start.");
    if (m_server->isListening()) {
        log.debug("Local server was already listening so closing connection.");
        m_server->close();
    }
    log.debug("Starting up local server.");
    // Another user who can reach the folder could replace the socket or listen in its place.
    m_failure.clear();
    const QString folder = QFileInfo(m_path).path();
    const QString problem = platform::privateFolderProblem(folder);
    if (!problem.isEmpty()) {
        log.error("Not listening in %1: the folder is not this user's alone (%2).", folder, problem);
        fail(QStringLiteral("%1: %2").arg(folder, problem));
        return;
    }
    QString reason;
    for (int attempt = 1; attempt <= kListenAttempts; ++attempt) {
        // No retry frees a name that a folder or a file holds, and none of them is ours to remove.
        const QString taken = platform::nonSocketAt(m_path);
        if (!taken.isEmpty()) {
            log.error("Not listening on %1: it is taken by %2.", m_path, taken);
            fail(QStringLiteral("%1 is taken by %2").arg(m_path, taken));
            return;
        }
        if (m_server->listen(m_path)) {
            log.debug("Local server is now listening.");
            log.trace("Leaving start.");
            return;
        }
        reason = m_server->errorString();
        log.debug("Listening failed (attempt %1): %2", attempt, reason);
        if (isStale(m_path)) {
            log.debug("Removing the socket a previous instance left behind.");
            QLocalServer::removeServer(m_path);
        }
        if (attempt < kListenAttempts)
            QThread::msleep(kListenRetryMs);
    }
    fail(QStringLiteral("%1 cannot be listened on: %2").arg(m_path, reason));
}

void LocalServer::fail(const QString& reason)
{
    m_failure = reason;
    log.error("LocalServer failed to start.");
    log.trace("Leaving start.");
}

void LocalServer::stop()
{
    log.trace("Entering stop.");
    if (m_server->isListening()) {
        log.debug("Closing local server connection.");
        m_server->close();
    }
    log.trace("Leaving stop.");
}

void LocalServer::onNewConnection()
{
    log.trace("Entering onNewConnection.");
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        log.debug("Opening local socket.");
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);

        // -1 when the peer's user is unknown.
        const long long uid = platform::localPeerUserId(socket->socketDescriptor());
        if (uid != static_cast<long long>(m_allowedUid)) {
            log.error("Refused an application message from user id %1.", uid);
            socket->abort();
            socket->deleteLater();
            continue;
        }

        // Read as the bytes arrive; the message ends when the sender disconnects or the time is up.
        log.debug("Reading data from local socket.");
        socket->setReadBufferSize(kMaxMessageBytes + 1);
        auto data = std::make_shared<QByteArray>();
        auto done = std::make_shared<bool>(false);
        auto readSome = [socket, data]() { *data += socket->read(kMaxMessageBytes + 1 - data->size()); };
        auto finish = [this, socket, data, done, readSome]() {
            if (*done)
                return;
            *done = true;
            readSome();
            if (data->size() > kMaxMessageBytes) {
                log.error("Refused an application message longer than %1 bytes.", kMaxMessageBytes);
            } else if (!data->isEmpty()) {
                log.debug("Emitting data received signal.");
                // All the bytes: the QByteArray overload would end the text at a NUL byte.
                emit dataReceived(QString::fromUtf8(data->constData(), data->size()));
            }
            socket->abort();
            socket->deleteLater();
        };
        auto onReadyRead = [data, readSome, finish]() {
            readSome();
            if (data->size() > kMaxMessageBytes)
                finish();
        };
        connect(socket, &QLocalSocket::readyRead, socket, onReadyRead);
        connect(socket, &QLocalSocket::disconnected, socket, finish);
        QTimer::singleShot(kReadTimeoutMs, socket, finish);
        onReadyRead();
    }
    log.trace("Leaving onNewConnection.");
}

} // namespace gui::detail
