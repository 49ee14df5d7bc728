#include "recorder/MouseFilter.h"

#include "recorder/EventMouse.h"

#include <cstdlib>

namespace recorder {

bool MouseFilter::operator()(const EventPtr& event)
{
    if (!event || event->type() != EventType::Mouse)
        return true;
    const auto& mouse = static_cast<const EventMouse&>(*event);
    if (mouse.buttons() == 0 && std::abs(mouse.x() - m_x) < 2 && std::abs(mouse.y() - m_y) < 2)
        return false;
    m_x = mouse.x();
    m_y = mouse.y();
    return true;
}

} // namespace recorder
