#include "platform/file/SafeFile.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {
OpenStatus statusOfError(int error, Links links)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return OpenStatus::Missing;
    case ELOOP:
        // O_NOFOLLOW on a link; otherwise a loop of links, which leads nowhere either.
        return links == Links::Refuse ? OpenStatus::Link : OpenStatus::Missing;
    case EACCES:
    case EPERM:
        return OpenStatus::Denied;
    case EISDIR:
        return OpenStatus::Folder;
    case ENXIO:
    case ENODEV:
        return OpenStatus::Special; // a socket, or a device without its driver
    default:
        return OpenStatus::Failed;
    }
}

OpenedFile openChecked(const QString& path, int flags, mode_t mode, qint64 sizeLimit, Links links)
{
    OpenedFile result;
    if (path.isEmpty()) {
        result.status = OpenStatus::Missing;
        return result;
    }
    // O_NONBLOCK: the open of a pipe returns at once instead of waiting for its other end.
    flags |= O_NONBLOCK | O_CLOEXEC;
    if (links == Links::Refuse)
        flags |= O_NOFOLLOW;
    int fd;
    do
        fd = ::open(QFile::encodeName(path).constData(), flags, mode);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        result.error = errno;
        result.status = statusOfError(result.error, links);
        return result;
    }
    struct stat info;
    if (::fstat(fd, &info) != 0) {
        result.error = errno;
        ::close(fd);
        return result;
    }
    if (S_ISDIR(info.st_mode))
        result.status = OpenStatus::Folder;
    else if (!S_ISREG(info.st_mode))
        result.status = OpenStatus::Special;
    else if (sizeLimit >= 0 && info.st_size > sizeLimit)
        result.status = OpenStatus::TooLarge;
    else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        result.error = errno;
    else
        result.status = OpenStatus::Opened;
    result.size = info.st_size;
    if (result.status != OpenStatus::Opened)
        ::close(fd);
    else
        result.fd = fd;
    return result;
}
} // namespace

OpenedFile openForReading(const QString& path, qint64 sizeLimit, Links links)
{
    return openChecked(path, O_RDONLY, 0, sizeLimit, links);
}

OpenedFile openForAppending(const QString& path, Links links)
{
    return openChecked(path, O_WRONLY | O_APPEND | O_CREAT, 0666, -1, links);
}

bool readAll(int fd, qint64 limit, QByteArray& content)
{
    content.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        if (content.size() + n > limit)
            return false;
        content.append(buffer, int(n));
    }
}

FileIdentity identityOf(const QString& path)
{
    FileIdentity identity;
    struct stat info;
    if (!path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &info) == 0) {
        identity.valid = true;
        identity.device = quint64(info.st_dev);
        identity.inode = quint64(info.st_ino);
    }
    return identity;
}

namespace {
bool isForbidden(const struct stat& info, const QVector<FileIdentity>& forbidden)
{
    const FileIdentity identity{true, quint64(info.st_dev), quint64(info.st_ino)};
    for (const FileIdentity& other : forbidden) {
        if (identity == other)
            return true;
    }
    return false;
}

// A new file named after base in the folder dir (AT_FDCWD: base is a path), made exclusively and
// never through a link; -1 with errno set when none can be made.
int createTemporary(int dir, const QByteArray& base, mode_t mode, QByteArray& made)
{
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        made = base + "." + QByteArray::number(quint64(::getpid())) + "." +
               QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        fd = ::openat(dir, made.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    return fd;
}
} // namespace

bool writeWhole(int fd, const QByteArray& content)
{
    qint64 written = 0;
    while (written < content.size()) {
        const ssize_t n = ::write(fd, content.constData() + written, size_t(content.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += n;
    }
    return true;
}

bool replaceInFolder(const QString& folder, const QString& name, const QByteArray& content,
                     const QVector<FileIdentity>& forbidden, QString& error)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/'))) {
        error = QStringLiteral("%1 is not a file name.").arg(name);
        return false;
    }
    // Everything below goes through the folder opened once: whatever is renamed or linked in its
    // place meanwhile is not followed.
    const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0) {
        const int failure = errno;
        error = failure == ELOOP || failure == ENOTDIR
                    ? QStringLiteral("The folder %1 is a link or no folder; nothing is written there.").arg(folder)
                    : QStringLiteral("The folder %1 cannot be opened: %2").arg(folder, errorText(failure));
        return false;
    }
    const auto fail = [&](const QString& reason) {
        error = reason;
        ::close(dir);
        return false;
    };
    struct stat info;
    if (::fstat(dir, &info) != 0)
        return fail(QStringLiteral("The folder %1 cannot be looked at: %2").arg(folder, errorText(errno)));
    if (isForbidden(info, forbidden))
        return fail(
            QStringLiteral("The folder %1 leads to this user's own data; nothing is written there.").arg(folder));
    const QByteArray target = QFile::encodeName(name);
    if (::fstatat(dir, target.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(info.st_mode))
            return fail(QStringLiteral("%1 in %2 is a link; it is not replaced.").arg(name, folder));
        if (isForbidden(info, forbidden))
            return fail(QStringLiteral("%1 in %2 is this user's own data; it is not replaced.").arg(name, folder));
    }

