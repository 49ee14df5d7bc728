#include "recorder/EventHid.h"

namespace recorder {

EventHid::EventHid()
    : Event(EventType::Hid)
{
}

} // namespace recorder
