#pragma once

#include "analysis/event/Base.h"

namespace analysis::event {

// A prompt, a posture change, a start or a quit, with the desk as it was then.
class DeskUse : public Base
{
public:
    DeskUse(int eventType, int controller, int method, int position, int positionHeight)
        : Base(Type::DeskUse)
        , m_eventType(eventType)
        , m_controller(controller)
        , m_method(method)
        , m_position(position)
        , m_positionHeight(positionHeight)
    {
    }

    int eventType() const { return m_eventType; }
    int controller() const { return m_controller; }
    int method() const { return m_method; }
    int position() const { return m_position; }
    int positionHeight() const { return m_positionHeight; }

private:
    int m_eventType;
    int m_controller;
    int m_method;
    int m_position;
    int m_positionHeight;
};

} // namespace analysis::event
