/*
 * Helpers for paint events: a solid pen, a frame pen shaded against the window colour, a fill, and
 * a bottom line. The helpers that take a widget open their own QPainter on it, so they work only
 * inside that widget's paintEvent.
 */
#include "gui/widget/Painting.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QWidget>

namespace gui::widget {

void setPen(QPainter* painter, const QColor& color, int width)
{
    QPen pen = painter->pen();
    pen.setColor(color);
    pen.setWidth(width);
    pen.setStyle(Qt::SolidLine);
    pen.setJoinStyle(Qt::MiterJoin);
    painter->setPen(pen);
    painter->setOpacity(1.0);
}

void setFramePen(QPainter* painter, int factor)
{
    QColor c = QApplication::palette().color(QPalette::Window);
    // A window colour with a value of 150 or less (of 255) counts as dark. The factor is a
    // percentage, so with 120 lighter multiplies the brightness by 1.2 and darker divides it by
    // 1.2.
    c = c.value() <= 150 ? c.lighter(factor) : c.darker(factor);
    setPen(painter, c, 1);
}

void fillWidget(QWidget* widget, const QColor& color)
{
    if (!widget)
        return;
    QPainter painter(widget);
    painter.fillRect(widget->rect().adjusted(0, 0, -1, -1), color);
}

void drawBottomLine(QWidget* widget, int factor)
{
    if (!widget)
        return;
    QPainter painter(widget);
    setFramePen(&painter, factor);
    const QRect r = widget->rect().adjusted(1, 1, -1, -1);
    painter.drawLine(r.bottomLeft(), r.bottomRight());
}

} // namespace gui::widget
