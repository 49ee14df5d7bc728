#pragma once

#include <QString>

namespace state {

// "STATE_START" ... "STATE_DESK_CONFIGURATION" for the sit-stand states, empty for any other id.
QString stateName(ushort id);

namespace postura {

// "DESK_POSITION_WRONG" ... "DESK_POSITION_ERROR", empty for any other value.
QString deskPositionName(ushort position);

} // namespace postura
} // namespace state
