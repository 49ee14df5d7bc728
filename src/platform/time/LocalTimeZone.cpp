#include "platform/time/LocalTimeZone.h"

#include <QFileInfo>

#include <ctime>

namespace platform {

void settleLocalTimeZone(const QString& zoneFile)
{
    // An empty TZ means UTC, and a set one is the user's choice: both stay.
    if (qEnvironmentVariableIsSet("TZ") || !QFileInfo(zoneFile).isFile())
        return;
    qputenv("TZ", QByteArray(":") + zoneFile.toLocal8Bit());
    tzset();
}

} // namespace platform
