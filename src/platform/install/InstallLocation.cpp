#include "platform/install/InstallLocation.h"

#include <climits>
#include <unistd.h>

namespace platform {

QString installedLocation()
{
    return QString();
}

QByteArray executablePathBytes()
{
    QByteArray path(PATH_MAX, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), static_cast<size_t>(path.size()));
    if (length <= 0 || length >= path.size())
        return QByteArray();
    path.truncate(static_cast<int>(length));
    return path;
}

} // namespace platform
