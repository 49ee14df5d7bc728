#pragma once

#include "recorder/Event.h"

#include <functional>

namespace recorder {

// A filter applies to the events whose type, masked with its mask, equals the mask; its predicate
// keeps an event by returning true.
struct EventFilter
{
    quint16 mask = 0;
    std::function<bool(const EventPtr&)> accept;
};

} // namespace recorder
