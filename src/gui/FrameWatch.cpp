#include "gui/FrameWatch.h"

#include <QEvent>
#include <QGuiApplication>
#include <QRegion>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace gui {

FrameWatch::FrameWatch(QWidget* window, std::function<void()> known)
    : QObject(window)
    , m_window(window)
    , m_known(std::move(known))
{
}

void FrameWatch::shown()
{
    m_margins = frameMargins(m_window);
    m_watching = !(m_window->windowFlags() & Qt::FramelessWindowHint);
    // Installing twice keeps one filter.
    if (m_watching && m_window->windowHandle())
        m_window->windowHandle()->installEventFilter(this);
}

bool FrameWatch::eventFilter(QObject* watched, QEvent* event)
{
    // The window manager may tell the frame, or a corrected one, after the window has come on the
    // screen: every change during the showing places the window again.
    const QEvent::Type type = event->type();
    if (m_watching && watched == m_window->windowHandle() && m_window->isVisible() &&
        (type == QEvent::Expose || type == QEvent::Move || type == QEvent::Resize || type == QEvent::FocusIn)) {
        const QMargins margins = frameMargins(m_window);
        if (margins != m_margins) {
            m_margins = margins;
            m_known();
        }
    }
    return QObject::eventFilter(watched, event);
}

QMargins frameMargins(const QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    if (!handle)
        return QMargins();
    // Read while the window manager still builds the frame, the margins may come from a frame
    // window that has no size yet: no frame is known then.
    const QMargins margins = handle->frameMargins();
    return margins.left() >= 0 && margins.top() >= 0 && margins.right() >= 0 && margins.bottom() >= 0 ? margins
                                                                                                      : QMargins();
}

QRect frameRect(const QWidget* window)
{
    return window->geometry().marginsAdded(frameMargins(window));
}

void moveFrame(QWidget* window, const QPoint& topLeft)
{
    // move() puts the frame where Qt last saw it, which may be before the window manager said.
    const QMargins margins = frameMargins(window);
    const QPoint client = topLeft + QPoint(margins.left(), margins.top());
    window->move(client - (window->geometry().topLeft() - window->pos()));
}

void centreFrame(QWidget* window, const QRect& area)
{
    QRect frame = frameRect(window);
    frame.moveCenter(area.center());
    moveFrame(window, frame.topLeft());
}

QRect partClearOf(const QWidget* window, const QRect& panel, const QRect& free)
{
    if (!panel.isValid() || !frameRect(window).intersects(panel))
        return QRect();
    const QRect above(free.topLeft(), QPoint(free.right(), qMin(panel.top() - 1, free.bottom())));
    const QRect below(QPoint(free.left(), qMax(panel.bottom() + 1, free.top())), free.bottomRight());
    const QRect part = above.height() >= below.height() ? above : below;
    return 2 * part.height() < free.height() ? QRect() : part;
}

void centreInFreeArea(QWidget* window)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        centreFrame(window, screen->availableGeometry());
}

void keepInFreeArea(QWidget* window)
{
    const QRect frame = frameRect(window);
    QRegion free;
    const QScreen* nearest = nullptr;
    qint64 most = -1;
    for (const QScreen* screen : QGuiApplication::screens()) {
        free += screen->availableGeometry();
        const QRect part = screen->geometry().intersected(frame);
        const qint64 shown = qint64(part.width()) * part.height();
        if (shown > most) {
            most = shown;
            nearest = screen;
        }
    }
    // Across two screens side by side is still in reach.
    if (!nearest || QRegion(frame).subtracted(free).isEmpty())
        return;
    moveFrameInto(window, nearest->availableGeometry());
}

void moveFrameInto(QWidget* window, const QRect& area)
{
    QRect frame = frameRect(window);
    const QPoint before = frame.topLeft();
    frame.moveRight(qMin(frame.right(), area.right()));
    frame.moveBottom(qMin(frame.bottom(), area.bottom()));
    frame.moveLeft(qMax(frame.left(), area.left()));
    frame.moveTop(qMax(frame.top(), area.top()));
    if (frame.topLeft() != before)
        moveFrame(window, frame.topLeft());
}

} // namespace gui
