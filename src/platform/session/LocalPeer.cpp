/*
 * Unix helpers for a per-user local socket folder: finding the user id at the other end of a
 * socket, and making and checking a folder that only this user may enter. privateFolderProblem is
 * the single check, and makePrivateFolder creates what is missing and then runs it, so new and
 * found folders are judged alike. Problems come back as short text, and empty means none.
 */
#include "platform/session/LocalPeer.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

uint currentUserId()
{
    return ::getuid();
}

// SO_PEERCRED reports the credentials the peer had when it connected. A negative descriptor or a
// failing query gives -1, which no uid takes.
long long localPeerUserId(qintptr socketDescriptor)
{
    struct ucred credentials = {};
    socklen_t length = sizeof(credentials);
    const int descriptor = static_cast<int>(socketDescriptor);
    if (descriptor < 0 || ::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return -1;
    return credentials.uid;
}

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISREG(mode))
        return QStringLiteral("a file");
    if (S_ISLNK(mode))
        return QStringLiteral("a link");
    if (S_ISFIFO(mode))
        return QStringLiteral("a named pipe");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    // Character and block devices are the only kinds left by this point.
    return QStringLiteral("a device");
}

// 0, or the errno of the first folder that could not be made.
int makeFolder(const QByteArray& path, bool withParents)
{
    // Example: for "/a/b/c" with only "/" present, mkdir fails with ENOENT and the call recurses
    // to "/a/b" and then to "/a", which is made. Returning up, "/a/b" and then "/a/b/c" are made.
    // Recursion stops at a path whose only slash is its first character, or that has no slash.
    if (::mkdir(path.constData(), S_IRWXU) == 0)
        return 0;
    const int error = errno;
    const int slash = path.lastIndexOf('/');
    if (error != ENOENT || !withParents || slash <= 0)
        return error;
    const int parent = makeFolder(path.left(slash), true);
    // EEXIST from a parent means the parent is already there, whether found or made meanwhile, so
    // the child can still be tried.
    if (parent != 0 && parent != EEXIST)
        return parent;
    return ::mkdir(path.constData(), S_IRWXU) == 0 ? 0 : errno;
}

} // namespace

QString privateFolderProblem(const QString& path)
{
    struct stat info = {};
    // lstat does not follow links, so a link to a good folder is reported as a link.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return errno == ENOENT ? QStringLiteral("it does not exist")
                               : QStringLiteral("it cannot be looked at: %1").arg(systemReason(errno));
    if (!S_ISDIR(info.st_mode))
        return QStringLiteral("it is %1, not a folder").arg(kindOf(info.st_mode));
    if (info.st_uid != ::getuid())
        return QStringLiteral("it belongs to user id %1").arg(info.st_uid);
    // Masking with 07777 keeps the setuid, setgid and sticky bits, so 01700 fails just as 0755
    // does. The mode is shown as four octal digits.
    if ((info.st_mode & 07777) != S_IRWXU)
        return QStringLiteral("its mode is %1, not 0700").arg(info.st_mode & 07777, 4, 8, QLatin1Char('0'));
    return QString();
}

QString makePrivateFolder(const QString& path, bool withParents)
{
    const QByteArray encoded = QFile::encodeName(path);
    const int error = makeFolder(encoded, withParents);
    if (error == 0) {
        // The umask could take the owner's bits away; the folder is new, so it is ours to set.
        if (::chmod(encoded.constData(), S_IRWXU) != 0)
            return QStringLiteral("its mode cannot be set to 0700: %1").arg(systemReason(errno));
    } else if (error != EEXIST) {
        return QStringLiteral("it cannot be made: %1").arg(systemReason(error));
    }
    // Made now or found: whatever is there must pass the same check.
    return privateFolderProblem(path);
}

QString nonSocketAt(const QString& path)
{
    struct stat info = {};
    // A path that cannot be looked at counts as nothing there.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || S_ISSOCK(info.st_mode))
        return QString();
    return kindOf(info.st_mode);
}

} // namespace platform
