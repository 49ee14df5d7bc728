#pragma once

#include "recorder/Event.h"

#include <QMetaType>

namespace recorder {

// Input from a device that is neither mouse nor keyboard.
class EventHid : public Event
{
public:
    EventHid();
};

using EventHidPtr = std::shared_ptr<EventHid>;

} // namespace recorder

Q_DECLARE_METATYPE(recorder::EventHidPtr)
