#pragma once

#include "platform/display/Display.h"

#include <QByteArray>

namespace platform {

// The desktop of an X11 display, asked over a short connection of its own per question: a
// compositing manager owns the selection _NET_WM_CM_S<screen>, a notification area the selection
// _NET_SYSTEM_TRAY_S<screen>, and its panel is the top-level window that holds the program's icon.
class X11Desktop : public DisplayDesktop
{
public:
    explicit X11Desktop(const QByteArray& display);

    bool hasCompositingManager() override;
    QRect notificationAreaPanel() override;
    void keepOutOfWindowLists(quintptr window) override;
    QRect frameOnScreen(quintptr window) override;

private:
    QByteArray m_display;
};

} // namespace platform
