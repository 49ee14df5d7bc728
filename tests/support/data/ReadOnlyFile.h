#pragma once

#include <QFileDevice>
#include <QString>

namespace support::data {

// Makes a file read-only for this process until the object ends. Mode bits do not hold root back,
// so as root the file is mounted read-only onto itself; other users get mode 0444.
class ReadOnlyFile
{
public:
    explicit ReadOnlyFile(const QString& path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // Empty once the file is read-only; otherwise why it could not be made so.
    const QString& failure() const { return m_failure; }

private:
    QString m_path;
    QString m_failure;
    QFileDevice::Permissions m_permissions;
    bool m_mounted = false;
};

} // namespace support::data
