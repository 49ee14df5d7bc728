/*
 * Edits the sitting and standing durations in minutes three ways, kept in step: a preset combo,
 * two spin boxes, and sliders for the standing share and the postural changes per hour. A slider
 * move converts proportions to minutes and writes the spins, and a spin change converts minutes
 * back and moves the sliders. Each path emits settingsChanged, then rebuilds the combo to match
 * the spins, adding a disabled "Custom" entry when nothing matches and custom values are allowed.
 * QSignalBlocker guards the programmatic writes so these paths do not feed back into one another.
 */
#include "gui/widget/SettingsPresets.h"

#include "data/PresetsDataStore.h"
#include "data/Settings.h"
#include "gui/Fonts.h"
#include "gui/Proportions.h"
#include "gui/Resources.h"
#include "gui/widget/IconButton.h"
#include "gui/widget/Slider.h"
#include "gui/widget/SpinBox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <cmath>

namespace gui::widget {

// QT_TRANSLATE_NOOP lets the translation tools collect these under this class's context, while the
// array keeps the untranslated text that stored preset names are compared against.
const char* const builtInPresetNames[6] = {
    QT_TRANSLATE_NOOP("gui::widget::SettingsPresets", "Beginner (5 mins standing per hour)"),
    QT_TRANSLATE_NOOP("gui::widget::SettingsPresets", "Beginner (10 mins standing per hour)"),
    QT_TRANSLATE_NOOP("gui::widget::SettingsPresets", "Intermediate (15 mins standing per hour)"),
    QT_TRANSLATE_NOOP("gui::widget::SettingsPresets", "Intermediate (20 mins standing per hour)"),
    QT_TRANSLATE_NOOP("gui::widget::SettingsPresets", "Expert (25 mins standing per hour)"),
    QT_TRANSLATE_NOOP("gui::widget::SettingsPresets", "Expert (30 mins standing per hour)"),
};

namespace {

constexpr int kMinutesMin = 1;
constexpr int kMinutesMax = 120;
// Item data of the "Custom" combo entry, which sits after the last real preset.
const char* const kCustomData = "Custom";

// Truncates toward zero, so 27.9 minutes becomes 27.
int cut(double value)
{
    return int(std::trunc(value));
}

Slider* makeSlider(QWidget* parent, int min, int max, int low, int high)
{
    auto* slider = new Slider(parent);
    slider->setRange(min, max);
    slider->setRecommendedRange(low, high);
    slider->setLeftText(SettingsPresets::tr("less"));
    slider->setRightText(SettingsPresets::tr("more"));
    slider->setRecommendedText(SettingsPresets::tr("recommended"));
    slider->setToolTip(SettingsPresets::tr("Try to keep the slider in the recommended area"));
    return slider;
}

QSpinBox* makeSpin(QWidget* parent)
{
    auto* spin = new SpinBox(parent);
    spin->setRange(kMinutesMin, kMinutesMax);
    return spin;
}

// Heading and status label, then the slider indented under them.
QLayout* sliderBlock(QWidget* parent, const QString& heading, QLabel* status, Slider* slider)
{
    auto* title = new QLabel(heading, parent);
    setFont(title, FontHeading);
    status->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* top = new QHBoxLayout;
    top->addWidget(title);
    top->addWidget(status, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addSpacing(20);
    bottom->addWidget(slider, 1);
    auto* block = new QVBoxLayout;
    block->addLayout(top);
    block->addSpacing(10);
    block->addLayout(bottom);
    return block;
}

} // namespace

SettingsPresets::SettingsPresets(QWidget* parent)
    : QWidget(parent)
{
    for (const char* name : builtInPresetNames)
        m_translatedNames.append(tr(name));

    m_comboPresets = new QComboBox(this);
    m_buttonPresets = new IconButton(this, resourcePath(ResourceButtonItemCollapsed16), 16);
    m_buttonPresets->setCursor(Qt::PointingHandCursor);

    m_detail = new QWidget(this);
    m_spinSitting = makeSpin(m_detail);
    m_spinStanding = makeSpin(m_detail);
    // Standing share in percent: 1 to 99, recommended 20 to 50.
    m_sliderStanding = makeSlider(m_detail, 1, 99, 20, 50);
    // Changes per hour in tenths: 5 to 60 means 0.5 to 6.0, recommended 2.0 to 4.0.
    m_sliderChange = makeSlider(m_detail, 5, 60, 20, 40);
    m_labelStanding = new QLabel(m_detail);
    m_labelChange = new QLabel(m_detail);
    m_labelStanding->setObjectName(QStringLiteral("standingShare"));
    m_labelChange->setObjectName(QStringLiteral("changesPerHour"));

    auto* comboRow = new QHBoxLayout;
    comboRow->setContentsMargins(0, 0, 0, 0);
    comboRow->addWidget(m_comboPresets, 3);
    comboRow->addWidget(m_buttonPresets);
    comboRow->addStretch(1);

    // The two durations on two lines: on one they would not fit the main window's width.
    auto* durations = new QGridLayout;
    durations->addWidget(new QLabel(tr("Prompt me to change position after sitting for"), m_detail), 0, 0);
    durations->addWidget(m_spinSitting, 0, 1);
    durations->addWidget(new QLabel(tr("mins"), m_detail), 0, 2);
    durations->addWidget(new QLabel(tr("or standing for"), m_detail), 1, 0, Qt::AlignRight);
    durations->addWidget(m_spinStanding, 1, 1);
    durations->addWidget(new QLabel(tr("mins"), m_detail), 1, 2);
    durations->setColumnStretch(3, 1);

    auto* blocks = new QVBoxLayout;
    blocks->addLayout(sliderBlock(m_detail, tr("Stand"), m_labelStanding, m_sliderStanding));
    blocks->addSpacing(10);
    blocks->addLayout(sliderBlock(m_detail, tr("Change"), m_labelChange, m_sliderChange));
    auto* slidersRow = new QHBoxLayout;
    slidersRow->addLayout(blocks, 6);
    slidersRow->addStretch(2);

    auto* detailLayout = new QVBoxLayout(m_detail);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    detailLayout->addLayout(durations);
    detailLayout->addSpacing(10);
    detailLayout->addLayout(slidersRow);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(comboRow);
    layout->addWidget(m_detail);
    layout->addStretch(1);

    // Runs before the connections below, so setting the sliders and labels from the spins' initial
    // values triggers no handler.
    syncSliders();
    updateLabels();

    connect(m_spinSitting, qOverload<int>(&QSpinBox::valueChanged), this, &SettingsPresets::onSpinDurationValueChanged);
    connect(m_spinStanding, qOverload<int>(&QSpinBox::valueChanged), this,
            &SettingsPresets::onSpinDurationValueChanged);
    connect(m_sliderStanding, &Slider::valueChanged, this, &SettingsPresets::onSliderValueChanged);
    connect(m_sliderChange, &Slider::valueChanged, this, &SettingsPresets::onSliderValueChanged);
    connect(m_comboPresets, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &SettingsPresets::onComboPresetsIndexChanged);
    connect(m_buttonPresets, &IconButton::clicked, this, &SettingsPresets::onButtonPresetsClicked);
    // An entry out of range changes no value, and one back in range may bring back the value from
    // before it: the labels follow the text itself.
    for (QSpinBox* spin : {m_spinSitting, m_spinStanding})
        connect(spin->findChild<QLineEdit*>(), &QLineEdit::textChanged, this, &SettingsPresets::updateLabels);
}

void SettingsPresets::loadData(const data::Settings& settings, bool allowCustom)
{
    m_allowCustom = allowCustom;
    m_spinSitting->setValue(int(settings.SittingDuration));
    m_spinStanding->setValue(int(settings.StandingDuration));
    updateLabels();
    updateCombo();
    // The detail pane opens by itself only when the combo sits on the Custom entry, which
    // updateCombo places at index m_presetCount.
    setDetailVisible(m_allowCustom && m_comboPresets->currentIndex() == m_presetCount);
    // On a preset index this rewrites the spins with that preset's durations, and on the Custom
    // entry it returns early. Without custom values, unmatched durations select index 0, so this
    // call replaces them with the first preset's values.
    onComboPresetsIndexChanged(m_comboPresets->currentIndex());
}

int SettingsPresets::sittingDuration() const
{
    return m_spinSitting->value();
}

int SettingsPresets::standingDuration() const
{
    return m_spinStanding->value();
}

// isHidden reflects only this widget's own hide state, so the answer holds while the enclosing tab
// is not shown, where isVisible would report false.
bool SettingsPresets::isDetailVisible() const
{
    return !m_detail->isHidden();
}

void SettingsPresets::onSliderValueChanged(int)
{
    // Slider positions 25 and 30 give a 25% standing share at 3.0 changes per hour, which
    // durationsFromProportions turns into minutes.
    const Durations d = durationsFromProportions(m_sliderStanding->value(), m_sliderChange->value() / 10.0);
    {
        // Blocked so onSpinDurationValueChanged does not run syncSliders, which would move the
        // slider being dragged to a position derived from the truncated minutes.
        const QSignalBlocker sitting(m_spinSitting);
        const QSignalBlocker standing(m_spinStanding);
        m_spinSitting->setValue(cut(d.sitting));
        m_spinStanding->setValue(cut(d.standing));
    }
    emit settingsChanged();
    updateLabels();
    updateCombo();
}

void SettingsPresets::onSpinDurationValueChanged(int)
{
    syncSliders();
    emit settingsChanged();
    updateLabels();
    updateCombo();
}

void SettingsPresets::onComboPresetsIndexChanged(int index)
{
    const data::Presets presets = data::presets();
    // Index is -1 on an empty combo and presets.size() on the Custom entry; neither has durations
    // to apply.
    if (index < 0 || index >= presets.size())
        return;
    // A setValue that changes the value runs onSpinDurationValueChanged, which emits
    // settingsChanged and rebuilds the combo.
    m_spinSitting->setValue(int(presets.at(index).sit));
    m_spinStanding->setValue(int(presets.at(index).stand));
    // A preset was chosen, so "Custom" no longer applies.
    if (m_comboPresets->count() > presets.size()) {
        const QSignalBlocker blocker(m_comboPresets);
        m_comboPresets->removeItem(m_comboPresets->count() - 1);
    }
}

void SettingsPresets::onButtonPresetsClicked()
{
    setDetailVisible(m_detail->isHidden());
}

void SettingsPresets::setDetailVisible(bool visible)
{
    m_detail->setVisible(visible);
    m_buttonPresets->setIcon(resourcePath(visible ? ResourceButtonItemExpanded16 : ResourceButtonItemCollapsed16), 16);
}

void SettingsPresets::syncSliders()
{
    const Proportions p = proportionsFromDurations(m_spinSitting->value(), m_spinStanding->value());
    // Blocked so moving the sliders does not run onSliderValueChanged, which would write the spins
    // again from truncated proportions.
    const QSignalBlocker standing(m_sliderStanding);
    const QSignalBlocker change(m_sliderChange);
    m_sliderStanding->setValue(cut(p.standingPercent));
    // Scaled to the slider's tenths: 2.57 changes per hour gives position 25.
    m_sliderChange->setValue(cut(p.changesPerHour * 10));
}

void SettingsPresets::updateLabels()
{
    // No share of minutes that cannot be stored.
    if (!m_spinSitting->hasAcceptableInput() || !m_spinStanding->hasAcceptableInput()) {
        m_labelStanding->clear();
        m_labelChange->clear();
        return;
    }
    m_labelStanding->setText(tr("%1% of time using computer").arg(m_sliderStanding->value()));
    const double changes = m_sliderChange->value() / 10.0;
    // Two significant digits from 1 upward and one below, so position 25 shows "2.5", 30 shows "3"
    // and 5 shows "0.5".
    m_labelChange->setText(
        tr("%1 postural changes per hour").arg(QLocale().toString(changes, 'g', changes >= 1.0 ? 2 : 1)));
}

// Built-in names stored untranslated are shown in the current language; any other name is shown as
// stored.
QString SettingsPresets::presetText(const QString& name) const
{
    for (int i = 0; i < m_translatedNames.size(); ++i) {
        if (name == QLatin1String(builtInPresetNames[i]))
            return m_translatedNames.at(i);
    }
    return name;
}

void SettingsPresets::updateCombo()
{
    // Blocked so clearing and refilling the combo does not run onComboPresetsIndexChanged, which
    // would overwrite the spins with a preset's durations.
    const QSignalBlocker blocker(m_comboPresets);
    const data::Presets presets = data::presets();
    m_presetCount = presets.size();
    m_comboPresets->clear();
    for (const data::Preset& preset : presets)
        m_comboPresets->addItem(presetText(preset.name));
    // -1 when the current minutes match no preset.
    const int id = presets.findId(unsigned(m_spinSitting->value()), unsigned(m_spinStanding->value()));
    if (id == -1 && m_allowCustom) {
        m_comboPresets->addItem(tr("Custom"), QString::fromLatin1(kCustomData));
        const int custom = m_comboPresets->count() - 1;
        m_comboPresets->setCurrentIndex(custom);
        // Disabled so Custom can be shown as current but not picked from the list; the cast check
        // skips this when the model is not a QStandardItemModel.
        if (auto* model = qobject_cast<QStandardItemModel*>(m_comboPresets->model()))
            model->item(custom)->setEnabled(false);
    } else {
        m_comboPresets->setCurrentIndex(id == -1 ? 0 : id);
    }
    // Without custom values only the preset combo stays usable: the detail pane and its toggle
    // button are hidden.
    if (!m_allowCustom)
        m_detail->hide();
    m_buttonPresets->setVisible(m_allowCustom);
}

} // namespace gui::widget
