#pragma once

#include "platform/display/Display.h"

namespace support {

// A desktop whose compositing manager and notification-area panel the test sets.
class FakeDesktop : public platform::DisplayDesktop
{
public:
    bool compositing = true;
    QRect panel;

    bool hasCompositingManager() override { return compositing; }
    QRect notificationAreaPanel() override { return panel; }
};

} // namespace support
