/*
 * Writes content only into a new 0600 file that this call creates exclusively. A failed write or a
 * failed close removes that file again.
 */
#include "platform/desktop/PrivateFile.h"

#include "platform/file/SafeFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool writePrivateFile(const QString& path, const QByteArray& content)
{
    const QByteArray native = QFile::encodeName(path);
    // unlink removes a link itself, never its target.
    if (::unlink(native.constData()) != 0 && errno != ENOENT)
        return false;
    // O_EXCL with O_NOFOLLOW fails if anything, even a link, reappeared at the path after the
    // unlink.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return false;
    const bool written = writeWhole(fd, content);
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        ::unlink(native.constData());
        return false;
    }
    return true;
}

} // namespace platform
