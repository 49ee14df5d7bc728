#include "gui/widget/FitArea.h"

#include <QEvent>
#include <QStyle>

namespace gui::widget {

FitArea::FitArea(QWidget* contents, QWidget* parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    // The window keeps every key: arrows and Space are its own.
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    // The window's own background shows through, as it would without the area.
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setWidget(contents);
    contents->setAutoFillBackground(false);
}

bool FitArea::eventFilter(QObject* watched, QEvent* event)
{
    // The contents asked for another size: so does the area, to the layout around it.
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}

void FitArea::setRoom(const QSize& room)
{
    if (room == m_room)
        return;
    m_room = room;
    updateGeometry();
}

QSize FitArea::contentsSize() const
{
    const QWidget* contents = widget();
    if (!contents)
        return QSize(0, 0);
    return contents->sizeHint().expandedTo(contents->minimumSizeHint()).expandedTo(contents->minimumSize());
}

QSize FitArea::fitted(const QSize& wanted) const
{
    if (!m_room.isValid())
        return wanted;
    // A scroll bar takes room from the other direction, which may then need one too.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    QSize size = wanted;
    bool across = size.width() > m_room.width();
    bool down = size.height() > m_room.height();
    if (across)
        size.rheight() += bar;
    if (!down && size.height() > m_room.height())
        down = true;
    if (down)
        size.rwidth() += bar;
    if (!across && size.width() > m_room.width())
        size.rheight() += bar;
    return size.boundedTo(m_room);
}

QSize FitArea::sizeHint() const
{
    return fitted(contentsSize());
}

QSize FitArea::minimumSizeHint() const
{
    const QWidget* contents = widget();
    if (!contents)
        return QSize(0, 0);
    return fitted(contents->minimumSizeHint().expandedTo(contents->minimumSize()));
}

} // namespace gui::widget
