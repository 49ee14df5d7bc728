#pragma once

#include "recorder/Event.h"

#include <QMetaType>

namespace recorder {

// The pointer position on the screen and the button transitions or wheel turns of one report
// (button flags as platform::InputSource::Button; 0 for a pure movement).
class EventMouse : public Event
{
public:
    EventMouse(int x, int y, int buttons);

    int x() const { return m_x; }
    int y() const { return m_y; }
    int buttons() const { return m_buttons; }

private:
    int m_x;
    int m_y;
    int m_buttons;
};

using EventMousePtr = std::shared_ptr<EventMouse>;

} // namespace recorder

Q_DECLARE_METATYPE(recorder::EventMousePtr)
