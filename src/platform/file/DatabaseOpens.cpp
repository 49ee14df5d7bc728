#include "platform/file/DatabaseOpens.h"

#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {
// The devices SQLite opens for itself: its seed, and what holds a free descriptor 0, 1 or 2 so
// that a database never gets one (a stray write to standard error would land in it).
bool isOwnDevice(const char* path)
{
    return std::strcmp(path, "/dev/urandom") == 0 || std::strcmp(path, "/dev/null") == 0;
}

std::atomic<bool> guarded{false};

int guardedOpen(const char* path, int flags, int mode)
{
    guarded = true;
    int fd = ::open(path, flags | O_NONBLOCK, mode);
    if (fd < 0)
        return fd;
    struct stat info;
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    const bool allowed = S_ISREG(info.st_mode) || S_ISDIR(info.st_mode) || (S_ISCHR(info.st_mode) && isOwnDevice(path));
    if (!allowed) {
        ::close(fd);
        errno = ENXIO;
        return -1;
    }
    if (!(flags & O_NONBLOCK))
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}
} // namespace

bool guardDatabaseOpens()
{
    static std::once_flag once;
    static bool installed = false;
    std::call_once(once, [] {
        // The unix file systems of SQLite share one table of system calls; the default one is enough.
        sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
        installed = vfs && vfs->iVersion >= 3 && vfs->xSetSystemCall &&
                    vfs->xSetSystemCall(vfs, "open", reinterpret_cast<sqlite3_syscall_ptr>(&guardedOpen)) == SQLITE_OK;
    });
    return installed;
}

bool databaseOpenGuarded()
{
    return guarded;
}

int databaseSystemError(const QVariant& handle)
{
    // Only an SQLite whose opens went through the guard is the one linked here.
    if (!guarded || !handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return 0;
    sqlite3* connection = *static_cast<sqlite3* const*>(handle.constData());
    return connection ? sqlite3_system_errno(connection) : 0;
}

} // namespace platform
