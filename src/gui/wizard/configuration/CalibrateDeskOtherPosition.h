#pragma once

#include "gui/wizard/PageBase.h"

class QLabel;
class QSpinBox;
class QTimer;

namespace gui::widget {
class PushButton;
}

namespace gui::wizard::configuration {

// The second reading of the desk's display, once the desk has moved far enough from the first;
// from the two the page infers the display's unit and the height offset. The desk can be moved
// from here while a button or arrow key is held.
class CalibrateDeskOtherPosition : public PageBase
{
    Q_OBJECT

public:
    enum Direction
    {
        DirectionNone = 0,
        DirectionUp = 1,
        DirectionDown = 2
    };

    // Raw units the desk must move away from the first reading.
    static constexpr int minimumMove = 500;
    static constexpr int moveInterval = 20;
    // A held button or key moves the desk for at most this long.
    static constexpr qint64 maximumHoldMs = 30000;

    explicit CalibrateDeskOtherPosition(QWidget* parent);
    ~CalibrateDeskOtherPosition() override;

    void initializePage() override;
    void cleanupPage() override;
    bool isComplete() const override;
    bool validatePage() override;
    int nextId() const override;

    int direction() const { return m_direction; }
    QSpinBox* displaySpin() const { return m_display; }
    QWidget* numberRow() const { return m_numberRow; }
    QLabel* instruction() const { return m_instruction; }
    widget::PushButton* upButton() const { return m_up; }
    widget::PushButton* downButton() const { return m_down; }

public slots:
    void onButtonUpPressed();
    void onButtonDownPressed();
    void onButtonReleased();
    void onDeskPositionChanged();
    void onTimerMoveTimeout();
    void onSpinHeightValueChanged(int value);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool hasMoved() const;
    void startMove(Direction direction);
    // Ends a requested move with exactly one stop; nothing when no move was requested.
    void stopMove();

    QWidget* m_numberRow;
    QSpinBox* m_display;
    QLabel* m_statusIcon;
    QLabel* m_instruction;
    widget::PushButton* m_up;
    widget::PushButton* m_down;
    QTimer* m_moveTimer;
    int m_direction = DirectionNone;
    qint64 m_moveStartedAt = 0;
    bool m_moved = false;
};

} // namespace gui::wizard::configuration
