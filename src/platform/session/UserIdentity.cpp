/*
 * Finds the login name from the given environment's USER or LOGNAME, else from the password
 * database by effective user id.
 */
#include "platform/session/UserIdentity.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace platform {

namespace {
QString environmentValue(const QStringList& environment, const QString& name)
{
    // The first entry starting with "NAME=" wins. An entry with an empty value yields empty, so
    // the caller tries the next name.
    const QString prefix = name + QLatin1Char('=');
    for (const QString& entry : environment) {
        if (entry.startsWith(prefix))
            return entry.mid(prefix.size());
    }
    return QString();
}

QString passwordDatabaseName()
{
    // sysconf may give -1 when no limit is known, and 16384 bytes is used then. An entry too big
    // for the buffer makes getpwuid_r fail and gives empty.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384u);
    passwd entry{};
    passwd* result = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result && result->pw_name)
        return QString::fromLocal8Bit(result->pw_name);
    return QString();
}
} // namespace

QString loginUserName(const QStringList& environment)
{
    for (const char* name : {"USER", "LOGNAME"}) {
        const QString value = environmentValue(environment, QString::fromLatin1(name));
        if (!value.isEmpty())
            return value;
    }
    return passwordDatabaseName();
}

} // namespace platform
