#pragma once

#include <QString>

namespace data {

// The user id names the data file here and on a shared folder. Any spelling of a UUID counts (an
// older or copied settings file may hold it braced or in upper case) and is used as written; text
// that is more or less than a UUID, such as one followed by a path, does not.
bool isUserId(const QString& id);

// The id of the user's data file in the folder, for a settings file that lost its id: a file
// named after a user id whose UserInformation row carries that same id, the most recently
// written one when there are several. Empty when there is none.
QString recoverUserId(const QString& dataFolder);

} // namespace data
