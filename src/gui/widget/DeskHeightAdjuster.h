#pragma once

#include <QWidget>

class QLabel;
class QSpinBox;

namespace desk {
class Controller_;
}

namespace gui::widget {

class DeskHoldMover;
class PushButton;

// The sitting- or standing-height control of the wizards: instructions, up and down buttons
// (and arrow keys) that move the desk only while they are held, the live height, and the
// number shown on the desk's own display; the desk is the one its owner hands it.
class DeskHeightAdjuster : public QWidget
{
    Q_OBJECT

public:
    DeskHeightAdjuster(desk::Controller_& desk, bool standing, bool inConfigurationWizard, QWidget* parent = nullptr);

    void loadData();
    int value() const;
    // Whether the height is the typed one: only in the setup without a connected desk, where the
    // move buttons give way to the entry box; everywhere else it is the desk's.
    bool takesTypedHeight() const;

    DeskHoldMover* holdMover() const { return m_holdMover; }
    PushButton* upButton() const { return m_upButton; }
    PushButton* downButton() const { return m_downButton; }
    QLabel* heightLabel() const { return m_heightLabel; }
    QSpinBox* heightSpin() const { return m_heightSpin; }
    QWidget* buttonsPanel() const { return m_buttonsPanel; }
    QWidget* typedHeightPanel() const { return m_typedHeightPanel; }
    QLabel* instructionLabel(int index) const { return m_instructionLabels[index]; }

public slots:
    void onDeskPositionChanged();

protected:
    // While shown, the desk is read at full pace.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    desk::Controller_& m_desk;
    PushButton* m_upButton;
    PushButton* m_downButton;
    QLabel* m_heightLabel;
    QLabel* m_instructionLabels[4];
    QSpinBox* m_heightSpin;
    QLabel* m_unitLabel;
    DeskHoldMover* m_holdMover;
    QWidget* m_buttonsPanel;
    QWidget* m_typedHeightPanel;
    bool m_standing;
    bool m_inConfigurationWizard;
};

} // namespace gui::widget
