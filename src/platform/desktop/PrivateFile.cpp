#include "platform/desktop/PrivateFile.h"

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
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return false;
    qint64 written = 0;
    while (written < content.size()) {
        const ssize_t n = ::write(fd, content.constData() + written, size_t(content.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += n;
    }
    const bool closed = ::close(fd) == 0;
    if (written != content.size() || !closed) {
        ::unlink(native.constData());
        return false;
    }
    return true;
}

} // namespace platform
