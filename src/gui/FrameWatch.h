#pragma once

#include <QMargins>
#include <QObject>
#include <functional>

class QPoint;
class QRect;
class QWidget;

namespace gui {

// The window system tells the frame it puts around a window only once the window is on the
// screen, and may correct it after: a window placed by its frame is placed again each time the
// frame changes while it is shown.
class FrameWatch : public QObject
{
public:
    // The watch is a child of the window and calls `known` at each change of the frame.
    FrameWatch(QWidget* window, std::function<void()> known);

    // Called as the window shows; a frameless window has none to wait for.
    void shown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    std::function<void()> m_known;
    QMargins m_margins;
    bool m_watching = false;
};

// The frame the window manager has put around the window, as it says now; none while it has not
// said. Qt's frameGeometry() keeps what it saw at the window's last move, which may be before.
QMargins frameMargins(const QWidget* window);
QRect frameRect(const QWidget* window);
// Moves the window so that its frame's top left is there.
void moveFrame(QWidget* window, const QPoint& topLeft);
// Moves the window so that the centre of its frame is the area's centre.
void centreFrame(QWidget* window, const QRect& area);
// The same in the primary screen's free area, the part the panels leave.
void centreInFreeArea(QWidget* window);
// The larger part of the free area above or below the panel, where the window's frame covers
// the panel and that part is at least half the free area; else none.
QRect partClearOf(const QWidget* window, const QRect& panel, const QRect& free);
// Moves the window's frame, where it reaches out of the area, back in, as far as it must go.
void moveFrameInto(QWidget* window, const QRect& area);
// Moves the window's frame, where it reaches out of the screens' free areas, back into the free
// area of the screen that shows most of it, as far as it must go.
void keepInFreeArea(QWidget* window);

} // namespace gui
