/*
 * Draws a vertical switch and flips it on each mouse press. The press, setOn and setOff all go
 * through set, which repaints and emits toggled only when the state really changes.
 */
#include "gui/widget/Toggle.h"

#include <QPainter>

namespace gui::widget {

Toggle::Toggle(QWidget* parent)
    : QWidget(parent)
{
    setMinimumSize(30, 60);
}

void Toggle::setOn()
{
    set(true);
}

void Toggle::setOff()
{
    set(false);
}

void Toggle::set(bool on)
{
    if (m_on == on)
        return;
    m_on = on;
    update();
    emit toggled();
}

void Toggle::mousePressEvent(QMouseEvent*)
{
    set(!m_on);
}

void Toggle::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect r = rect().adjusted(1, 1, -1, -1);
    const int w = r.width();
    painter.setPen(QPen(QColor(100, 100, 100), 2));
    painter.setBrush(QColor(150, 150, 150));
    painter.drawRoundedRect(r, w / 2.0, w / 2.0, Qt::AbsoluteSize);

    // The knob is a square as wide as the track, at its top when on and at its bottom when off;
    // e.g. a 30x60 widget gives a 28x58 track, an off knob at y 31, shrunk to 24x24.
    QRect knob(r.left(), m_on ? r.top() : r.top() + r.height() - w, w, w);
    knob.adjust(2, 2, -2, -2);
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(QColor(220, 220, 220));
    painter.drawEllipse(knob);
    painter.end();
    QWidget::paintEvent(event);
}

} // namespace gui::widget
