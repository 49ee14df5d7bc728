/*
 * Declares the direction picture. The show calls choose a state and picture, the accessors report
 * the state, the picture top, the tick limit and whether the timer runs, and the two signals pass
 * mouse presses and releases on.
 */
#pragma once

#include <QPixmap>
#include <QWidget>

class QTimer;

namespace gui::widget {

// The picture of the way to move the desk; it bounces while a move is expected, then settles
// in the middle.
class DeskDirectionIndicator : public QWidget
{
    Q_OBJECT

public:
    explicit DeskDirectionIndicator(QWidget* parent = nullptr);

    void showMoveUp();
    void showMoveDown();
    void showUnknown();
    void showSitting();
    void showStanding();
    void showTooLow();
    void showTooHigh();
    void stop();
    bool isMoveUp() const;
    bool isMoveDown() const;
    bool isUnknown() const;

    int state() const { return m_state; }
    int pictureTop() const { return m_y; }
    bool isAnimating() const;
    unsigned int tickLimit() const { return m_tickLimit; }

signals:
    void mousePressed();
    void mouseReleased();

public slots:
    void onTimerTimeout();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void startMove(int state);
    void showStill(int state);
    void step();

    QTimer* m_timer;
    QPixmap m_picture;
    // Holds the resource id of the shown picture, or 0 before any show call.
    int m_state = 0;
    // A value of 0 makes the next timeout re-centre the picture and set the step.
    unsigned int m_tick = 0;
    unsigned int m_tickLimit = 0;
    int m_step = 0;
    // The picture's top in widget coordinates, where paintEvent draws it.
    int m_y = 0;
};

} // namespace gui::widget
