/*
 * Turns state ids and desk positions into the names of their enum values for readable output; any
 * value outside the known set gives an empty string.
 */
#include "state/postura/Names.h"

#include "state/postura/Types.h"

namespace state {

QString stateName(ushort id)
{
    static const char* const names[] = {"STATE_START",         "STATE_MAIN",           "STATE_SITTING",
                                        "STATE_STANDING",      "STATE_WRONG",          "STATE_WARNING",
                                        "STATE_TAKING",        "STATE_ERROR",          "STATE_WRONG_STANDBY",
                                        "STATE_ERROR_STANDBY", "STATE_REMOTE_DESKTOP", "STATE_DESK_CONFIGURATION"};
    if (id < postura::STATE_START || id > postura::STATE_DESK_CONFIGURATION)
        return QString();
    // The table is indexed from STATE_START: id 1 gives names[0], and id 12 gives the twelfth and
    // last entry, with STATE_MAIN keeping its slot in between.
    return QString::fromLatin1(names[id - postura::STATE_START]);
}

namespace postura {

QString deskPositionName(ushort position)
{
    // Only the five defined positions have names; values from 4 through 9, for instance, give an
    // empty string.
    switch (position) {
    case DESK_POSITION_WRONG:
        return QStringLiteral("DESK_POSITION_WRONG");
    case DESK_POSITION_SITTING:
        return QStringLiteral("DESK_POSITION_SITTING");
    case DESK_POSITION_STANDING:
        return QStringLiteral("DESK_POSITION_STANDING");
    case DESK_POSITION_INBETWEEN:
        return QStringLiteral("DESK_POSITION_INBETWEEN");
    case DESK_POSITION_ERROR:
        return QStringLiteral("DESK_POSITION_ERROR");
    default:
        return QString();
    }
}

} // namespace postura
} // namespace state
