#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;

namespace gui::detail {

// The first instance's end of the application messages. It listens on a socket in a folder of
// this user alone (see privateFolder) and takes messages only from processes of the same user, so
// no other account on the machine can make the program quit.
class LocalServer : public QObject
{
    Q_OBJECT

public:
    // No application message is anywhere near this long.
    static constexpr int kMaxMessageBytes = 64;
    static constexpr int kReadTimeoutMs = 1000;
    static constexpr int kListenAttempts = 5;
    static constexpr int kListenRetryMs = 100;

    // path: the socket's full path (see socketPath). Only peers running as allowedUid are heard.
    LocalServer(const QString& path, QObject* parent, uint allowedUid = currentUid());
    ~LocalServer() override;

    static uint currentUid();
    // The first folder of this user alone (a directory of his with mode 0700) of: the private
    // runtime folder ($XDG_RUNTIME_DIR), a folder of our own under the home's .cache, one in the
    // temporary folder; a folder whose sockets' paths would not fit a socket address does not
    // count. Empty when there is none; refusals gets why each place was passed over.
    static QString privateFolder(QStringList* refusals = nullptr);
    // The socket path for a server name in the first such folder where nothing else holds the
    // name; empty when there is none. Without make, no folder is made: for a start that only looks
    // for a running instance, which made its folder itself.
    static QString socketPath(const QString& serverName, QStringList* refusals = nullptr, bool make = true);
    // A socket file that refuses connections: its server has gone without removing it.
    static bool isStale(const QString& path);

    const QString& path() const { return m_path; }
    bool isListening() const;
    // Why the last start did not end in listening; empty when it did.
    const QString& failure() const { return m_failure; }

signals:
    void dataReceived(const QString& data);

public slots:
    void start();
    void stop();
    void onNewConnection();

private:
    static QString findPlace(const QString* serverName, QStringList* refusals, bool make = true);
    void fail(const QString& reason);

    const QString m_path;
    const uint m_allowedUid;
    QLocalServer* m_server;
    QString m_failure;
};

} // namespace gui::detail
