#include "support/gui/ScreenArea.h"

#include <QGuiApplication>
#include <QScreen>
#include <qpa/qwindowsysteminterface.h>

namespace support {

namespace {
void setArea(const QRect& geometry, const QRect& available)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QWindowSystemInterface::handleScreenGeometryChange(screen, geometry, available);
    QWindowSystemInterface::flushWindowSystemEvents();
}
} // namespace

ScreenArea::ScreenArea(const QRect& geometry, const QRect& available)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        m_geometry = screen->geometry();
        m_available = screen->availableGeometry();
    }
    setArea(geometry, available);
}

ScreenArea::ScreenArea(const QSize& size)
    : ScreenArea(QRect(QPoint(), size), QRect(QPoint(), size))
{
}

ScreenArea::~ScreenArea()
{
    setArea(m_geometry, m_available);
}

} // namespace support
