#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

class QTcpServer;
class QTcpSocket;

namespace support::sync {

// One request as the server received it.
struct RecordedRequest
{
    QString method;
    QString path;
    // The last part of the path: the request name.
    QString name;
    QString contentType;
    QByteArray rawBody;
    QJsonObject body;
};

// What the server sends back for one request.
struct Reply
{
    int status = 200;
    QByteArray body;
    // Extra header lines, each ending in "\r\n".
    QByteArray headers;
    // No answer at all: the connection stays open until the client gives up.
    bool silent = false;
    // After the body, this many more bytes of blanks, written as the client takes them (never
    // held whole); with their length in the header or, when not declared, until the connection closes.
    qint64 padding = 0;
    bool declaresLength = true;
    // When set, the padding comes one byte at a time with this many milliseconds between: a slow
    // server that never falls silent.
    int trickleMs = 0;
    // The answer comes this many milliseconds after the request: a server that takes its time.
    int delayMs = 0;

    static Reply json(int severity, const QJsonObject& data);
    static Reply text(int status, const QByteArray& body);
};

// An HTTP/1.1 server on 127.0.0.1 that answers the four requests of the reporting server's web
// interface as the real one does, records every request, and lets a test script the answers.
// Without a script: "authenticateClient" hands out a client token that lapses in ten minutes,
// "authenticationCheck" reports activation from the activateAfterChecks-th check on, "Hello"
// hands out the sync token and accepts, "dataSend" accepts.
class FakeReportingServer : public QObject
{
    Q_OBJECT

public:
    static constexpr const char* kClientToken = "client-token-4f2a";
    static constexpr const char* kSyncToken = "sync-token-9c1e";

    FakeReportingServer();
    ~FakeReportingServer() override;

    quint16 port() const;
    // "http://127.0.0.1:<port>/api/".
    QString baseUrl() const;

    // The next answers for a request name, in order; later requests get the default again.
    void script(const QString& name, const Reply& reply) { m_scripts[name] << reply; }
    int activateAfterChecks = 1;
    QString lastSyncDate;

    const QList<RecordedRequest>& requests() const { return m_requests; }
    QStringList names() const;
    QList<RecordedRequest> requests(const QString& name) const;
    void clear();

private slots:
    void onNewConnection();

private:
    void onReadyRead(QTcpSocket* socket);
    void respond(QTcpSocket* socket, const Reply& reply);
    void writePadding(QTcpSocket* socket, qint64 left);
    void tricklePadding(QTcpSocket* socket, qint64 left, int intervalMs);
    Reply answer(const RecordedRequest& request);

    QTcpServer* m_server;
    QMap<QTcpSocket*, QByteArray> m_buffers;
    QMap<QString, QList<Reply>> m_scripts;
    QList<RecordedRequest> m_requests;
    int m_checks = 0;
};

} // namespace support::sync
