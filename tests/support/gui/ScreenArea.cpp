/*
 * Changes the primary screen's geometry and available area for a fixture's lifetime and restores
 * the earlier values afterwards, adds a platform screen for the lifetime of a SecondScreen, and
 * fills the data rows shared by layout tests. Screen changes go through Qt's window system
 * interface and are flushed at once, so they take effect before the constructor returns.
 */
#include "support/gui/ScreenArea.h"

#include "support/gui/Language.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <qpa/qplatformscreen.h>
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

// The old area is read before the change so the destructor can restore it; with no primary screen
// nothing is saved or set.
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

class SecondScreen::Platform : public QPlatformScreen
{
public:
    explicit Platform(const QRect& geometry)
        : m_geometry(geometry)
    {
    }
    QRect geometry() const override { return m_geometry; }
    int depth() const override { return 32; }
    QImage::Format format() const override { return QImage::Format_RGB32; }

private:
    QRect m_geometry;
};

SecondScreen::SecondScreen(const QRect& geometry)
    : m_screen(new Platform(geometry))
{
    QWindowSystemInterface::handleScreenAdded(m_screen);
}

SecondScreen::~SecondScreen()
{
    // Qt deletes the platform screen it is told is gone.
    QWindowSystemInterface::handleScreenRemoved(m_screen);
}

void addLargeScreenRows()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QSize>("screen");
    for (const auto& [language, name] : kLayoutLanguages) {
        // Two rows per layout language, named like "English, 1280x800" and "English, 1920x1200".
        QTest::addRow("%s, 1280x800", name) << int(language) << QSize(1280, 800);
        QTest::addRow("%s, 1920x1200", name) << int(language) << QSize(1920, 1200);
    }
}

} // namespace support
