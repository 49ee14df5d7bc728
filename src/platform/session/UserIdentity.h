#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// The login name of the user who runs this process, for systems whose environment carries no
// USERNAME entry: USER, then LOGNAME (both taken from the given environment, entries "NAME=value"),
// then the password database entry of the effective user id. Empty only when all three fail.
QString loginUserName(const QStringList& environment);

} // namespace platform
