/*
 * Turns a failed open's error kind into the end of a log sentence, with fixed wording for each
 * kind it knows.
 */
#include "desk/HidOpenFailure.h"

namespace desk {

QString describeOpenFailure(const platform::HidOpenResult& result)
{
    switch (result.error) {
    case platform::HidOpenError::PermissionDenied:
        return QStringLiteral("permission denied (install the udev rule 70-postura-desk.rules, then plug the "
                              "cable in again)");
    case platform::HidOpenError::NotFound:
        return QStringLiteral("no such device");
    case platform::HidOpenError::Busy:
        return QStringLiteral("the device is busy");
    // These kinds fall through to the result's own message, or to a generic phrase when that
    // message is empty.
    case platform::HidOpenError::None:
    case platform::HidOpenError::Other:
        break;
    }
    return result.message.isEmpty() ? QStringLiteral("unknown error") : result.message;
}

} // namespace desk
