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
    m_unknown =
        m_window->frameGeometry().size() == m_window->size() && !(m_window->windowFlags() & Qt::FramelessWindowHint);
    // Installing twice keeps one filter.
    if (m_unknown && m_window->windowHandle())
        m_window->windowHandle()->installEventFilter(this);
}

bool FrameWatch::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (m_unknown && watched == m_window->windowHandle() && m_window->isVisible() &&
        (type == QEvent::Expose || type == QEvent::Move || type == QEvent::Resize) &&
        m_window->frameGeometry().size() != m_window->size()) {
        m_unknown = false;
        m_known();
    }
    return QObject::eventFilter(watched, event);
}

void centreFrame(QWidget* window, const QRect& area)
{
    QRect frame = window->frameGeometry();
    frame.moveCenter(area.center());
    window->move(frame.topLeft());
}

void centreInFreeArea(QWidget* window)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        centreFrame(window, screen->availableGeometry());
}

void keepInFreeArea(QWidget* window)
{
    QRect frame = window->frameGeometry();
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
    const QRect area = nearest->availableGeometry();
    frame.moveRight(qMin(frame.right(), area.right()));
    frame.moveBottom(qMin(frame.bottom(), area.bottom()));
    frame.moveLeft(qMax(frame.left(), area.left()));
    frame.moveTop(qMax(frame.top(), area.top()));
    window->move(frame.topLeft());
}

} // namespace gui
