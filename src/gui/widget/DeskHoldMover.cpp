/*
 * Turns holding a button or key into repeated desk moves. A press starts a timer at moveInterval
 * that calls moveUp or moveDown on each tick. A release, focus loss, hide, lost mouse grab, driver
 * change or destruction stops the timer and sends the desk one stop. Event filters on both buttons
 * and on the owner catch the cases that deliver no release. m_heldKey decides which key presses
 * and releases count, and the rest are consumed. A positive m_maximumHold caps how long one hold
 * drives the desk.
 */
#include "gui/widget/DeskHoldMover.h"

#include "core/Clock.h"
#include "desk/Controller.h"
#include "gui/widget/PushButton.h"

#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

namespace gui::widget {

namespace {

bool isMoveKey(int key)
{
    return key == Qt::Key_Space || key == Qt::Key_Up || key == Qt::Key_Down;
}

int directionOf(int key)
{
    if (key == Qt::Key_Up)
        return DeskHoldMover::DirectionUp;
    if (key == Qt::Key_Down)
        return DeskHoldMover::DirectionDown;
    return DeskHoldMover::DirectionNone;
}

} // namespace

DeskHoldMover::DeskHoldMover(desk::Controller_& desk, QWidget* owner, PushButton* upButton, PushButton* downButton)
    : QObject(owner)
    , m_desk(desk)
    , m_owner(owner)
    , m_moveTimer(new QTimer(this))
{
    m_moveTimer->setInterval(moveInterval);
    connect(upButton, &PushButton::mousePressed, this, &DeskHoldMover::onButtonUpPressed);
    connect(downButton, &PushButton::mousePressed, this, &DeskHoldMover::onButtonDownPressed);
    connect(upButton, &PushButton::mouseReleased, this, &DeskHoldMover::onButtonReleased);
    connect(downButton, &PushButton::mouseReleased, this, &DeskHoldMover::onButtonReleased);
    // A lost grab (a pop-up, a window switch) delivers no release: watch for it.
    upButton->installEventFilter(this);
    downButton->installEventFilter(this);
    owner->installEventFilter(this);
    connect(m_moveTimer, &QTimer::timeout, this, &DeskHoldMover::onTimerMoveTimeout);
    connect(&m_desk, &desk::Controller_::driverChanged, this, &DeskHoldMover::onDeskDriverChanged);
}

DeskHoldMover::~DeskHoldMover()
{
    // A desk still moving when the mover goes is halted.
    stopMove();
}

void DeskHoldMover::startMove(Direction direction)
{
    m_direction = direction;
    m_moveStartedAt = core::Clock::currentMSecsSinceEpoch();
    // Restarting also resets the hold clock and direction. The first move comes one interval after
    // the press.
    m_moveTimer->start(moveInterval);
}

void DeskHoldMover::stopMove()
{
    m_moveTimer->stop();
    // The desk gets a stop only while a move is active, so overlapping stop causes send it once.
    if (m_direction == DirectionNone)
        return;
    m_direction = DirectionNone;
    m_desk.stop();
}

void DeskHoldMover::onButtonUpPressed()
{
    startMove(DirectionUp);
}

void DeskHoldMover::onButtonDownPressed()
{
    startMove(DirectionDown);
}

void DeskHoldMover::onButtonReleased()
{
    stopMove();
}

void DeskHoldMover::onDeskDriverChanged()
{
    stopMove();
}

void DeskHoldMover::onTimerMoveTimeout()
{
    if (m_direction == DirectionNone)
        return;
    // A release that never arrives (a stuck key, a lost window) must not drive the desk on.
    if (m_maximumHold > 0 && core::Clock::currentMSecsSinceEpoch() - m_moveStartedAt >= m_maximumHold) {
        stopMove();
        return;
    }
    if (m_direction == DirectionUp)
        m_desk.moveUp();
    else
        m_desk.moveDown();
}

bool DeskHoldMover::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (watched == m_owner) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const int direction = directionOf(key->key());
            // Space has no direction, so its press starts nothing, yet its release still stops a
            // move. Auto-repeats of any other key are consumed.
            if (direction == DirectionNone) {
                if (key->isAutoRepeat())
                    return true;
                break;
            }
            // A press that m_heldKey rejects is consumed and does not restart the move.
            if (!m_heldKey.press(key))
                return true;
            startMove(Direction(direction));
        }
        break;
    case QEvent::KeyRelease:
        if (watched == m_owner) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (!isMoveKey(key->key()))
                break;
            if (!m_heldKey.release(key))
                return true;
            stopMove();
        }
        break;
    case QEvent::FocusOut:
        if (watched == m_owner) {
            m_heldKey.forget();
            stopMove();
        }
        break;
    // A Hide on either button or on the owner ends the hold.
    case QEvent::Hide:
        m_heldKey.forget();
        stopMove();
        break;
    case QEvent::UngrabMouse:
        // A lost grab matters only on a button; the owner's is ignored.
        if (watched != m_owner)
            stopMove();
        break;
    default:
        break;
    }
    // Events not consumed above pass to the base handler.
    return QObject::eventFilter(watched, event);
}

} // namespace gui::widget
