#include "support/PrivateSessionBus.h"

#include <QStandardPaths>
#include <QStringList>

namespace support {

PrivateSessionBus::~PrivateSessionBus()
{
    if (m_daemon.state() == QProcess::NotRunning)
        return;
    m_daemon.terminate();
    if (!m_daemon.waitForFinished(5000)) {
        m_daemon.kill();
        m_daemon.waitForFinished(2000);
    }
}

bool PrivateSessionBus::start(int waitMs, QString* reason, const QProcessEnvironment& environment)
{
    const auto fail = [reason](const QString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        return fail(QStringLiteral("dbus-daemon is needed (scripts/deps.sh installs it)."));
    m_daemon.setProcessEnvironment(environment);
    m_daemon.start(daemon,
                   {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    QByteArray address;
    while (!address.contains('\n')) {
        if (!m_daemon.waitForReadyRead(waitMs))
            return fail(QStringLiteral("The session bus did not start: %1")
                            .arg(QString::fromLocal8Bit(m_daemon.readAllStandardError())));
        address += m_daemon.readAllStandardOutput();
    }
    m_address = QString::fromUtf8(address.trimmed());
    return true;
}

} // namespace support
