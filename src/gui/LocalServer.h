#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace gui::detail {

// The first instance's end of the application messages. It listens on a socket in the user's
// private runtime folder and takes messages only from processes of the same user, so no other
// account on the machine can make the program quit.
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
    // The user's private runtime folder ($XDG_RUNTIME_DIR, else a folder of our own under the
    // home's .cache), only when it is a directory of this user with mode 0700; empty otherwise.
    static QString privateFolder();
    // The socket path for a server name; empty when there is no private folder.
    static QString socketPath(const QString& serverName);
    // A socket file that refuses connections: its server has gone without removing it.
    static bool isStale(const QString& path);

    const QString& path() const { return m_path; }
    bool isListening() const;

signals:
    void dataReceived(const QString& data);

public slots:
    void start();
    void stop();
    void onNewConnection();

private:
    const QString m_path;
    const uint m_allowedUid;
    QLocalServer* m_server;
};

} // namespace gui::detail
