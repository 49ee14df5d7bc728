#include "platform/file/SafeFile.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <limits>
#include <signal.h>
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
    return openChecked(path, O_WRONLY | O_APPEND | O_CREAT, 0600, -1, links);
}

bool readAll(int fd, qint64 limit, QByteArray& content)
{
    content.clear();
    // Room for what the file holds now, never for the whole limit: a limit is far above any real
    // file, and reserving it would cost that much address space at every read.
    struct stat info;
    if (::fstat(fd, &info) == 0 && info.st_size > 0)
        content.reserve(int(qMin(qint64(info.st_size), limit) + 1));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        if (content.size() + n > limit) {
            content.clear();
            errno = EFBIG;
            return false;
        }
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

bool isOwnFile(int fd)
{
    struct stat info;
    return ::fstat(fd, &info) == 0 && info.st_uid == ::geteuid();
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

// What every temporary name of a write has after its base: no user names a file so. The
// computer's machine id and the process id after it tell a later start, beyond doubt, a file that
// a write of this computer left when its process ended: another computer's ids mean nothing here.
const QByteArray kTemporaryMark = QByteArrayLiteral(".~postura~");

// This computer's machine id, as systemd and D-Bus keep it: unlike a host name, which many
// computers share (a distribution's default, a cloned image), it tells computers apart. Empty
// when there is no valid one; then no file is ever taken for one of this computer's.
QByteArray computerName()
{
    static const QByteArray id = [] {
        // Opened as any file is, so that a pipe or device there never blocks the write.
        const OpenedFile opened = openForReading(QStringLiteral("/etc/machine-id"), 64);
        QByteArray read;
        if (opened.status == OpenStatus::Opened) {
            if (!readAll(opened.fd, 64, read))
                read.clear();
            ::close(opened.fd);
        }
        read = read.trimmed();
        if (read.size() != 32 || read == QByteArray(32, '0'))
            return QByteArray();
        for (const char c : read) {
            if ((c < '0' || c > '9') && (c < 'a' || c > 'f'))
                return QByteArray();
        }
        return read;
    }();
    return id;
}

// "<base>.~postura~<computer>~<pid>~<random>".
QByteArray temporaryName(const QByteArray& base)
{
    return base + kTemporaryMark + computerName() + "~" + QByteArray::number(quint64(::getpid())) + "~" +
           QByteArray::number(QRandomGenerator::global()->generate64(), 36);
}

// The process id in what follows the computer's name in a temporary name, exactly as
// temporaryName writes it, or with the ending of a journal that SQLite keeps beside a snapshot
// while it writes one; 0 for anything else.
qint64 writerOf(QByteArray rest)
{
    for (const char* journal : {"-journal", "-wal", "-shm"}) {
        if (rest.endsWith(journal)) {
            rest.chop(int(std::strlen(journal)));
            break;
        }
    }
    const QList<QByteArray> parts = rest.split('~');
    if (parts.size() != 2 || parts.first().isEmpty() || parts.first().size() > 10 || parts.first().startsWith('0') ||
        parts.last().isEmpty() || parts.last().size() > 13)
        return 0;
    for (const char c : parts.first()) {
        if (c < '0' || c > '9')
            return 0;
    }
    for (const char c : parts.last()) {
        if ((c < '0' || c > '9') && (c < 'a' || c > 'z'))
            return 0;
    }
    const qint64 pid = parts.first().toLongLong();
    return pid <= std::numeric_limits<pid_t>::max() ? pid : 0;
}

// A new private file of a temporary name for base in the folder dir, made exclusively and never
// through a link; -1 with errno set when none can be made.
int createTemporary(int dir, const QByteArray& base, QByteArray& made)
{
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        made = temporaryName(base);
        fd = ::openat(dir, made.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    return fd;
}

// Gives the whole file without a name a temporary name for base in the folder dir. False where
// it cannot be linked: no /proc, and no privilege to link the descriptor itself.
bool nameUnnamed(int fd, int dir, const QByteArray& base, QByteArray& made)
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        made = temporaryName(base);
        if (::linkat(AT_FDCWD, self.constData(), dir, made.constData(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno != EEXIST && ::linkat(fd, "", dir, made.constData(), AT_EMPTY_PATH) == 0)
            return true;
        if (errno != EEXIST)
            return false;
    }
    return false;
}

// Removes from the folder dir the temporary files for base that a write of this computer left
// when its process ended before the rename: regular files of this user only, never links, and
// none of a process that still runs.
void removeLeftoversIn(int dir, const QByteArray& base)
{
    const QByteArray computer = computerName();
    if (computer.isEmpty())
        return;
    const QByteArray prefix = base + kTemporaryMark + computer + "~";
    // A descriptor of its own for the listing, which closedir takes.
    const int listed = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0)
        return;
    DIR* entries = ::fdopendir(listed);
    if (!entries) {
        ::close(listed);
        return;
    }
    while (const struct dirent* entry = ::readdir(entries)) {
        const QByteArray name(entry->d_name);
        const qint64 pid = name.startsWith(prefix) ? writerOf(name.mid(prefix.size())) : 0;
        if (pid <= 0 || pid == ::getpid() || ::kill(pid_t(pid), 0) == 0 || errno == EPERM)
            continue;
        struct stat info;
        if (::fstatat(dir, name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode) &&
            info.st_uid == ::geteuid())
            ::unlinkat(dir, name.constData(), 0);
    }
    ::closedir(entries);
}

// The file that the links from path lead to (path itself when it is none); false when they lead
// through too many.
bool followLinks(const QString& path, QFileInfo& target)
{
    target.setFile(path);
    for (int depth = 0; target.isSymLink(); ++depth) {
        if (depth == 40)
            return false;
        target.setFile(target.symLinkTarget());
    }
    return true;
}

enum class Step
{
    Made,
    Create,
    Write,
    Refused, // by the check before the rename
    Rename
};

struct Written
{
    Step step = Step::Made;
    int error = 0; // errno of the call that failed
};

struct NewFileOptions
{
    QByteArray temporaryBase; // what the temporary name starts with
    mode_t mode = 0600;
    QDateTime modified;               // the new file's modification time, when valid
    std::function<bool()> mayReplace; // looks at the name once more before the rename
};

// The one way a file is written: its content goes to a new private file in the folder, is synced,
// given a temporary name, closed, and then renamed over the name, so the name holds either the old
// file or the whole new one; the folder is synced after, so the rename outlives a crash. The new
// file has no name until it is whole where the file system can make one so (a kill then leaves
// nothing); elsewhere, or where it cannot be linked, it has its temporary name from the start.
// Each step's failure keeps the errno of the call that failed: a network file system often
// reports a failed write only at the close.
Written writeNewFile(int dir, const QByteArray& name, const std::function<bool(int)>& write,
                     const NewFileOptions& options, bool withoutName = true)
{
    Written result;
    QByteArray temporary;
    int fd = withoutName ? ::openat(dir, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600) : -1;
    const bool unnamed = fd >= 0;
    if (!unnamed)
        fd = createTemporary(dir, options.temporaryBase, temporary);
    if (fd < 0)
        return {Step::Create, errno};
    const auto failed = [&](int error) {
        result = {Step::Write, error};
        return false;
    };
    bool written = write(fd) || failed(errno);
    if (written && options.modified.isValid()) {
        const qint64 ms = options.modified.toMSecsSinceEpoch();
        const struct timespec times[2] = {{0, UTIME_OMIT}, {time_t(ms / 1000), long(ms % 1000) * 1000000}};
        written = ::futimens(fd, times) == 0 || failed(errno);
    }
    // A mode the file system cannot keep (vfat, exFAT, a share of fixed modes) is no reason to
    // lose the content: the file is written all the same.
    if (written && options.mode != 0600)
        ::fchmod(fd, options.mode);
    written = written && (::fsync(fd) == 0 || failed(errno));
    if (written && unnamed && !nameUnnamed(fd, dir, options.temporaryBase, temporary)) {
        ::close(fd);
        return writeNewFile(dir, name, write, options, false);
    }
    if (::close(fd) != 0 && written)
        written = failed(errno);
    if (written && options.mayReplace && !options.mayReplace())
        result = {Step::Refused, 0};
    else if (written && ::renameat(dir, temporary.constData(), dir, name.constData()) != 0)
        result = {Step::Rename, errno};
    if (result.step != Step::Made) {
        // A file without a name is gone with its descriptor.
        if (!temporary.isEmpty())
            ::unlinkat(dir, temporary.constData(), 0);
        return result;
    }
    // Some file systems cannot sync a folder; the file itself is whole either way.
    ::fsync(dir);
    return result;
}

QString folderOf(const QByteArray& path)
{
    const int slash = path.lastIndexOf('/');
    return QFile::decodeName(slash <= 0 ? QByteArray(slash == 0 ? "/" : ".") : path.left(slash));
}
} // namespace

bool writeWhole(int fd, const QByteArray& content)
{
    qint64 written = 0;
    while (written < content.size()) {
        const ssize_t n = ::write(fd, content.constData() + written, size_t(content.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            errno = ENOSPC;
        if (n <= 0)
            return false;
        written += n;
    }
    return true;
}

bool copyWhole(int from, int to)
{
    char buffer[65536];
    for (off_t offset = 0;;) {
        const ssize_t n = ::pread(from, buffer, sizeof buffer, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n == 0;
        if (!writeWhole(to, QByteArray::fromRawData(buffer, int(n))))
            return false;
        offset += n;
    }
}

bool replaceInFolder(const QString& folder, const QString& name, const QByteArray& content,
                     const QVector<FileIdentity>& forbidden, QString& error)
{
    return replaceInFolder(
        folder, name, [&content](int fd) { return writeWhole(fd, content); }, forbidden, error);
}

bool replaceInFolder(const QString& folder, const QString& name, int source, const QVector<FileIdentity>& forbidden,
                     QString& error)
{
    return replaceInFolder(
        folder, name, [source](int fd) { return copyWhole(source, fd); }, forbidden, error);
}

bool replaceInFolder(const QString& folder, const QString& name, const std::function<bool(int)>& write,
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
    // What a push of this computer killed on the way left here: the next one takes it away.
    NewFileOptions options;
    options.temporaryBase = "." + target;
    removeLeftoversIn(dir, options.temporaryBase);
    // rename replaces the name itself, never what a link there would point to.
    const Written written = writeNewFile(dir, target, write, options);
    switch (written.step) {
    case Step::Made:
        ::close(dir);
        return true;
    case Step::Create:
        return fail(QStringLiteral("No file can be made in %1: %2").arg(folder, errorText(written.error)));
    case Step::Rename:
        return fail(QStringLiteral("%1 cannot be replaced in %2: %3").arg(name, folder, errorText(written.error)));
    default:
        return fail(QStringLiteral("%1 cannot be written in %2: %3").arg(name, folder, errorText(written.error)));
    }
}

bool replaceFile(const QString& path, const QByteArray& content, QString& error, const QDateTime& modified)
{
    // The links are the user's own arrangement (a settings file kept elsewhere): the file they
    // lead to is replaced, the links stay.
    QFileInfo target;
    if (!followLinks(path, target)) {
        error = QStringLiteral("%1 leads through too many links.").arg(path);
        return false;
    }
    const QString shown = target.absoluteFilePath();
    const QByteArray full = QFile::encodeName(shown);
    const QByteArray name = full.mid(full.lastIndexOf('/') + 1);
    const int dir = ::open(QFile::encodeName(folderOf(full)).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
        error = QStringLiteral("No file can be made beside %1: %2").arg(shown, errorText(errno));
        return false;
    }
    // Anything there but a regular file (a pipe or device put there, even meanwhile) stays.
    const auto regularOrMissing = [&]() {
        struct stat info;
        return ::fstatat(dir, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0 || S_ISREG(info.st_mode);
    };
    NewFileOptions options;
    options.temporaryBase = name;
    options.modified = modified;
    options.mayReplace = regularOrMissing;
    // An existing file keeps its permissions; a new one is this user's alone.
    struct stat info;
    if (::fstatat(dir, name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0)
        options.mode = info.st_mode & 07777;
    const auto write = [&content](int fd) { return writeWhole(fd, content); };
    Written written = regularOrMissing() ? writeNewFile(dir, name, write, options) : Written{Step::Refused, 0};
    ::close(dir);
    switch (written.step) {
    case Step::Made:
        return true;
    case Step::Create:
        error = QStringLiteral("No file can be made beside %1: %2").arg(shown, errorText(written.error));
        break;
    case Step::Write:
        error = QStringLiteral("%1 cannot be written: %2").arg(shown, errorText(written.error));
        break;
    case Step::Refused:
        error = QStringLiteral("%1 is not a regular file; it is left as it is.").arg(shown);
        break;
    case Step::Rename:
        error = QStringLiteral("%1 cannot be replaced: %2").arg(shown, errorText(written.error));
        break;
    }
    return false;
}

bool createPrivateFile(const QString& folder, const QByteArray& base, QString& path)
{
    QByteArray made;
    const int fd = createTemporary(AT_FDCWD, QFile::encodeName(folder) + "/" + base, made);
    if (fd < 0)
        return false;
    path = QFile::decodeName(made);
    if (::close(fd) == 0)
        return true;
    const int error = errno;
    ::unlink(made.constData());
    errno = error;
    return false;
}

void removeLeftovers(const QString& folder, const QByteArray& base)
{
    const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return;
    removeLeftoversIn(dir, base);
    ::close(dir);
    // A link at the name is written through, so the writes of the file it leads to left theirs
    // beside that file, named after it.
    QFileInfo target;
    const QString path = QDir(folder).filePath(QFile::decodeName(base));
    if (!QFileInfo(path).isSymLink() || !followLinks(path, target))
        return;
    const QByteArray full = QFile::encodeName(target.absoluteFilePath());
    const int linked = ::open(QFile::encodeName(folderOf(full)).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (linked < 0)
        return;
    removeLeftoversIn(linked, full.mid(full.lastIndexOf('/') + 1));
    ::close(linked);
}

bool makePrivateFolders(const QString& path)
{
    // Each folder made on the way is this user's alone, whatever the umask; those that exist are
    // the user's and stay as they are.
    const QByteArray native = QFile::encodeName(QDir::cleanPath(path));
    for (int end = 1; end <= native.size(); ++end) {
        if (end < native.size() && native.at(end) != '/')
            continue;
        const QByteArray part = native.left(end);
        if (::mkdir(part.constData(), 0700) == 0) {
            // The umask may take bits away, never add them; chmod settles the mode.
            ::chmod(part.constData(), 0700);
        } else if (errno != EEXIST) {
            return false;
        }
    }
    struct stat info;
    return ::stat(native.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace platform
