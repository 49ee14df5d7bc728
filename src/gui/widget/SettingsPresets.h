#pragma once

#include <QStringList>
#include <QWidget>

class QComboBox;
class QLabel;
class QSpinBox;

namespace data {
struct Settings;
}

namespace gui::widget {

class IconButton;
class Slider;

// The names the presets file may give, shown translated.
extern const char* const builtInPresetNames[6];

// The editor of the sitting and standing durations: a presets list, two minute spin boxes and
// two sliders for the standing share and the posture changes per hour, all kept in step. On the
// settings page durations that match no preset show as "Custom"; a wizard page allows presets
// only and hides the details.
class SettingsPresets : public QWidget
{
    Q_OBJECT

public:
    explicit SettingsPresets(QWidget* parent = nullptr);

    void loadData(const data::Settings& settings, bool allowCustom);
    int sittingDuration() const;
    int standingDuration() const;

    bool isDetailVisible() const;

signals:
    void settingsChanged();

private slots:
    void onSliderValueChanged(int value);
    void onSpinDurationValueChanged(int value);
    void onComboPresetsIndexChanged(int index);
    void onButtonPresetsClicked();

private:
    void setDetailVisible(bool visible);
    void updateLabels();
    void updateCombo();
    void syncSliders();
    QString presetText(const QString& name) const;

    QStringList m_translatedNames;
    QComboBox* m_comboPresets;
    IconButton* m_buttonPresets;
    QWidget* m_detail;
    QSpinBox* m_spinSitting;
    QSpinBox* m_spinStanding;
    Slider* m_sliderStanding;
    Slider* m_sliderChange;
    QLabel* m_labelStanding;
    QLabel* m_labelChange;
    int m_presetCount = 0;
    bool m_allowCustom = true;
};

} // namespace gui::widget
