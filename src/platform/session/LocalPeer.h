#pragma once

#include <QString>
#include <QtGlobal>

namespace platform {

// The user id this process runs as.
uint currentUserId();

// The user id of the process at the other end of a connected local socket (its descriptor), or
// -1 when the system cannot tell.
long long localPeerUserId(qintptr socketDescriptor);

// True when the path is a real folder (not a link) of this user with mode 0700: nobody else may
// enter it, and the user may make sockets in it.
bool isPrivateFolder(const QString& path);

// Creates the folder with mode 0700; false when it could not be created (an existing name
// included).
bool createPrivateFolder(const QString& path);

} // namespace platform
