#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QUrl>

class QNetworkReply;

namespace core {
class DebounceTimer;
}

namespace sync {

enum Severity
{
    SEVERITY_OK = 0,
    SEVERITY_REAUTHENTICATE = 1
};

// One blocking JSON request to the server: POST a JSON object, wait in a nested event loop
// for at most the time-out, and hand back the answer object. Anything but a 2xx answer holding
// a JSON object is a failure (a proxy's or captive portal's page must not read as success).
// Redirects are not followed: the body carries the account token. Never logs.
class WebApi : public QObject
{
    Q_OBJECT

public:
    static constexpr int kTimeoutMs = 10000;
    // The framework's time-out code, which a stopped request reports.
    static constexpr int kStatusTimeout = 4;
    // Far above any real answer; past it the request is stopped, so a runaway body costs no memory.
    // The headers have a limit of the same size of their own.
    static constexpr qint64 kMaxAnswerBytes = 1 << 20;

    explicit WebApi(int timeoutMs = kTimeoutMs, QObject* parent = nullptr);
    ~WebApi() override;

    // The answer object, empty when the request failed; status() and message() tell how it went.
    QJsonObject post(const QString& url, const QJsonObject& body);
    int status() const { return m_status; }
    const QString& message() const { return m_message; }

private slots:
    void onTimeout();
    void onDownloadProgress(qint64 received, qint64 total);
    void onMetaDataChanged();

private:
    void fail(int status, const QString& message);

    QNetworkReply* m_reply = nullptr;
    core::DebounceTimer* m_timeoutTimer;
    int m_timeout;
    int m_status = 0;
    QString m_message;
    bool m_timedOut = false;
    bool m_tooLarge = false;
};

// The address without user name and password, for log lines, the synchronisation log and texts.
QString withoutUserInfo(const QUrl& url);
// The text with every spelling of the address replaced by its form without user info.
QString withoutUserInfo(QString text, const QUrl& url);

} // namespace sync
