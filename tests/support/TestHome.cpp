#include "support/TestHome.h"

#include "core/Version.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdlib>

namespace support {

TestHome::TestHome()
    : m_dir(QDir::tempPath() + QStringLiteral("/postura-test-XXXXXX"))
{
    const QString home = m_dir.path();
    const auto set = [&home](const char* name, const char* sub) {
        const QString folder = home + QLatin1Char('/') + QString::fromLatin1(sub);
        QDir().mkpath(folder);
        qputenv(name, QFile::encodeName(folder));
        return folder;
    };
    qputenv("HOME", QFile::encodeName(home));
    set("XDG_DATA_HOME", ".local/share");
    set("XDG_CONFIG_HOME", ".config");
    set("XDG_CACHE_HOME", ".cache");
    const QString runtime = set("XDG_RUNTIME_DIR", "runtime");
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Tests never see the desktop's session or another user's variables.
    qunsetenv("SSH_CONNECTION");
    qunsetenv("SSH_CLIENT");
    qunsetenv("USERNAME");
    qunsetenv("USERDOMAIN");
    if (!qEnvironmentVariableIsSet("POSTURA_TEST_NEEDS_X11"))
        qunsetenv("DISPLAY");
    // No session bus unless a test starts one of its own: with the address unset, libdbus would
    // start one for the display and leave its files in the home of the program it serves.
    qputenv("DBUS_SESSION_BUS_ADDRESS", kNoSessionBus);
}

void setApplicationIdentity()
{
    QCoreApplication::setOrganizationName(QString::fromLatin1(core::kOrganizationName));
    QCoreApplication::setOrganizationDomain(QString::fromLatin1(core::kOrganizationDomain));
    QCoreApplication::setApplicationName(QString::fromLatin1(core::kApplicationName));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(core::kVersion));
}

} // namespace support
