#pragma once

#include <QString>

namespace support {

// A folder nobody may write in for the life of the object, root included: as root an empty
// read-only file system is laid over it, otherwise its mode becomes 0555 (which holds an
// ordinary user back, not root). Whatever was in the folder is hidden or kept as it was.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const QString& path);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // Empty when the folder is read-only now; else why it could not be made so (for QSKIP).
    const QString& failure() const { return m_failure; }

private:
    QString m_path;
    QString m_failure;
    bool m_mounted = false;
    bool m_chmodded = false;
};

// Shared by the folder doubles. The folder's mode becomes 0555, which holds back an ordinary
// user only; false with the reason in failure when it cannot.
bool makeUnwritableForUser(const QString& path, QString& failure);
// Sets failure when a new entry can be made in the folder even so.
void proveNothingCanBeMade(const QString& path, QString& failure);

} // namespace support
