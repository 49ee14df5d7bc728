/*
 * A push button that never takes the keyboard focus and emits its own signals after the base class
 * has handled each press and release.
 */
#include "gui/widget/PushButton.h"

namespace gui::widget {

PushButton::PushButton(QWidget* parent)
    : QPushButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void PushButton::mousePressEvent(QMouseEvent* event)
{
    QPushButton::mousePressEvent(event);
    emit mousePressed();
}

void PushButton::mouseReleaseEvent(QMouseEvent* event)
{
    QPushButton::mouseReleaseEvent(event);
    emit mouseReleased();
}

} // namespace gui::widget
