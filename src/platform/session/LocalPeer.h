#pragma once

#include <QString>
#include <QtGlobal>

namespace platform {

// The user id this process runs as.
uint currentUserId();

// The user id of the process at the other end of a connected local socket (its descriptor), or
// -1 when the system cannot tell.
long long localPeerUserId(qintptr socketDescriptor);

// Why the folder cannot hold this user's sockets ("its mode is 0755, not 0700"); empty when it is
// a real folder (not a link) of this user with mode 0700: nobody else may enter it, and the user
// may make sockets in it.
QString privateFolderProblem(const QString& path);

// Makes the folder with mode 0700 where nothing is yet (and its missing parents, with the same
// mode, when asked), then checks whatever is there as privateFolderProblem does; a folder that
// could not be made is told with the system's reason.
QString makePrivateFolder(const QString& path, bool withParents = false);

// What is at the path when it is neither nothing nor a socket ("a folder"); empty otherwise.
QString nonSocketAt(const QString& path);

} // namespace platform
