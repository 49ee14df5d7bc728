#pragma once

#include <QRect>

namespace support {

// Gives the primary screen another size and free area for the fixture's lifetime, as a smaller or
// larger monitor would, or a panel that takes part of it; the screen's own are restored after.
class ScreenArea
{
public:
    ScreenArea(const QRect& geometry, const QRect& available);
    explicit ScreenArea(const QSize& size);
    ~ScreenArea();
    ScreenArea(const ScreenArea&) = delete;
    ScreenArea& operator=(const ScreenArea&) = delete;

private:
    QRect m_geometry;
    QRect m_available;
};

// One more screen beside the primary one for the fixture's lifetime, as a second monitor.
class SecondScreen
{
public:
    explicit SecondScreen(const QRect& geometry);
    ~SecondScreen();
    SecondScreen(const SecondScreen&) = delete;
    SecondScreen& operator=(const SecondScreen&) = delete;

private:
    class Platform;
    Platform* m_screen;
};

// Rows "<language>, 1280x800" and "<language>, 1920x1200" of the columns "language" (int) and
// "screen" (QSize): screens with room for every window at its own size.
void addLargeScreenRows();

} // namespace support
