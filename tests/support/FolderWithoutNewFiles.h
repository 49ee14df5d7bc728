#pragma once

#include <QString>

namespace support {

// A folder in which no new file can be made for the life of the object, while the files already
// in it stay writable, root included: as root the folder is made immutable, otherwise its mode
// becomes 0555 (which holds an ordinary user back, not root).
class FolderWithoutNewFiles
{
public:
    explicit FolderWithoutNewFiles(const QString& path);
    ~FolderWithoutNewFiles();
    FolderWithoutNewFiles(const FolderWithoutNewFiles&) = delete;
    FolderWithoutNewFiles& operator=(const FolderWithoutNewFiles&) = delete;

    // Empty when it holds now; else why it could not be made so (for QSKIP).
    const QString& failure() const { return m_failure; }

private:
    bool setImmutable(bool on);

    QString m_path;
    QString m_failure;
    bool m_immutable = false;
    bool m_chmodded = false;
};

} // namespace support
