/*
 * Whole-file writes and reads through QFile, for test fixtures.
 */
#include "support/data/FileFixtures.h"

#include <QFile>

namespace support::data {

bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    // A short write counts as a failure, as does a failed open.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace support::data
