/*
 * Runs a loopback HTTP server on a port the system picks. It parses each request out of a
 * per-socket buffer, records it, and answers with the next scripted Reply for that request name or
 * with a built-in default. A reply can be delayed, left unanswered, or followed by blank padding.
 * The padding is either written as the socket drains or trickled one byte per interval, and the
 * socket is disconnected after the last byte. m_buffers holds partial input until its socket
 * disconnects, and clear drops the recorded requests, the scripts and the check count.
 */
#include "support/sync/FakeReportingServer.h"

#include "core/Clock.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

namespace support::sync {

namespace {
QByteArray reason(int status)
{
    // Reason phrases for the statuses the tests use; any other status gets a generic word.
    switch (status) {
    case 200:
        return "OK";
    case 302:
        return "Found";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}
} // namespace

Reply Reply::json(int severity, const QJsonObject& data)
{
    Reply reply;
    // Only the body is set: a JSON envelope with severity and data, while the status keeps its
    // default of 200.
    reply.body = QJsonDocument(QJsonObject{{QStringLiteral("severity"), severity}, {QStringLiteral("data"), data}})
                     .toJson(QJsonDocument::Compact);
    return reply;
}

Reply Reply::text(int status, const QByteArray& body)
{
    Reply reply;
    reply.status = status;
    reply.body = body;
    return reply;
}

FakeReportingServer::FakeReportingServer()
    : m_server(new QTcpServer(this))
{
    // Port 0 lets the system choose a free port, which port() reads back.
    m_server->listen(QHostAddress::LocalHost, 0);
    connect(m_server, &QTcpServer::newConnection, this, &FakeReportingServer::onNewConnection);
}

FakeReportingServer::~FakeReportingServer() = default;

quint16 FakeReportingServer::port() const
{
    return m_server->serverPort();
}

QString FakeReportingServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/api/").arg(port());
}

QStringList FakeReportingServer::names() const
{
    QStringList names;
    for (const RecordedRequest& request : m_requests)
        names << request.name;
    return names;
}

QList<RecordedRequest> FakeReportingServer::requests(const QString& name) const
{
    QList<RecordedRequest> found;
    for (const RecordedRequest& request : m_requests) {
        if (request.name == name)
            found << request;
    }
    return found;
}

void FakeReportingServer::clear()
{
    m_requests.clear();
    m_scripts.clear();
    m_checks = 0;
}

void FakeReportingServer::onNewConnection()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        // Each socket gets its own reader. On disconnect its partial buffer is dropped and
        // deleteLater defers deletion until control returns to the event loop.
        connect(socket, &QTcpSocket::readyRead, this, [this, socket]() { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket]() {
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

void FakeReportingServer::onReadyRead(QTcpSocket* socket)
{
    // operator[] creates an empty buffer on a socket's first read.
    QByteArray& buffer = m_buffers[socket];
    buffer += socket->readAll();
    for (;;) {
        // The loop handles several requests arriving in one read. A partial header or body returns
        // and waits for the next readyRead.
        const int headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        RecordedRequest request;
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        request.method = QString::fromLatin1(requestLine.value(0));
        request.path = QString::fromLatin1(requestLine.value(1));
        // Example: the path "/api/Hello" gives the name "Hello".
        request.name = request.path.section(QLatin1Char('/'), -1);
        int length = 0;
        for (int i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const int colon = line.indexOf(':');
            // A line without a colon gives colon -1, so the header is the whole line and never
            // matches either of the names looked for.
            const QByteArray header = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (header == "content-length")
                length = value.toInt();
            else if (header == "content-type")
                request.contentType = QString::fromLatin1(value);
        }
        // Example: headerEnd 100 and length 20 need 124 bytes buffered, which is the header, the
        // four bytes of the blank line and the body.
        if (buffer.size() < headerEnd + 4 + length)
            return;
        request.rawBody = buffer.mid(headerEnd + 4, length);
        request.body = QJsonDocument::fromJson(request.rawBody).object();
        buffer.remove(0, headerEnd + 4 + length);
        m_requests << request;

        const Reply reply = answer(request);
        // A silent reply records the request and moves on to any further buffered request, leaving
        // this one unanswered.
        if (reply.silent)
            continue;
        if (reply.delayMs > 0)
            QTimer::singleShot(reply.delayMs, socket, [this, socket, reply]() { respond(socket, reply); });
        else
            respond(socket, reply);
        // After one answered request, any further buffered bytes wait for the next readyRead.
        return;
    }
}

void FakeReportingServer::respond(QTcpSocket* socket, const Reply& reply)
{
    // Content-Length counts the body plus the padding, so the client waits for the padding too;
    // without declaresLength only the close marks the end.
    QByteArray response = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reason(reply.status) + "\r\n";
    response += "Content-Type: application/json\r\nConnection: close\r\n";
    response += reply.headers;
    if (reply.declaresLength)
        response += "Content-Length: " + QByteArray::number(reply.body.size() + reply.padding) + "\r\n";
    response += "\r\n" + reply.body;
    socket->write(response);
    if (reply.trickleMs > 0)
        tricklePadding(socket, reply.padding, reply.trickleMs);
    else
        writePadding(socket, reply.padding);
}

void FakeReportingServer::writePadding(QTcpSocket* socket, qint64 left)
{
    // Example: 600 KiB of padding with nothing queued writes four 64 KiB chunks now, then goes on
    // from bytesWritten with 344 KiB left.
    constexpr qint64 kChunk = 64 * 1024;
    constexpr qint64 kQueued = 4 * kChunk;
    // Topped up as the client reads, so neither side holds more than a few chunks.
    while (left > 0 && socket->bytesToWrite() < kQueued) {
        const qint64 size = std::min(left, kChunk);
        socket->write(QByteArray(int(size), ' '));
        left -= size;
    }
    if (left == 0) {
        // Removing the bytesWritten handler before closing keeps a pending continuation from
        // writing after the last byte.
        disconnect(socket, &QTcpSocket::bytesWritten, this, nullptr);
        socket->disconnectFromHost();
    } else if (socket->state() == QAbstractSocket::ConnectedState) {
        // The old handler holds a stale left count, so it is replaced rather than joined by a
        // second one.
        disconnect(socket, &QTcpSocket::bytesWritten, this, nullptr);
        connect(socket, &QTcpSocket::bytesWritten, this, [this, socket, left]() { writePadding(socket, left); });
    }
}

void FakeReportingServer::tricklePadding(QTcpSocket* socket, qint64 left, int intervalMs)
{
    // Each step writes one blank and schedules the next step with one fewer left; at zero the
    // socket is closed.
    if (left == 0) {
        socket->disconnectFromHost();
        return;
    }
    socket->write(" ");
    // The client may close the connection between two bytes.
    const QPointer<QTcpSocket> alive(socket);
    // The timer is parented to the server, not the socket, so only the QPointer check keeps it
    // from using a deleted socket.
    QTimer::singleShot(intervalMs, this, [this, alive, left, intervalMs]() {
        if (alive && alive->state() == QAbstractSocket::ConnectedState)
            tricklePadding(alive, left - 1, intervalMs);
    });
}

Reply FakeReportingServer::answer(const RecordedRequest& request)
{
    // operator[] inserts an empty list for an unscripted name, which then falls through to the
    // defaults.
    QList<Reply>& scripted = m_scripts[request.name];
    if (!scripted.isEmpty())
        return scripted.takeFirst();
    const QJsonObject account{{QStringLiteral("Email"), QStringLiteral("ada@example.org")},
                              {QStringLiteral("FirstName"), QStringLiteral("Ada")},
                              {QStringLiteral("LastName"), QStringLiteral("Lovelace")}};
    if (request.name == QLatin1String("authenticateClient")) {
        // The expiry is read from core::Clock, so it follows whatever time that clock reports.
        const QString expiry = core::Clock::currentDateTime().addSecs(600).toString(Qt::ISODate);
        return Reply::json(
            0, {{QStringLiteral("Token"), QLatin1String(kClientToken)}, {QStringLiteral("Expiry"), expiry}});
    }
    if (request.name == QLatin1String("authenticationCheck")) {
        QJsonObject data = account;
        // Example: with activateAfterChecks 3, checks one and two report 0 without a sync token,
        // while the third and every later check report 1 with it.
        const bool activated = ++m_checks >= activateAfterChecks;
        data.insert(QStringLiteral("Activated"), activated ? 1 : 0);
        if (activated)
            data.insert(QStringLiteral("SyncToken"), QLatin1String(kSyncToken));
        return Reply::json(0, data);
    }
    if (request.name == QLatin1String("Hello")) {
        QJsonObject data = account;
        data.insert(QStringLiteral("SyncToken"), QLatin1String(kSyncToken));
        // An unset lastSyncDate goes out as an empty string.
        data.insert(QStringLiteral("LastSyncDate"), lastSyncDate);
        return Reply::json(0, data);
    }
    if (request.name == QLatin1String("dataSend"))
        return Reply::json(0, {});
    // Any other name gets a 404 whose body is an empty JSON object.
    return Reply::text(404, "{}");
}

} // namespace support::sync
