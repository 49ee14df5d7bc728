#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

namespace support {

// A D-Bus session bus of the test's own; the daemon ends with this object. It starts none of the
// machine's services on demand: a notification service installed on the machine (dunst, say)
// would otherwise answer on a bus that a test keeps without one.
class PrivateSessionBus
{
public:
    PrivateSessionBus() = default;
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;
    ~PrivateSessionBus();

    // Starts dbus-daemon in the given environment; false, with the reason, when it gives no
    // address within waitMs.
    bool start(int waitMs, QString* reason = nullptr,
               const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
    QString address() const { return m_address; }

private:
    QTemporaryDir m_folder;
    QProcess m_daemon;
    QString m_address;
};

} // namespace support
