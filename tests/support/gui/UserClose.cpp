/*
 * Sends a close event through Qt's window system interface and delivers it at once, so the result
 * is the window's own answer; false without a native window.
 */
#include "support/gui/UserClose.h"

#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

namespace support {

bool closeByUser(QWidget* window)
{
    if (!window || !window->windowHandle())
        return false;
    return QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(
        window->windowHandle());
}

} // namespace support