    QByteArray temporary;
    const int fd = createTemporary(dir, "." + target, 0600, temporary);
    if (fd < 0)
        return fail(QStringLiteral("No file can be made in %1: %2").arg(folder, errorText(errno)));
    const bool written = writeWhole(fd, content) && ::fsync(fd) == 0;
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        ::unlinkat(dir, temporary.constData(), 0);
        return fail(QStringLiteral("%1 cannot be written in %2: %3").arg(name, folder, errorText(writeError)));
    }
    // rename replaces the name itself, never what a link there would point to.
    if (::renameat(dir, temporary.constData(), dir, target.constData()) != 0) {
        const int renameError = errno;
        ::unlinkat(dir, temporary.constData(), 0);
        return fail(QStringLiteral("%1 cannot be replaced in %2: %3").arg(name, folder, errorText(renameError)));
    }
    ::close(dir);
    return true;
}

bool replaceFile(const QString& path, const QByteArray& content, QString& error)
{
    // The links are the user's own arrangement (a settings file kept elsewhere): the file they
    // lead to is replaced, the links stay.
    QFileInfo target(path);
    for (int depth = 0; target.isSymLink(); ++depth) {
        if (depth == 40) {
            error = QStringLiteral("%1 leads through too many links.").arg(path);
            return false;
        }
        target.setFile(target.symLinkTarget());
    }
    const QByteArray name = QFile::encodeName(target.absoluteFilePath());
    const auto notRegular = [&]() {
        error = QStringLiteral("%1 is not a regular file; it is left as it is.").arg(target.absoluteFilePath());
        return false;
    };
    struct stat info;
    const bool exists = ::lstat(name.constData(), &info) == 0;
    if (exists && !S_ISREG(info.st_mode))
        return notRegular();

    QByteArray temporary;
    // 0666 less the umask, as any new file; an existing file's permissions are taken over.
    const int fd = createTemporary(AT_FDCWD, name, 0666, temporary);
    if (fd < 0) {
        error = QStringLiteral("No file can be made beside %1: %2").arg(target.absoluteFilePath(), errorText(errno));
        return false;
    }
    const bool written =
        (!exists || ::fchmod(fd, info.st_mode & 07777) == 0) && writeWhole(fd, content) && ::fsync(fd) == 0;
    int writeError = errno;
    const bool closed = ::close(fd) == 0;
    if (written && !closed)
        writeError = errno;
    if (!written || !closed) {
        ::unlink(temporary.constData());
        error = QStringLiteral("%1 cannot be written: %2").arg(target.absoluteFilePath(), errorText(writeError));
        return false;
    }
    // A pipe or device put there meanwhile stays where it is.
    if (::lstat(name.constData(), &info) == 0 && !S_ISREG(info.st_mode)) {
        ::unlink(temporary.constData());
        return notRegular();
    }
    if (::rename(temporary.constData(), name.constData()) != 0) {
        const int renameError = errno;
        ::unlink(temporary.constData());
        error = QStringLiteral("%1 cannot be replaced: %2").arg(target.absoluteFilePath(), errorText(renameError));
        return false;
    }
    return true;
}

QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace platform
