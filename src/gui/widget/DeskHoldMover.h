#pragma once

#include "gui/widget/HeldKey.h"

#include <QObject>

class QWidget;
class QTimer;

namespace desk {
class Controller_;
}

namespace gui::widget {

class PushButton;

// Moves the desk while an up or down button, or the Up or Down key on its owner, is held: a
// move command every 20 ms, and one stop when the hold ends (button or key released, the owner
// losing the focus or hidden, a lost mouse grab, a new desk driver, destruction). The owner is
// its parent; repeats of a held key (HeldKey), presses and releases alike, are dropped before the
// owner sees them.
class DeskHoldMover : public QObject
{
    Q_OBJECT

public:
    enum Direction
    {
        DirectionNone = 0,
        DirectionUp = 1,
        DirectionDown = 2
    };

    static constexpr int moveInterval = 20;

    DeskHoldMover(desk::Controller_& desk, QWidget* owner, PushButton* upButton, PushButton* downButton);
    ~DeskHoldMover() override;

    int direction() const { return m_direction; }
    // A hold longer than this ends as a release would; 0 lets it last.
    void setMaximumHold(qint64 milliseconds) { m_maximumHold = milliseconds; }

    void startMove(Direction direction);
    // Ends a requested move with exactly one stop; nothing when no move was requested.
    void stopMove();

public slots:
    void onButtonUpPressed();
    void onButtonDownPressed();
    void onButtonReleased();
    void onDeskDriverChanged();
    void onTimerMoveTimeout();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    desk::Controller_& m_desk;
    QWidget* m_owner;
    QTimer* m_moveTimer;
    HeldKey m_heldKey;
    int m_direction = DirectionNone;
    qint64 m_maximumHold = 0;
    qint64 m_moveStartedAt = 0;
};

} // namespace gui::widget
