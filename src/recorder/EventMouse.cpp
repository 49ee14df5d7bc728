#include "recorder/EventMouse.h"

namespace recorder {

EventMouse::EventMouse(int x, int y, int buttons)
    : Event(EventType::Mouse)
    , m_x(x)
    , m_y(y)
    , m_buttons(buttons)
{
}

} // namespace recorder
