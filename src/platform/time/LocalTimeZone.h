#pragma once

#include <QString>

namespace platform {

// Without TZ the C library checks the system's zone file (stat) at every local-time conversion, a
// few times a second at idle. Naming the same file in TZ, when TZ is unset, makes it read the file
// once: its rules hold every daylight-saving change to come. A change of the system's zone is then
// seen at the next start. Call before any thread starts.
void settleLocalTimeZone(const QString& zoneFile = QStringLiteral("/etc/localtime"));

} // namespace platform
