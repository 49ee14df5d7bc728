#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

namespace support {

// A D-Bus session bus of the test's own; the daemon ends with this object.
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
    QProcess m_daemon;
    QString m_address;
};

} // namespace support
