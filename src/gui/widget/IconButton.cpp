/*
 * Shows one square frame cut from a horizontal picture strip, in a label filling the widget. While
 * enabled and holding a strip, mouse enter, leave, press and release switch between the normal,
 * hover and pressed frames, and the matching signals are emitted; a change of enabled state picks
 * the normal or disabled frame. setAlternate shifts every frame into the second set of four when
 * the strip has one.
 */
#include "gui/widget/IconButton.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace gui::widget {

IconButton::IconButton(QWidget* parent, const QString& stripPath, ushort frameSize)
    : QWidget(parent)
    , m_frameSize(frameSize)
    , m_label(new QLabel(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_label);
    if (loadStrip(stripPath, frameSize)) {
        m_stripPath = stripPath;
        showFrame(FrameNormal);
    }
}

bool IconButton::loadStrip(const QString& path, ushort frameSize)
{
    QPixmap strip(path);
    if (strip.isNull())
        return false;
    m_strip = strip;
    // Only a strip exactly eight frames wide has the second set: with 32-pixel frames, 256 pixels
    // does, 128 or 160 does not.
    m_hasAlternate = strip.width() == 8 * frameSize;
    return true;
}

void IconButton::setIcon(const QString& stripPath, ushort frameSize)
{
    // Set again at every pulse of a status display: read and drawn only when it is another.
    if (stripPath == m_stripPath && frameSize == m_frameSize && !m_strip.isNull())
        return;
    // A strip that fails to load leaves the one on show.
    if (loadStrip(stripPath, frameSize)) {
        m_stripPath = stripPath;
        showFrame(m_currentFrame);
    }
}

void IconButton::setAlternate(bool alternate)
{
    if (alternate == m_alternate)
        return;
    m_alternate = alternate;
    showFrame(m_currentFrame);
}

QPixmap IconButton::framePixmap() const
{
    return m_label->pixmap(Qt::ReturnByValue);
}

void IconButton::showFrame(int frame)
{
    const int offset = m_alternate && m_hasAlternate ? 4 : 0;
    // A frame starts at x = (frame + offset) * frame size: hover in the second set with 32-pixel
    // frames is cut from x = 160.
    m_label->setPixmap(m_strip.copy((frame + offset) * m_frameSize, 0, m_frameSize, m_frameSize));
    m_currentFrame = frame;
}

void IconButton::enterEvent(QEvent* event)
{
    if (canAnimate())
        showFrame(FrameHover);
    QWidget::enterEvent(event);
}

void IconButton::leaveEvent(QEvent* event)
{
    if (canAnimate())
        showFrame(FrameNormal);
    QWidget::leaveEvent(event);
}

void IconButton::mousePressEvent(QMouseEvent* event)
{
    if (canAnimate())
        showFrame(FramePressed);
    emit mousePressed();
}

void IconButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (canAnimate())
        showFrame(FrameHover);
    emit mouseReleased();
    if (event->button() == Qt::LeftButton)
        emit clicked();
}

void IconButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (isEnabled())
        emit doubleClicked();
}

void IconButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange && !m_strip.isNull())
        showFrame(isEnabled() ? FrameNormal : FrameDisabled);
    QWidget::changeEvent(event);
}

} // namespace gui::widget
