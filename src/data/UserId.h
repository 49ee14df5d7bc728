#pragma once

#include <QString>

namespace data {

// The user id names the data file here and on a shared folder, so only the canonical form of a
// UUID (lower case, no braces) counts as one.
bool isCanonicalUserId(const QString& id);

// The id of the user's data file in the folder, for a settings file that lost its id: a file
// named after a canonical id whose UserInformation row carries that same id, the most recently
// written one when there are several. Empty when there is none.
QString recoverUserId(const QString& dataFolder);

} // namespace data
