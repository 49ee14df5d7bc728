#include "platform/session/LocalPeer.h"

#include <QFile>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

uint currentUserId()
{
    return ::getuid();
}

long long localPeerUserId(qintptr socketDescriptor)
{
    struct ucred credentials = {};
    socklen_t length = sizeof(credentials);
    const int descriptor = static_cast<int>(socketDescriptor);
    if (descriptor < 0 || ::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return -1;
    return credentials.uid;
}

bool isPrivateFolder(const QString& path)
{
    struct stat info = {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 07777) == S_IRWXU;
}

bool createPrivateFolder(const QString& path)
{
    const QByteArray encoded = QFile::encodeName(path);
    // The umask could take the owner's bits away; the folder is new, so it is ours to set.
    return ::mkdir(encoded.constData(), S_IRWXU) == 0 && ::chmod(encoded.constData(), S_IRWXU) == 0;
}

} // namespace platform
