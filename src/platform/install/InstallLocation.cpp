#include "platform/install/InstallLocation.h"

namespace platform {

QString installedLocation()
{
    return QString();
}

} // namespace platform
