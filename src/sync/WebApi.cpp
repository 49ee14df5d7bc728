/*
 * Sends one JSON POST and blocks the caller in a nested QEventLoop until the reply finishes, the
 * DebounceTimer makes onTimeout abort it, or the loop is ended from outside. While post waits,
 * onDownloadProgress and onMetaDataChanged abort the reply once its body or its headers pass
 * kMaxAnswerBytes. These slots reach post only through m_reply and the flags m_tooLarge and
 * m_timedOut. post clears the flags on entry and reads them afterwards to choose a status and a
 * message through fail(). withoutUserInfo keeps the address's user name and password out of the
 * error texts that are handed back.
 */
#include "sync/WebApi.h"

#include "core/DebounceTimer.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace sync {

namespace {
// As they came on the wire: name, colon and blank, value, line end.
qint64 headerBytes(const QNetworkReply& reply)
{
    // Each header counts as name plus value plus four bytes for ": " and the line end. For
    // example, "Content-Type: application/json" counts 12 + 16 + 4 = 32.
    qint64 bytes = 0;
    for (const QNetworkReply::RawHeaderPair& header : reply.rawHeaderPairs())
        bytes += header.first.size() + header.second.size() + 4;
    return bytes;
}
} // namespace

WebApi::WebApi(int timeoutMs, QObject* parent)
    : QObject(parent)
    , m_timeoutTimer(new core::DebounceTimer(this))
    , m_timeout(timeoutMs)
{
    m_timeoutTimer->connect(this, SLOT(onTimeout()));
}

WebApi::~WebApi()
{
    // A reply still pending when the object is destroyed is aborted before it is freed.
    if (m_reply) {
        m_reply->abort();
        delete m_reply;
    }
}

QJsonObject WebApi::post(const QString& url, const QJsonObject& body)
{
    // Each call starts from a clean state, because the slots and the result branches below read
    // these members.
    m_timedOut = false;
    m_tooLarge = false;
    m_status = 0;
    m_message.clear();
    QJsonObject result;

    QNetworkAccessManager manager;
    QEventLoop loop;
    const QUrl address(url, QUrl::TolerantMode);
    QNetworkRequest request(address);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    m_reply = manager.post(request, QJsonDocument(body).toJson(QJsonDocument::Indented));
    connect(m_reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &WebApi::onDownloadProgress);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &WebApi::onMetaDataChanged);

    m_timeoutTimer->setInterval(m_timeout);
    m_timeoutTimer->start();
    // A reply that has already finished emitted finished before the connect, so entering the loop
    // then would only end at the time-out.
    if (!m_reply->isFinished())
        loop.exec();
    m_timeoutTimer->stop();

    // The last piece may have come with the end, before a progress report could stop it.
    if (m_reply->isFinished() &&
        (m_reply->bytesAvailable() > kMaxAnswerBytes || headerBytes(*m_reply) > kMaxAnswerBytes))
        m_tooLarge = true;

    // Size is tested first: an abort for size also leaves an error on the reply, and that must not
    // read as a plain network error.
    if (m_tooLarge) {
        fail(QNetworkReply::ProtocolFailure, tr("The server's answer is larger than 1 MiB."));
    } else if (!m_reply->isFinished()) {
        // The loop was told to end from outside (the application quits): the answer is not awaited.
        disconnect(m_reply, nullptr, &loop, nullptr);
        m_reply->abort();
        fail(QNetworkReply::OperationCanceledError, tr("Operation canceled"));
    } else if (m_reply->error() != QNetworkReply::NoError) {
        // onTimeout also aborts the reply, so only this flag tells a time-out apart from any other
        // cancellation.
        if (m_timedOut)
            fail(kStatusTimeout, tr("Operation timeout"));
        else
            fail(m_reply->error(), withoutUserInfo(m_reply->errorString(), address));
    } else {
        const int httpStatus = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QJsonDocument answer = QJsonDocument::fromJson(m_reply->readAll());
        // Redirects are not followed, so a 302 fails here as "HTTP status 302". A missing status
        // reads as 0 and fails too.
        if (httpStatus < 200 || httpStatus > 299)
            fail(QNetworkReply::ProtocolFailure,
                 tr("Unexpected answer from the server (HTTP status %1).").arg(httpStatus));
        else if (!answer.isObject())
            fail(QNetworkReply::ProtocolFailure, tr("The server's answer is not a JSON object."));
        else
            result = answer.object();
    }

    // Set to null so that the slots and the destructor, which test m_reply, leave a finished
    // request alone.
    delete m_reply;
    m_reply = nullptr;
    return result;
}

void WebApi::fail(int status, const QString& message)
{
    m_status = status;
    m_message = message;
}

void WebApi::onDownloadProgress(qint64 received, qint64 total)
{
    // A declared length past the limit stops the request before its body comes.
    if (m_tooLarge || !m_reply || (received <= kMaxAnswerBytes && total <= kMaxAnswerBytes))
        return;
    m_tooLarge = true;
    m_reply->abort();
}

void WebApi::onMetaDataChanged()
{
    if (m_tooLarge || !m_reply || headerBytes(*m_reply) <= kMaxAnswerBytes)
        return;
    m_tooLarge = true;
    m_reply->abort();
}

void WebApi::onTimeout()
{
    m_timedOut = true;
    if (m_reply)
        m_reply->abort();
}

QString withoutUserInfo(const QUrl& url)
{
    return url.adjusted(QUrl::RemoveUserInfo).toString();
}

QString withoutUserInfo(QString text, const QUrl& url)
{
    // With no user info in the address there is nothing to hide, so the text comes back unchanged.
    if (url.userInfo().isEmpty())
        return text;
    const QString clean = withoutUserInfo(url);
    for (const QString& spelling : {url.toString(), url.toString(QUrl::FullyEncoded), url.toDisplayString()})
        text.replace(spelling, clean);
    // Whatever spelling is left, the secret itself goes.
    if (!url.password().isEmpty())
        text.replace(url.password(), QStringLiteral("***"));
    return text;
}

} // namespace sync
