#pragma once

#include <QList>
#include <QVariant>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace data {
struct Settings;
}
namespace gui::dialog {
class MainHost;
}

namespace gui::widget {

class SettingsPresets;

// The Settings tab: edits the per-user settings, written only by Apply (or the main window's
// apply question), and starts the height, shortcut and calibration wizards through signals.
class Settings : public QWidget
{
    Q_OBJECT

public:
    explicit Settings(dialog::MainHost& host, QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;

    bool loadData();
    // False when an entry cannot be stored as shown: nothing is written then.
    bool saveData();
    bool isApplyDisabled() const;

    void updateSittingPosition();
    void updateStandingPosition();
    void updateHotkey();
    void updateDeskCalibration();

    unsigned int weight() const { return m_weight; }

signals:
    void sittingPositionChangeRequest();
    void standingPositionChangeRequest();
    void calibrateDeskRequest();
    void hotkeyChangeRequest();
    void settingsChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private slots:
    void onComboDeskDriverIndexChanged(int index);
    void onComboDisplayUnitIndexChanged(int index);
    void onComboUserWeightIndexChanged(int index);
    void onButtonGetPositionSittingClicked();
    void onButtonGetPositionStandingClicked();
    void onButtonHotkeyClicked();
    void onButtonCalibrateDeskClicked();
    void onWidgetValueChanged(int value);
    void onCheckStateChanged(int state);
    void onCheckConnectedDeskStateChanged(int state);
    void onCheckDisplayDeskHeightStateChanged(int state);
    void onButtonApplyClicked();
    void onSettingsPresetsChanged();

private:
    QWidget* createBasicTab();
    QWidget* createAdvancedTab();
    QWidget* createPreferencesTab();
    void connectSignals();
    QLabel* rowLabel(QWidget* control, const QString& text);
    void setControlEnabled(QWidget* control, bool enabled);
    void refreshHeightLabels(const data::Settings& settings);
    void showHotkey(const QString& hotkey);
    void setApplyEnabled(bool enabled);
    bool isMetric() const;
    // False, with the user told which entry to mend, when a field cannot be stored as shown.
    bool areEntriesValid();

    dialog::MainHost& m_host;
    QTabWidget* m_tabs;
    QLabel* m_labelSittingHeight;
    QLabel* m_labelStandingHeight;
    QSpinBox* m_spinSittingDisplay;
    QSpinBox* m_spinStandingDisplay;
    QLabel* m_labelSittingUnit;
    QLabel* m_labelStandingUnit;
    QPushButton* m_buttonSitting;
    QPushButton* m_buttonStanding;
    QCheckBox* m_checkHotkey;
    QPushButton* m_buttonHotkey;
    SettingsPresets* m_presets;
    QWidget* m_groupDeskController;
    QComboBox* m_comboDeskController;
    QCheckBox* m_checkConnectedDesk;
    QCheckBox* m_checkAlwaysIgnoreDeskError;
    QComboBox* m_comboDeskAutoAdjust;
    QCheckBox* m_checkDeskHasDisplay;
    QCheckBox* m_checkDeskHasPresets;
    QCheckBox* m_checkDisplayDeskHeight;
    QComboBox* m_comboLanguage;
    QComboBox* m_comboTimerMode;
    QComboBox* m_comboStartPosition;
    QSpinBox* m_spinPostponeDuration;
    QSpinBox* m_spinPostpones;
    QComboBox* m_comboDisplayUnit;
    QComboBox* m_comboUserWeight;
    QLabel* m_labelWeightUnit;
    QPushButton* m_buttonCalibrate;
    QPushButton* m_buttonApply;
    QList<QLabel*> m_rowLabels;
    unsigned int m_weight = 74;
    // The language entry the last load selected (invalid when none): Apply stores another only.
    QVariant m_shownLanguage;
    bool m_loading = false;
};

} // namespace gui::widget
