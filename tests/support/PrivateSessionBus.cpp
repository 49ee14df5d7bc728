/*
 * Runs dbus-daemon as a child with a session configuration written into a temporary folder. It
 * reads the bus address that the daemon prints on standard output and keeps it for the test.
 * address() stays empty until start() succeeds. The destructor ends the daemon with SIGTERM, then
 * with SIGKILL if five seconds pass.
 */
#include "support/PrivateSessionBus.h"

#include <QFile>
#include <QStandardPaths>
#include <QStringList>

namespace support {

PrivateSessionBus::~PrivateSessionBus()
{
    if (m_daemon.state() == QProcess::NotRunning)
        return;
    m_daemon.terminate();
    // The daemon is sent SIGTERM and given 5 s, then killed and given 2 s more.
    if (!m_daemon.waitForFinished(5000)) {
        m_daemon.kill();
        m_daemon.waitForFinished(2000);
    }
}

bool PrivateSessionBus::start(int waitMs, QString* reason, const QProcessEnvironment& environment)
{
    // Fills in the reason when a pointer was given and returns false, so each failure path is one
    // return.
    const auto fail = [reason](const QString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        return fail(QStringLiteral("dbus-daemon is needed (scripts/deps.sh installs it)."));
    // The session bus's own settings, without its folders of services to start.
    const QString configuration = m_folder.filePath(QStringLiteral("session.conf"));
    QFile file(configuration);
    // The folder is checked first, because an invalid temporary folder has no path to write into.
    // The settings have the daemon pick its own socket under /tmp. They let any peer own any name,
    // send to any destination and eavesdrop, and they list no service folders to start services
    // from.
    if (!m_folder.isValid() || !file.open(QIODevice::WriteOnly) ||
        file.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                   " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                   "<busconfig>\n"
                   "  <type>session</type>\n"
                   "  <keep_umask/>\n"
                   "  <listen>unix:tmpdir=/tmp</listen>\n"
                   "  <auth>EXTERNAL</auth>\n"
                   "  <policy context=\"default\">\n"
                   "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                   "    <allow eavesdrop=\"true\"/>\n"
                   "    <allow own=\"*\"/>\n"
                   "  </policy>\n"
                   "</busconfig>\n") < 0)
        return fail(QStringLiteral("The session bus's settings cannot be written in %1.").arg(m_folder.path()));
    file.close();
    m_daemon.setProcessEnvironment(environment);
    // --nofork keeps the daemon as this QProcess's own child, so terminate() and kill() reach it.
    // --print-address=1 writes the address to standard output.
    m_daemon.start(daemon, {QStringLiteral("--config-file=") + configuration, QStringLiteral("--nofork"),
                            QStringLiteral("--print-address=1")});
    QByteArray address;
    // Output can arrive in pieces, so reading goes on until a newline ends the address line.
    // waitMs applies to each read in turn.
    while (!address.contains('\n')) {
        if (!m_daemon.waitForReadyRead(waitMs))
            return fail(QStringLiteral("The session bus did not start: %1")
                            .arg(QString::fromLocal8Bit(m_daemon.readAllStandardError())));
        address += m_daemon.readAllStandardOutput();
    }
    // trimmed() drops the newline that ends the printed address.
    m_address = QString::fromUtf8(address.trimmed());
    return true;
}

} // namespace support
