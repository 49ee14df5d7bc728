#pragma once

#include <QString>

namespace support {

// A folder that cannot be written as asked for the life of the object, root included. Mode bits
// do not hold root back, so as root a mount or the immutable flag does it; an ordinary user gets
// the folder's mode 0555 (and 0444 on its files where they are kept unwritable).
class ReadOnlyFolder
{
public:
    enum class Contents
    {
        Hidden,         // an empty read-only file system is laid over it; whatever was in it is hidden
        KeptUnwritable, // its files as they are, none of them writable; nothing new can be made
        KeptWritable,   // its files stay writable; only no new entry can be made in it
    };

    explicit ReadOnlyFolder(const QString& path, Contents contents = Contents::Hidden);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // Empty when the folder is read-only now; else why it could not be made so (for QSKIP).
    const QString& failure() const { return m_failure; }

private:
    bool setImmutable(bool on);

    QString m_path;
    QString m_failure;
    bool m_mounted = false;
    bool m_immutable = false;
    bool m_chmodded = false;
};

} // namespace support
