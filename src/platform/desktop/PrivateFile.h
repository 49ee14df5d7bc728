#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Writes a file only this user may read (0600) as a new file: whatever was at the path is
// removed first, and a link put there in between is not followed. False when it cannot be written.
bool writePrivateFile(const QString& path, const QByteArray& content);

} // namespace platform
