#include "recorder/EventKeyboard.h"

namespace recorder {

EventKeyboard::EventKeyboard(quint16 key, quint16 down)
    : Event(EventType::Keyboard)
    , m_key(key)
    , m_down(down)
{
}

} // namespace recorder
