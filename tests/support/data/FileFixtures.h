#pragma once

#include <QByteArray>
#include <QString>

namespace support::data {

// Replaces the file's content; false when it cannot be written.
bool writeFile(const QString& path, const QByteArray& content);
// The file's content, empty when it cannot be read.
QByteArray readFile(const QString& path);

} // namespace support::data
