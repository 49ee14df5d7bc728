#include "recorder/Event.h"

#include "core/Clock.h"

namespace recorder {

Event::Event(EventType type)
    : m_type(type)
    , m_time(core::Clock::currentDateTime())
{
}

Event::~Event() = default;

} // namespace recorder
