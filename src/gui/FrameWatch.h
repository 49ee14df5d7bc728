#pragma once

#include <QObject>
#include <functional>

class QRect;
class QWidget;

namespace gui {

// The window system tells the frame it puts around a window only once the window is on the
// screen: a window placed by its frame before then is placed again when the frame is known.
class FrameWatch : public QObject
{
public:
    // The watch is a child of the window and calls `known` once per showing that had to wait.
    FrameWatch(QWidget* window, std::function<void()> known);

    // Called as the window shows; a frameless window has none to wait for.
    void shown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    std::function<void()> m_known;
    bool m_unknown = false;
};

// Moves the window so that the centre of its frame is the area's centre.
void centreFrame(QWidget* window, const QRect& area);
// The same in the primary screen's free area, the part the panels leave.
void centreInFreeArea(QWidget* window);
// Moves the window's frame, where it reaches out of the screens' free areas, back into the free
// area of the screen that shows most of it, as far as it must go.
void keepInFreeArea(QWidget* window);

} // namespace gui
