#pragma once

#include "recorder/Event.h"

namespace recorder {

// Drops pointer jitter: a movement without buttons that stays within 1 of the last kept position
// on both axes. Every kept event, with or without buttons, becomes the new reference.
class MouseFilter
{
public:
    bool operator()(const EventPtr& event);

private:
    // Far enough from any position that the first small movement is kept.
    int m_x = -10;
    int m_y = -10;
};

} // namespace recorder
