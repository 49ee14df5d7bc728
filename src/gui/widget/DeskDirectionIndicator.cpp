/*
 * Animates the desk-direction picture. startMove loads an up or down picture and runs a 25 ms
 * timer; each tick moves the picture's top (m_y) by 3 px, bouncing off the widget's edges until
 * m_tickLimit ticks pass. After that it keeps stepping until it is within 2 px of the vertical
 * centre, then stops. showStill loads a still picture and runs a single tick, which centres it.
 * paintEvent draws the picture at m_y, and mouse presses and releases are re-emitted as signals.
 */
#include "gui/widget/DeskDirectionIndicator.h"

#include "data/ConfigurationDataStore.h"
#include "gui/Resources.h"

#include <QPainter>
#include <QTimer>
#include <cstdlib>

namespace gui::widget {

DeskDirectionIndicator::DeskDirectionIndicator(QWidget* parent)
    : QWidget(parent)
    , m_timer(new QTimer(this))
{
    setFixedSize(158, 220);
    m_timer->setInterval(25);
    connect(m_timer, &QTimer::timeout, this, &DeskDirectionIndicator::onTimerTimeout);
}

void DeskDirectionIndicator::startMove(int state)
{
    // Asking for the current state again keeps the running bounce instead of restarting it.
    if (m_state == state)
        return;
    m_picture = gui::pixmap(ResourceId(state));
    // 30 ticks of 25 ms: three quarters of a second per unit of the adjust duration.
    m_tickLimit = data::configuration().DeskAdjustDuration * 30;
    m_state = state;
    m_tick = 0;
    m_timer->start();
}

void DeskDirectionIndicator::showStill(int state)
{
    if (m_state == state)
        return;
    m_timer->stop();
    m_picture = gui::pixmap(ResourceId(state));
    m_state = state;
    m_tick = 0;
    // A limit of 1 with tick 0 means the single tick below only centres the picture, and the timer
    // stays stopped.
    m_tickLimit = 1;
    onTimerTimeout();
}

void DeskDirectionIndicator::showMoveUp()
{
    startMove(ResourceTakingUp);
}

void DeskDirectionIndicator::showMoveDown()
{
    startMove(ResourceTakingDown);
}

void DeskDirectionIndicator::showUnknown()
{
    showStill(ResourceTakingUnknown);
}

void DeskDirectionIndicator::showSitting()
{
    showStill(ResourceTakingSitting);
}

void DeskDirectionIndicator::showStanding()
{
    showStill(ResourceTakingStanding);
}

void DeskDirectionIndicator::showTooLow()
{
    showStill(ResourceTakingTooLow);
}

void DeskDirectionIndicator::showTooHigh()
{
    showStill(ResourceTakingTooHigh);
}

void DeskDirectionIndicator::stop()
{
    m_timer->stop();
}

bool DeskDirectionIndicator::isMoveUp() const
{
    return m_state == ResourceTakingUp;
}

bool DeskDirectionIndicator::isMoveDown() const
{
    return m_state == ResourceTakingDown;
}

bool DeskDirectionIndicator::isUnknown() const
{
    return m_state == ResourceTakingUnknown;
}

bool DeskDirectionIndicator::isAnimating() const
{
    return m_timer->isActive();
}

void DeskDirectionIndicator::step()
{
    const int size = std::abs(m_step);
    // Reverses near an edge. For example, with a 220-high widget and a 100-high picture, the top
    // bounces between about 0 and 120.
    if (m_step < 0 && m_y < size)
        m_step = -m_step;
    else if (m_step > 0 && m_y > height() - m_picture.height() - size)
        m_step = -m_step;
    m_y += m_step;
    ++m_tick;
}

void DeskDirectionIndicator::onTimerTimeout()
{
    const int centre = height() / 2 - m_picture.height() / 2;
    if (m_tick == 0) {
        // The first tick sets the direction (up −3, down +3, still 0) and centres the picture. For
        // that example, the centre is 110−50 = 60.
        m_step = m_state == ResourceTakingUp ? -3 : m_state == ResourceTakingDown ? 3 : 0;
        m_tick = 1;
        m_y = centre;
    } else if (m_tick < m_tickLimit) {
        step();
    } else if (m_y > centre - 3 && m_y < centre + 3) {
        m_timer->stop();
    } else {
        step();
    }
    update();
}

void DeskDirectionIndicator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, m_y, m_picture);
}

void DeskDirectionIndicator::mousePressEvent(QMouseEvent* event)
{
    emit mousePressed();
    QWidget::mousePressEvent(event);
}

void DeskDirectionIndicator::mouseReleaseEvent(QMouseEvent* event)
{
    emit mouseReleased();
    QWidget::mouseReleaseEvent(event);
}

} // namespace gui::widget
