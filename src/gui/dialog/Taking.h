#pragma once

#include "gui/dialog/Base.h"
#include "gui/widget/HeldKey.h"
#include "recorder/EventKeyboard.h"
#include "recorder/EventMouse.h"

#include <QRect>

class QLabel;
class QPushButton;
class QSpacerItem;
class QTimer;
class QVBoxLayout;

namespace core {
class DebounceTimer;
}
namespace gui::widget {
class DeskDirectionIndicator;
class DeskIndicator;
class FitArea;
class IconButton;
class Statistics;
class Toggle;
} // namespace gui::widget

namespace gui::dialog {

// The window in which the user changes posture: where the desk is and which way it should go,
// the desk moved while a key or the mouse is held (or on its own in automatic mode), a close of
// its own shortly after the desk arrives, and the posture the user ended in told to the state
// machine. Desks that cannot report their height get "I'm sitting" / "I'm standing" buttons.
class Taking : public Base
{
    Q_OBJECT

public:
    static constexpr ushort DirectionSitting = 1;
    static constexpr ushort DirectionStanding = 2;
    // Seconds in the previous posture above which an unprompted change counts as voluntary.
    static constexpr quint32 kVoluntaryChangeSeconds = 300;

    explicit Taking(QWidget* parent = nullptr);

    // The controller's automatic-adjust action, right after the machine took the prompt.
    void startAutoAdjust();
    void moveDesk(ushort direction);
    void showKeyboardHelp();

    // Where the statistics panel goes; shown only once it holds one. Its figures are loaded
    // again with every load of the dialog.
    void setStatisticsWidget(widget::Statistics* widget);

    bool isKeyHeld() const { return m_keyHeld; }
    int autoMode() const { return m_autoMode; }
    bool hasMoved() const { return m_moved; }
    unsigned int startPosture() const { return m_startPosture; }
    // On: up to the standing preset; off: down to the sitting preset.
    bool isDirectionUp() const;

public slots:
    void onButtonCloseClicked();
    void onButtonStandbyClicked();
    void onButtonSettingsClicked();
    void onLabelImageMousePressed();
    void onLabelImageMouseReleased();
    void onDeskPositionChanged();
    void onDeskDriverChanged();
    void onToggleMoveDirectionToggled();
    void onButtonSitClicked();
    void onButtonStandClicked();
    void onTimerShowPosturaButtonTimeout();
    void onCheckDontShowStateChanged(int state);
    void onAutoClose();
    void onKeyboardUse(const recorder::EventKeyboardPtr& evt);
    void onMouseUse(const recorder::EventMousePtr& evt);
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
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void stopDesk();
    // Moves the desk by the direction toggle once the input that asked for it has been taken in.
    void startMoveAfterInput();
    bool isDeskMoving() const;
    void logDirection() const;
    void standby();
    ushort directionByToggle() const;
    // Gives the free space up, then scrolls, where the area is smaller than the dialog.
    void fitToScreen();
    void settleLayouts();

    QWidget* m_statistics;
    widget::DeskIndicator* m_deskIndicator;
    QWidget* m_deskIndicatorSpacer;
    widget::DeskDirectionIndicator* m_directionIndicator;
    QLabel* m_standingHeightLabel;
    QLabel* m_standingInstructionLabel;
    QLabel* m_sittingHeightLabel;
    QLabel* m_sittingInstructionLabel;
    widget::Toggle* m_directionToggle;
    QPushButton* m_closeButton;
    QPushButton* m_standbyButton;
    QPushButton* m_sittingButton;
    QPushButton* m_standingButton;
    widget::IconButton* m_settingsButton;
    core::DebounceTimer* m_autoClose;
    unsigned int m_startPosture;
    bool m_moved;
    bool m_keyHeld;
    int m_autoMode;
    widget::Statistics* m_statisticsWidget;
    QWidget* m_statisticsColumn = nullptr;
    QVBoxLayout* m_statisticsLayout = nullptr;
    QSpacerItem* m_statisticsSpace = nullptr;
    QWidget* m_gridWidth = nullptr;
    widget::FitArea* m_topArea = nullptr;
    QTimer* m_showButtonsTimer = nullptr;
    bool m_moveRequested = false;
    // In automatic mode a click on the direction picture starts the move, or pauses it when it
    // was moving as the button went down.
    bool m_pressPaused = false;
    // Where the dialog opens: the free area, or the part of it beside the status panel.
    QRect m_area;
    widget::HeldKey m_heldKey;
};

} // namespace gui::dialog
