#pragma once

#include "gui/Resources.h"
#include "gui/dialog/Base.h"

class QLabel;
class QTimer;

namespace gui::widget {
class IconButton;
class Label;
} // namespace gui::widget

namespace gui::dialog {

// The reminder to change posture: a small frameless picture that springs into view at the
// bottom right of the screen, bounces until it settles, jumps again now and then while the mouse
// is far away, turns more urgent in three overdue stages and finally blinks. A click on the
// picture starts the adjustment; the close button postpones or ignores the reminder.
class Warning : public Base
{
    Q_OBJECT

public:
    // An animation that has not settled after this many steps settles at once (a window manager
    // that keeps the window from its floor would otherwise keep it bouncing for ever).
    static constexpr int kMaxDropSteps = 300;
    static constexpr int kMoveInterval = 33;
    static constexpr int kBounces = 5;
    static constexpr int kBlinkCycle = 120;

    explicit Warning(QWidget* parent = nullptr);

    // Where a reminder of the given size rests in the free area when it has no place of its own.
    static QRect restingGeometry(const QRect& available, const QSize& size);

    int floorY() const { return m_floorY; }
    int topY() const { return m_topY; }
    int velocity() const { return m_velocity; }
    int bounces() const { return m_bounces; }
    int stage() const { return m_stage; }
    unsigned int blinkCounter() const { return m_blinkCounter; }
    // The registry picture the posture picture was last drawn from.
    ResourceId imageId() const { return m_imageId; }

public slots:
    void onLabelImageEnter();
    void onLabelImageLeave();
    void onLabelImageClicked();
    void onLabelImageContextMenu(const QPoint& pos);
    void onButtonCloseClicked();
    void onButtonSettingsClicked();
    void onTimeoutBounce();
    void onTimeoutMove();
    void onTimeoutOverdue();
    void onHotkey();

protected:
    void configureAppearance() override;
    void createWidgets() override;
    void createLayout() override;
    void connectSignals() override;
    void loadWidgetData() override;
    void positionWidget() override;

    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void finishDrop();
    bool isCursorFar() const;
    void setImage(ResourceId id);
    void showStageImage();
    void paintHotkey(QPixmap& pixmap) const;
    void postponeOrIgnore();
    void stopAnimation();
    void countHelpShown();

    QLabel* m_frameLabel;
    widget::Label* m_imageLabel;
    QWidget* m_bar;
    widget::IconButton* m_closeButton;
    widget::IconButton* m_settingsButton;
    QTimer* m_moveTimer;
    QTimer* m_bounceTimer;
    QTimer* m_overdueTimer;
    int m_floorY;
    int m_topY;
    int m_velocity;
    int m_bounces;
    int m_stage;
    unsigned int m_blinkCounter;
    int m_steps;
    bool m_imageHovered;
    ResourceId m_imageId;
};

} // namespace gui::dialog
