#pragma once

#include "gui/wizard/PageBase.h"

class QLabel;
class QSpinBox;

namespace gui::widget {
class DeskHoldMover;
class PushButton;
} // namespace gui::widget

namespace gui::wizard::configuration {

// The second reading of the desk's display, once the desk has moved far enough from the first;
// from the two the page infers the display's unit and the height offset. The desk can be moved
// from here while a button or arrow key is held.
class CalibrateDeskOtherPosition : public PageBase
{
    Q_OBJECT

public:
    // Raw units the desk must move away from the first reading.
    static constexpr int minimumMove = 500;
    // A held button or key moves the desk for at most this long.
    static constexpr qint64 maximumHoldMs = 30000;

    explicit CalibrateDeskOtherPosition(QWidget* parent);

    void initializePage() override;
    void cleanupPage() override;
    bool isComplete() const override;
    bool validatePage() override;
    int nextId() const override;

    widget::DeskHoldMover* holdMover() const { return m_holdMover; }
    QSpinBox* displaySpin() const { return m_display; }
    QWidget* numberRow() const { return m_numberRow; }
    QLabel* instruction() const { return m_instruction; }
    widget::PushButton* upButton() const { return m_up; }
    widget::PushButton* downButton() const { return m_down; }

public slots:
    void onDeskPositionChanged();
    void onSpinHeightValueChanged(int value);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool hasMoved() const;
    bool isFirstNumber() const;
    int expectedNumber(int position) const;

    QWidget* m_numberRow;
    QSpinBox* m_display;
    QLabel* m_statusIcon;
    // Why Next waits while the number is still the first reading.
    QLabel* m_sameNumber;
    QLabel* m_instruction;
    widget::PushButton* m_up;
    widget::PushButton* m_down;
    widget::DeskHoldMover* m_holdMover;
    bool m_moved = false;
    // The desk position the number was last brought up to; the number the user typed stays
    // until the desk moves again.
    int m_numberPosition = -1;
};

} // namespace gui::wizard::configuration
