#pragma once

#include <QWidget>

class QLabel;
class QSpinBox;
class QTimer;

namespace desk {
class Controller_;
}

namespace gui::widget {

class PushButton;

// The sitting- or standing-height control of the wizards: instructions, up and down buttons
// (and arrow keys) that move the desk only while they are held, the live height, and the
// number shown on the desk's own display; the desk is the one its owner hands it.
class DeskHeightAdjuster : public QWidget
{
    Q_OBJECT

public:
    enum Direction
    {
        DirectionNone = 0,
        DirectionUp = 1,
        DirectionDown = 2
    };

    DeskHeightAdjuster(desk::Controller_& desk, bool standing, bool inConfigurationWizard, QWidget* parent = nullptr);
    ~DeskHeightAdjuster() override;

    void loadData();
    int value() const;

    int direction() const { return m_direction; }
    PushButton* upButton() const { return m_upButton; }
    PushButton* downButton() const { return m_downButton; }
    QLabel* heightLabel() const { return m_heightLabel; }
    QSpinBox* heightSpin() const { return m_heightSpin; }
    QWidget* buttonsPanel() const { return m_buttonsPanel; }
    QWidget* typedHeightPanel() const { return m_typedHeightPanel; }
    QLabel* instructionLabel(int index) const { return m_instructionLabels[index]; }

public slots:
    void onButtonUpPressed();
    void onButtonDownPressed();
    void onButtonReleased();
    void onDeskPositionChanged();
    void onTimerMoveTimeout();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startMove(Direction direction);
    // Ends a requested move with exactly one stop; nothing when no move was requested.
    void stopMove();

    desk::Controller_& m_desk;
    PushButton* m_upButton;
    PushButton* m_downButton;
    QLabel* m_heightLabel;
    QLabel* m_instructionLabels[4];
    QSpinBox* m_heightSpin;
    QTimer* m_moveTimer;
    QWidget* m_buttonsPanel;
    QWidget* m_typedHeightPanel;
    bool m_standing;
    bool m_inConfigurationWizard;
    int m_direction = DirectionNone;
};

} // namespace gui::widget
