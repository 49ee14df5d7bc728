/*
 * Emits enter and leave only when the pointer crosses into or out of the mask's lit part, with
 * mouse tracking on so moves arrive with no button held, and clicked only for a left release
 * inside it; press and release signals come for every press and release.
 */
#include "gui/widget/Label.h"

#include <QMouseEvent>

namespace gui::widget {

Label::Label(QWidget* parent)
    : QLabel(parent)
{
    setMouseTracking(true);
}

void Label::setMaskImage(const QPixmap& mask)
{
    m_mask = mask.toImage();
}

bool Label::isInside(const QPoint& pos) const
{
    if (m_mask.isNull() || !m_mask.valid(pos))
        return true;
    const QRgb c = m_mask.pixel(pos);
    // Any non-zero colour channel counts as inside; alpha is ignored.
    return qRed(c) > 0 || qGreen(c) > 0 || qBlue(c) > 0;
}

void Label::mouseMoveEvent(QMouseEvent* event)
{
    const bool inside = isInside(event->pos());
    if (inside && !m_hovering) {
        m_hovering = true;
        emit enter();
    } else if (!inside && m_hovering) {
        m_hovering = false;
        emit leave();
    }
    QLabel::mouseMoveEvent(event);
}

void Label::mousePressEvent(QMouseEvent* event)
{
    QLabel::mousePressEvent(event);
    emit mousePressed();
}

void Label::mouseReleaseEvent(QMouseEvent* event)
{
    emit mouseReleased();
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && isInside(event->pos()))
        emit clicked();
}

} // namespace gui::widget
