#include "platform/file/DatabaseOpens.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {
// SQLite reads its seed from here; it is the one device it may open.
constexpr const char* kRandomSource = "/dev/urandom";

int guardedOpen(const char* path, int flags, int mode)
{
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
    const bool allowed = S_ISREG(info.st_mode) || S_ISDIR(info.st_mode) ||
                         (S_ISCHR(info.st_mode) && std::strcmp(path, kRandomSource) == 0);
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

void guardDatabaseOpens()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // The unix file systems of SQLite share one table of system calls; the default one is enough.
        sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
        if (vfs && vfs->iVersion >= 3 && vfs->xSetSystemCall)
            vfs->xSetSystemCall(vfs, "open", reinterpret_cast<sqlite3_syscall_ptr>(&guardedOpen));
    });
}

} // namespace platform
