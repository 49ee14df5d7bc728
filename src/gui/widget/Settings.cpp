/*
 * Builds the settings page: three tabs, each wrapped in a FitArea, and an Apply button that any
 * edit enables. loadData copies the stored settings and the desk controller's capabilities into
 * the controls, then turns Apply off again. saveData checks the entries, writes them at once, and
 * may then run the desk auto adjust wizard and offer a restart for a new language. Sitting and
 * standing heights are taken from the desk's position through requests the page emits, or typed as
 * display values for a manual desk; each row label is tied to its control so they are enabled
 * together.
 */
#include "gui/widget/Settings.h"

#include "analysis/Producers.h"
#include "core/Log.h"
#include "core/Manager.h"
#include "data/ConfigurationDataStore.h"
#include "data/SettingsDataStore.h"
#include "desk/Controller.h"
#include "desk/Types.h"
#include "gui/Actions.h"
#include "gui/Application.h"
#include "gui/Fonts.h"
#include "gui/LanguageInfo.h"
#include "gui/Languages.h"
#include "gui/MessageBox.h"
#include "gui/dialog/MainHost.h"
#include "gui/widget/DeskText.h"
#include "gui/widget/FitArea.h"
#include "gui/widget/SettingsPresets.h"
#include "gui/widget/SpinBox.h"
#include "gui/widget/WeightList.h"
#include "recorder/Listener.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace gui::widget {

namespace {

const core::Log log("gui.widget.Settings");
// The name of the property under which a control stores the index of its label in m_rowLabels.
const char* const kLabelIndex = "LabelIndex";

// Whole centimetres, or inches with one decimal, as the desk widgets write them.
QString heightText(const data::Settings& settings, double inches, double centimetres)
{
    // DisplayUnitDesk 0 means centimetres, as loadData's unit labels show. The centimetres are
    // truncated, so 99.7 shows as 99.
    return settings.DisplayUnitDesk != 0 ? inchesText(inches) : centimetresText(int(centimetres), false);
}

QLabel* heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    setFont(label, FontHeading);
    return label;
}

QSpinBox* spinBox(QWidget* parent, int min, int max)
{
    auto* spin = new SpinBox(parent);
    spin->setRange(min, max);
    return spin;
}

QComboBox* comboBox(QWidget* parent, const QStringList& items)
{
    auto* combo = new QComboBox(parent);
    combo->addItems(items);
    return combo;
}

int comboIndex(unsigned int value, const QComboBox* combo)
{
    // A stored value outside the list falls back to the nearest end: 5 in a three-item combo
    // selects index 2.
    return qBound(0, int(value), combo->count() - 1);
}

} // namespace

Settings::Settings(dialog::MainHost& host, QWidget* parent)
    : QWidget(parent)
    , m_host(host)
{
    // The tabs are built before the Apply button, and connectSignals runs last, once every control
    // exists.
    m_tabs = new QTabWidget(this);
    // On a screen too small for a page it scrolls, the Apply button staying below it.
    m_tabs->addTab(new FitArea(createBasicTab(), m_tabs), tr("Basic"));
    m_tabs->addTab(new FitArea(createAdvancedTab(), m_tabs), tr("Advanced"));
    m_tabs->addTab(new FitArea(createPreferencesTab(), m_tabs), tr("Preferences"));
    m_buttonApply = new QPushButton(tr("Apply"), this);
    m_buttonApply->setObjectName(QStringLiteral("apply"));
    // Apply starts off, and only an edit enables it.
    m_buttonApply->setEnabled(false);

    auto* applyRow = new QHBoxLayout;
    applyRow->addStretch(1);
    applyRow->addWidget(m_buttonApply);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(applyRow);
    connectSignals();
}

QSize Settings::minimumSizeHint() const
{
    // A hint rather than a fixed minimum, so that the window around sees when the contents need more.
    return QWidget::minimumSizeHint().expandedTo(QSize(500, 500));
}

QLabel* Settings::rowLabel(QWidget* control, const QString& text)
{
    // The label is created in the control's parent, so it sits on the same page.
    auto* label = new QLabel(text, control->parentWidget());
    // A long label (or a long translation) wraps instead of being cut off by the page's fixed width.
    label->setWordWrap(true);
    // The label copies the control's tool tip, so the tip must be set before this is called, as
    // the tabs below do.
    label->setToolTip(control->toolTip());
    // The index is the label's position in m_rowLabels, which only grows, so the index stays valid
    // for the page's life.
    control->setProperty(kLabelIndex, m_rowLabels.size());
    m_rowLabels.append(label);
    return label;
}

void Settings::setControlEnabled(QWidget* control, bool enabled)
{
    control->setEnabled(enabled);
    bool ok = false;
    // A control given no label has no such property; toInt then fails, and only the control
    // changes.
    const int index = control->property(kLabelIndex).toInt(&ok);
    if (ok && index >= 0 && index < m_rowLabels.size())
        m_rowLabels.at(index)->setEnabled(enabled);
}

QWidget* Settings::createBasicTab()
{
    auto* page = new QWidget(this);
    m_labelSittingHeight = new QLabel(page);
    m_labelStandingHeight = new QLabel(page);
    m_spinSittingDisplay = spinBox(page, 0, 300);
    m_spinStandingDisplay = spinBox(page, 0, 300);
    m_spinSittingDisplay->setMinimumWidth(50);
    m_spinStandingDisplay->setMinimumWidth(50);
    m_labelSittingUnit = new QLabel(page);
    m_labelStandingUnit = new QLabel(page);
    m_buttonSitting = new QPushButton(tr("Change"), page);
    m_buttonSitting->setToolTip(tr("Use the desk's current position for the sitting height"));
    m_buttonStanding = new QPushButton(tr("Change"), page);
    m_buttonStanding->setToolTip(tr("Use the desk's current position for the standing height"));
    m_checkHotkey = new QCheckBox(page);
    m_checkHotkey->setObjectName(QStringLiteral("hotkey"));
    m_checkHotkey->setMinimumWidth(100);
    m_buttonHotkey = new QPushButton(tr("Change"), page);
    m_presets = new SettingsPresets(page);
    m_groupDeskController = new QWidget(page);
    // The two entries' indexes are the stored DeskControllerId values. The row is hidden from the
    // start.
    m_comboDeskController = comboBox(m_groupDeskController,
                                     {QStringLiteral("Controller %1").arg(0), QStringLiteral("Controller %1").arg(1)});
    auto* controllerRow = new QHBoxLayout(m_groupDeskController);
    controllerRow->addWidget(new QLabel(tr("Desk controller"), m_groupDeskController));
    controllerRow->addWidget(m_comboDeskController);
    m_groupDeskController->hide();

    // One grid for both heights, so their "Change" buttons share a column whatever the labels' widths.
    auto* heights = new QGridLayout;
    // Column 0 is an empty indent of 20 pixels, and column 5 takes the spare width so the rows
    // stay at the left.
    heights->setColumnMinimumWidth(0, 20);
    heights->setColumnStretch(5, 1);
    auto heightRow = [this, heights](int row, const QString& text, QLabel* height, QSpinBox* spin, QLabel* unit,
                                     QPushButton* button) {
        // The label is tied to the spin box, not to the height label or button that share the row.
        heights->addWidget(rowLabel(spin, text), row, 1);
        heights->addWidget(height, row, 2);
        // The spin box and its unit share column 3, and loadData shows either these or the height
        // label with its button.
        auto* typed = new QHBoxLayout;
        typed->addWidget(spin);
        typed->addWidget(unit);
        heights->addLayout(typed, row, 3);
        heights->addWidget(button, row, 4);
    };
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(heading(tr("Workstation height"), page));
    heightRow(0, tr("Sit"), m_labelSittingHeight, m_spinSittingDisplay, m_labelSittingUnit, m_buttonSitting);
    heightRow(1, tr("Stand"), m_labelStandingHeight, m_spinStandingDisplay, m_labelStandingUnit, m_buttonStanding);
    layout->addLayout(heights);
    layout->addWidget(heading(tr("Keyboard shortcut"), page));
    auto* hotkeyRow = new QHBoxLayout;
    hotkeyRow->addSpacing(20);
    hotkeyRow->addWidget(m_checkHotkey);
    hotkeyRow->addWidget(m_buttonHotkey);
    hotkeyRow->addStretch(1);
    layout->addLayout(hotkeyRow);
    layout->addWidget(m_presets);
    layout->addWidget(m_groupDeskController);
    return page;
}

QWidget* Settings::createAdvancedTab()
{
    auto* page = new QWidget(this);
    m_checkConnectedDesk = new QCheckBox(page);
    m_checkConnectedDesk->setObjectName(QStringLiteral("connectedDesk"));
    m_checkConnectedDesk->setToolTip(
        tr("A connected workstation is one with an electronic desk controller that has \nbeen connected via a special "
           "cable to the USB port on your computer. Only \nsupported for workstations using Linak desk controllers "
           "currently"));
    m_checkAlwaysIgnoreDeskError = new QCheckBox(page);
    m_checkAlwaysIgnoreDeskError->setObjectName(QStringLiteral("alwaysIgnoreDeskError"));
    // The item order gives the stored DeskAutoAdjust value, and 0, Disabled, is what saveData
    // checks for the wizard.
    m_comboDeskAutoAdjust =
        comboBox(page, {tr("Disabled"), tr("Move immediately"), tr("Open desk adjust window first")});
    m_checkDeskHasDisplay = new QCheckBox(page);
    m_checkDeskHasDisplay->setObjectName(QStringLiteral("deskHasDisplay"));
    m_checkDeskHasPresets = new QCheckBox(page);
    m_checkDeskHasPresets->setObjectName(QStringLiteral("deskHasPresets"));
    m_checkDisplayDeskHeight = new QCheckBox(page);
    m_checkDisplayDeskHeight->setObjectName(QStringLiteral("displayDeskHeight"));

    auto* grid = new QGridLayout(page);
    grid->addWidget(heading(tr("Connected workstation"), page), 0, 0, 1, 4);
    grid->addWidget(rowLabel(m_checkConnectedDesk, tr("Default to connected workstation")), 1, 1);
    grid->addWidget(m_checkConnectedDesk, 1, 2);
    grid->addWidget(rowLabel(m_checkAlwaysIgnoreDeskError, tr("Always ignore lost workstation connection")), 2, 1);
    grid->addWidget(m_checkAlwaysIgnoreDeskError, 2, 2);
    grid->addWidget(rowLabel(m_comboDeskAutoAdjust, tr("Automatic desk move")), 3, 1);
    grid->addWidget(m_comboDeskAutoAdjust, 3, 2, 1, 2);
    grid->addWidget(heading(tr("Desk controls"), page), 5, 0, 1, 4);
    grid->addWidget(rowLabel(m_checkDeskHasDisplay, tr("Desk control has height display")), 6, 1);
    grid->addWidget(m_checkDeskHasDisplay, 6, 2);
    grid->addWidget(rowLabel(m_checkDeskHasPresets, tr("Desk control has preset buttons")), 7, 1);
    grid->addWidget(m_checkDeskHasPresets, 7, 2);
    grid->addWidget(rowLabel(m_checkDisplayDeskHeight, tr("Show workstation height when adjusting")), 8, 1);
    grid->addWidget(m_checkDisplayDeskHeight, 8, 2);
    grid->setColumnMinimumWidth(0, 20);
    // The labels take the room the combo box leaves, wrapping only when that is too little.
    grid->setColumnStretch(1, 1);
    // Row 9 takes the spare height, so the rows stay at the top.
    grid->setRowStretch(9, 1);
    return page;
}

QWidget* Settings::createPreferencesTab()
{
    auto* page = new QWidget(this);
    m_comboLanguage = new QComboBox(page);
    // Item positions are the stored values: saveData writes currentIndex, and loadData sets it
    // back through comboIndex.
    m_comboTimerMode = comboBox(page, {tr("Elapsed time"), tr("Computer use")});
    m_comboStartPosition = comboBox(page, {tr("Last position"), tr("Sit"), tr("Stand")});
    m_comboStartPosition->setToolTip(
        tr("At the start of the day or after a long break away from the workstation \nyou will be prompted to start "
           "working again in this position. Recommended \noption is 'Stand' i.e. begin each working session standing "
           "before sitting down."));
    m_spinPostponeDuration = spinBox(page, 1, 20);
    m_spinPostpones = spinBox(page, 0, 4);
    m_comboDisplayUnit = comboBox(page, {tr("Metric (cm/kg)"), tr("Imperial (inches/lb)")});
    m_comboUserWeight = new QComboBox(page);
    m_comboUserWeight->setObjectName(QStringLiteral("weight"));
    m_comboUserWeight->setToolTip(tr("Used to calculate your increased calories when standing. Your weight "
                                     "\ninformation is kept private and not recorded in any statistics"));
    // The unit starts as kg; onComboDeskDriverIndexChanged switches it with the display unit.
    m_labelWeightUnit = new QLabel(tr("kg"), page);
    m_buttonCalibrate = new QPushButton(tr("Calibrate workstation height"), page);

    auto* grid = new QGridLayout(page);
    grid->addWidget(heading(tr("Preferences"), page), 0, 0, 1, 4);
    grid->addWidget(rowLabel(m_comboLanguage, tr("Language")), 1, 1);
    grid->addWidget(m_comboLanguage, 1, 2, 1, 2);
    grid->addWidget(rowLabel(m_comboTimerMode, tr("Timer type")), 2, 1);
    grid->addWidget(m_comboTimerMode, 2, 2, 1, 2);
    grid->addWidget(rowLabel(m_comboStartPosition, tr("Preferred start position after break")), 3, 1);
    grid->addWidget(m_comboStartPosition, 3, 2, 1, 2);
    grid->addWidget(rowLabel(m_spinPostponeDuration, tr("Postpone")), 4, 1);
    grid->addWidget(m_spinPostponeDuration, 4, 2);
    grid->addWidget(new QLabel(tr("min"), page), 4, 3);
    grid->addWidget(rowLabel(m_spinPostpones, tr("Can postpone")), 5, 1);
    grid->addWidget(m_spinPostpones, 5, 2);
    grid->addWidget(new QLabel(tr("times"), page), 5, 3);
    grid->addWidget(rowLabel(m_comboDisplayUnit, tr("Display values using")), 6, 1);
    grid->addWidget(m_comboDisplayUnit, 6, 2, 1, 2);
    grid->addWidget(rowLabel(m_comboUserWeight, tr("My weight is")), 7, 1);
    grid->addWidget(m_comboUserWeight, 7, 2);
    grid->addWidget(m_labelWeightUnit, 7, 3);
    // The button spans columns 1 to 3 but keeps its own width at the left.
    grid->addWidget(m_buttonCalibrate, 8, 1, 1, 3, Qt::AlignLeft);
    grid->setColumnMinimumWidth(0, 20);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(9, 1);
    return page;
}

void Settings::connectSignals()
{
    // qOverload picks the int signals, which the overloaded signal names leave ambiguous.
    const auto combo = qOverload<int>(&QComboBox::currentIndexChanged);
    const auto spin = qOverload<int>(&QSpinBox::valueChanged);
    // Two slots on one signal run in the order they were connected, so the lists and labels are
    // refreshed before Apply is enabled.
    connect(m_comboDeskController, combo, this, &Settings::onComboDeskDriverIndexChanged);
    connect(m_comboDeskController, combo, this, &Settings::onWidgetValueChanged);
    connect(m_comboDisplayUnit, combo, this, &Settings::onComboDisplayUnitIndexChanged);
    connect(m_comboDisplayUnit, combo, this, &Settings::onWidgetValueChanged);
    // The weight combo is not among the value-changed ones: its slot records m_weight, then
    // enables Apply.
    connect(m_comboUserWeight, combo, this, &Settings::onComboUserWeightIndexChanged);
    for (QComboBox* c : {m_comboTimerMode, m_comboDeskAutoAdjust, m_comboStartPosition, m_comboLanguage})
        connect(c, combo, this, &Settings::onWidgetValueChanged);
    for (QSpinBox* s : {m_spinSittingDisplay, m_spinStandingDisplay, m_spinPostponeDuration, m_spinPostpones})
        connect(s, spin, this, &Settings::onWidgetValueChanged);
    connect(m_checkConnectedDesk, &QCheckBox::stateChanged, this, &Settings::onCheckConnectedDeskStateChanged);
    connect(m_checkDisplayDeskHeight, &QCheckBox::stateChanged, this, &Settings::onCheckDisplayDeskHeightStateChanged);
    // m_checkHotkey is connected here too, so its slot also enables or disables the shortcut's
    // Change button.
    for (QCheckBox* c : {m_checkAlwaysIgnoreDeskError, m_checkDeskHasDisplay, m_checkDeskHasPresets, m_checkHotkey})
        connect(c, &QCheckBox::stateChanged, this, &Settings::onCheckStateChanged);
    connect(m_buttonSitting, &QPushButton::clicked, this, &Settings::onButtonGetPositionSittingClicked);
    connect(m_buttonStanding, &QPushButton::clicked, this, &Settings::onButtonGetPositionStandingClicked);
    connect(m_buttonHotkey, &QPushButton::clicked, this, &Settings::onButtonHotkeyClicked);
    connect(m_buttonCalibrate, &QPushButton::clicked, this, &Settings::onButtonCalibrateDeskClicked);
    connect(m_buttonApply, &QPushButton::clicked, this, &Settings::onButtonApplyClicked);
    connect(m_presets, &SettingsPresets::settingsChanged, this, &Settings::onSettingsPresetsChanged);
}

bool Settings::isMetric() const
{
    return m_comboDisplayUnit->currentIndex() == 0;
}

bool Settings::isApplyDisabled() const
{
    return !m_buttonApply->isEnabled();
}

void Settings::setApplyEnabled(bool enabled)
{
    m_buttonApply->setEnabled(enabled);
}

void Settings::refreshHeightLabels(const data::Settings& settings)
{
    // The heights come from the desk controller; only the choice of unit comes from the settings.
    desk::Controller_& desk = m_host.desk();
    m_labelSittingHeight->setText(
        heightText(settings, desk.sittingHeightInInches(), desk.sittingHeightInCentimetres()));
    m_labelStandingHeight->setText(
        heightText(settings, desk.standingHeightInInches(), desk.standingHeightInCentimetres()));
}

void Settings::onComboDeskDriverIndexChanged(int index)
{
    log.debug("Selected index %1.", index);
    // Refreshes everything that depends on the display unit, and enables both height buttons and
    // the unit combo.
    m_buttonSitting->setEnabled(true);
    {
        // Blocked so that refilling the list does not run onComboUserWeightIndexChanged, which
        // would recompute m_weight from the new list and enable Apply.
        const QSignalBlocker blocker(m_comboUserWeight);
        fillWeightList(m_comboUserWeight, !isMetric(), m_weight);
    }
    m_labelWeightUnit->setText(isMetric() ? tr("kg") : tr("lb"));
    refreshHeightLabels(data::settings());
    m_spinSittingDisplay->setRange(0, 300);
    m_spinStandingDisplay->setRange(0, 300);
    m_buttonStanding->setEnabled(true);
    m_comboDisplayUnit->setEnabled(true);
}

bool Settings::loadData()
{
    log.debug("Setting widget values from settings.");
    // m_loading stays true to the end, so the presets' change signal does not enable Apply.
    m_loading = true;
    data::Settings settings = data::settings();
    const data::Configuration configuration = data::configuration();
    desk::Controller_& desk = m_host.desk();

    // Without a driver, the stored flags are left as they are. With one, a desk lacking a control
    // panel or movement cannot keep the display or presets flag, and the corrected flags are
    // stored straight away.
    if (desk.hasDriver()) {
        if (!desk.hasCapability(desk::driver::HasControlPanel))
            settings.setDeskHasDisplay(false);
        if (!desk.hasCapability(desk::driver::CanMove))
            settings.setDeskHasPresets(false);
        data::setSettings(settings);
    }

    // These setters fire the change slots, which enable Apply; setApplyEnabled(false) further down
    // turns it off again, so it must stay after them.
    m_comboDeskController->setCurrentIndex(comboIndex(settings.DeskControllerId, m_comboDeskController));
    m_checkConnectedDesk->setChecked(settings.ConnectedDesk);
    m_checkDisplayDeskHeight->setChecked(settings.DisplayDeskHeight);
    m_checkDeskHasDisplay->setChecked(settings.DeskHasDisplay);
    m_checkDeskHasPresets->setChecked(settings.DeskHasPresets);
    m_spinSittingDisplay->setValue(int(settings.SittingPositionDisplay));
    m_spinStandingDisplay->setValue(int(settings.StandingPositionDisplay));
    // The typed heights are numbers as the desk's display shows them, in its unit.
    const QString displayUnit = settings.DisplayUnitDesk == 0 ? tr("cm") : tr("inches");
    m_labelSittingUnit->setText(displayUnit);
    m_labelStandingUnit->setText(displayUnit);
    m_spinPostponeDuration->setValue(int(settings.PostponeDuration));
    m_spinPostpones->setValue(int(settings.Postpones));
    m_comboTimerMode->setCurrentIndex(comboIndex(settings.TimerMode, m_comboTimerMode));
    // m_weight is set before the display unit, because changing the unit refills the weight list
    // from m_weight.
    m_weight = settings.UserWeight;
    m_comboDisplayUnit->setCurrentIndex(comboIndex(settings.DisplayUnit, m_comboDisplayUnit));
    // The ignore-error box shows ticked only for a connected desk.
    m_checkAlwaysIgnoreDeskError->setChecked(settings.AlwaysIgnoreDeskError && settings.ConnectedDesk);
    m_comboDeskAutoAdjust->setCurrentIndex(comboIndex(settings.DeskAutoAdjust, m_comboDeskAutoAdjust));
    m_comboStartPosition->setCurrentIndex(comboIndex(settings.StartPosition, m_comboStartPosition));
    m_checkHotkey->setChecked(settings.HotkeyEnabled);
    showHotkey(settings.Hotkey);

    // Called directly because the unit index may not have changed, in which case no signal
    // refreshed the weight list and heights. It also enables both height buttons, so the enable
    // rules below must come after it.
    onComboDeskDriverIndexChanged(m_comboDeskController->currentIndex());

    const bool locked = configuration.SettingsLocked;
    // Taking heights from the desk is offered only for a connected desk and not in a remote
    // desktop session.
    const bool deskUsable = desk.isConnected() && !m_host.isRemoteDesktop();
    setControlEnabled(m_comboTimerMode, !locked && configuration.AllowTimerMode);
    setControlEnabled(m_spinPostpones, !locked);
    setControlEnabled(m_spinPostponeDuration, !locked);
    setControlEnabled(m_comboStartPosition, !locked);
    setControlEnabled(m_comboDeskAutoAdjust,
                      !locked && configuration.AllowDeskAutoAdjust && desk.hasCapability(desk::driver::CanMove));
    setControlEnabled(m_checkAlwaysIgnoreDeskError, settings.ConnectedDesk);
    setApplyEnabled(false);
    m_buttonSitting->setEnabled(deskUsable);
    m_buttonStanding->setEnabled(deskUsable);
    // Calibration also needs the configuration to allow it and a desk that is not manual.
    m_buttonCalibrate->setEnabled(deskUsable && configuration.AllowDeskCalibration && !desk.isManual());
    // The typed heights follow the display-height option, as onCheckDisplayDeskHeightStateChanged
    // does later.
    m_spinSittingDisplay->setEnabled(settings.DisplayDeskHeight);
    m_spinStandingDisplay->setEnabled(settings.DisplayDeskHeight);
    // Both desk-control options depend on the control panel capability, matching the correction
    // made above when a driver is present.
    setControlEnabled(m_checkDeskHasDisplay, desk.hasCapability(desk::driver::HasControlPanel));
    setControlEnabled(m_checkDeskHasPresets, desk.hasCapability(desk::driver::HasControlPanel));
    // The shortcut's Change button follows the check box just set.
    m_buttonHotkey->setEnabled(m_checkHotkey->isChecked());

    // A manual desk has no position to read, so its heights are typed as display values rather
    // than taken from the desk.
    const bool manual = desk.isManual();
    m_spinSittingDisplay->setVisible(manual);
    m_spinStandingDisplay->setVisible(manual);
    m_labelSittingUnit->setVisible(manual);
    m_labelStandingUnit->setVisible(manual);
    m_labelSittingHeight->setVisible(!manual);
    m_labelStandingHeight->setVisible(!manual);
    m_buttonSitting->setVisible(!manual);
    m_buttonStanding->setVisible(!manual);

    // Loading shows the stored durations; that is no edit of the user's.
    m_presets->loadData(settings, true);

    {
        const QSignalBlocker blocker(m_comboLanguage);
        // Blocked, so clearing and refilling the list does not enable Apply.
        m_comboLanguage->clear();
        auto& languages = core::Manager<LanguageInfo>::instance();
        for (const ushort id : languages.ids())
            m_comboLanguage->addItem(languages.get(id).name, int(id));
        // A stored language without a translation (the system's, say) is not in the list: the
        // list then shows the language the texts are in, or nothing, never just its first entry.
        int current = m_comboLanguage->findData(int(settings.Language));
        if (current < 0)
            current = m_comboLanguage->findData(int(Languages::textLanguage()));
        m_comboLanguage->setCurrentIndex(current);
        // The id shown now is remembered, so saveData stores a language only when the user picks a
        // different entry.
        m_shownLanguage = m_comboLanguage->currentData();
    }
    // With no languages, the combo and its label are disabled.
    setControlEnabled(m_comboLanguage, m_comboLanguage->count() > 0);
    m_loading = false;
    return true;
}

bool Settings::saveData()
{
    log.debug("Saving setting values.");
    // Nothing is stored when an entry is invalid, and the caller sees false.
    if (!areEntriesValid())
        return false;
    data::Settings settings = data::settings();
    // The previous settings are kept to detect what this save turns on: a new language, or auto
    // adjust switched on from Disabled.
    const data::Settings before = settings;

    // Combo indexes are stored as the setting values, in the order the combos list their items.
    settings.setDeskControllerId(unsigned(m_comboDeskController->currentIndex()));
    settings.setConnectedDesk(m_checkConnectedDesk->isChecked());
    settings.setDisplayDeskHeight(m_checkDisplayDeskHeight->isChecked());
    settings.setDeskHasDisplay(m_checkDeskHasDisplay->isChecked());
    settings.setDeskHasPresets(m_checkDeskHasPresets->isChecked());
    // The typed heights are saved as the spin boxes last hold them, even while hidden.
    settings.setSittingPositionDisplay(unsigned(m_spinSittingDisplay->value()));
    settings.setStandingPositionDisplay(unsigned(m_spinStandingDisplay->value()));
    // The durations come from the presets widget rather than from a control on this page.
    settings.setSittingDuration(unsigned(m_presets->sittingDuration()));
    settings.setStandingDuration(unsigned(m_presets->standingDuration()));
    settings.setPostponeDuration(unsigned(m_spinPostponeDuration->value()));
    settings.setPostpones(unsigned(m_spinPostpones->value()));
    settings.setTimerMode(unsigned(m_comboTimerMode->currentIndex()));
    settings.setDisplayUnit(unsigned(m_comboDisplayUnit->currentIndex()));
    // m_weight is kept in step by the weight combo's slot and is left unchanged by refills of the
    // list.
    settings.setUserWeight(m_weight);
    settings.setAlwaysIgnoreDeskError(m_checkAlwaysIgnoreDeskError->isChecked());
    settings.setStartPosition(unsigned(m_comboStartPosition->currentIndex()));
    settings.setDeskAutoAdjust(unsigned(m_comboDeskAutoAdjust->currentIndex()));
    // The shortcut's keys are not edited here; the stored Hotkey is passed on below.
    settings.setHotkeyEnabled(m_checkHotkey->isChecked());

    // Only a language the user picked is stored: the one shown for an untranslated stored
    // language stands in for it and must not replace it.
    const QVariant language = m_comboLanguage->currentData();
    // An invalid QVariant means no entry is selected, and the stored language then stays.
    const bool picked = language.isValid() && language != m_shownLanguage;
    // No restart is offered while the program is quitting, though the picked language is still
    // stored.
    const bool languageChanged = picked && language.toUInt() != before.Language && !m_host.isQuitting();
    if (picked) {
        settings.setLanguage(language.toUInt());
        m_shownLanguage = language;
    }

    analysis::recordSettingChanges(settings, false);
    // The user applied them: written now, not after the store's delay, so a crash keeps them.
    data::setSettings(settings, true);
    // The desk controller's manual fallback follows the connected-desk option: unticking it turns
    // the fallback on.
    m_host.desk().setManualFallback(!settings.ConnectedDesk);
    // A disabled shortcut is passed as an empty string.
    m_host.recorder().setHotkey(settings.HotkeyEnabled ? settings.Hotkey : QString());

    // Only a switch from Disabled to either mode runs the wizard; changing between the two modes
    // does not.
    if (before.DeskAutoAdjust == 0 && settings.DeskAutoAdjust != 0) {
        if (m_host.showDeskAutoAdjustWizard()) {
            settings.setDeskAutoAdjustNoticeDisplay(true);
        } else {
            // When the wizard does not succeed, auto adjust is turned off again, and the combo is
            // reset with its signal blocked so no change slot runs.
            settings.setDeskAutoAdjust(0);
            const QSignalBlocker blocker(m_comboDeskAutoAdjust);
            m_comboDeskAutoAdjust->setCurrentIndex(0);
        }
        // The change back to "Disabled" is an event of its own for the usage analysis.
        analysis::recordSettingChanges(settings, false);
        // Written a second time, so the wizard's outcome is also stored at once.
        data::setSettings(settings, true);
    }

    if (languageChanged) {
        // The user may stay: the new language is stored and comes with the next start.
        const QMessageBox::StandardButton answer = MessageBox::question(
            this, tr("Changing the selected language requires %1 to restart. Restart %1 now? Otherwise the new "
                     "language is used from the next start.")
                      .arg(Application::applicationTitle()));
        // Only Yes restarts; any other answer keeps the new language for the next start.
        if (answer == QMessageBox::Yes)
            triggerAction(ActionRestart, false);
    }
    // Apply is turned off last, after any wizard or question, whatever their outcome.
    setApplyEnabled(false);
    return true;
}

bool Settings::areEntriesValid()
{
    // An entry outside its range is kept as typed: it is named, never swapped for the number before.
    for (int i = 0; i < m_tabs->count(); ++i) {
        // The first tab that holds an invalid entry is brought to the front before the entry is
        // reported.
        if (SpinBox* spin = invalidEntry(m_tabs->widget(i))) {
            m_tabs->setCurrentIndex(i);
            reportInvalidEntry(spin);
            return false;
        }
    }
    // Typed heights (no desk to take them from) follow the rule the height wizards apply.
    const bool typedHeights = m_spinStandingDisplay->isEnabled() && !m_spinStandingDisplay->isHidden();
    // Equal heights are refused too: sitting 100 with standing 100 fails, while standing 101
    // passes.
    if (typedHeights && m_spinSittingDisplay->value() >= m_spinStandingDisplay->value()) {
        m_tabs->setCurrentIndex(0);
        m_spinStandingDisplay->setFocus();
        // The text comes from the height wizard's translation context, so it reads the same as
        // there.
        MessageBox::warning(this, QCoreApplication::translate("gui::wizard::configuration::StandingPosition",
                                                              "Standing height must be higher than sitting height."));
        return false;
    }
    return true;
}

void Settings::updateSittingPosition()
{
    desk::Controller_& desk = m_host.desk();
    // The desk's current position becomes the sitting height, and a standing position of 0 counts
    // as not set, so any height is accepted then.
    const int sit = desk.position();
    const int stand = desk.standingPosition();
    // A refused height never reaches the desk controller.
    const bool accepted = !(stand != 0 && sit >= stand);
    if (accepted) {
        desk.setSittingPosition(sit);
        data::Settings settings = data::settings();
        settings.setSittingPosition(unsigned(sit));
        analysis::recordSettingChanges(settings, false);
        // Stored with the store's usual delay, unlike saveData's writes.
        data::setSettings(settings);
    } else {
        log.system("The sitting height %1 is not below the standing height %2; it is not stored.", sit, stand);
    }
    refreshHeightLabels(data::settings());
    // When the height is refused, the label shows the desk's current height instead of the stored
    // one.
    if (!accepted)
        m_labelSittingHeight->setText(heightText(data::settings(), desk.heightInInches(), desk.heightInCentimetres()));
}

void Settings::updateStandingPosition()
{
    desk::Controller_& desk = m_host.desk();
    const int sit = desk.sittingPosition();
    const int stand = desk.position();
    // The mirror of the sitting rule: the current position becomes the standing height only when
    // it is non-zero and above a set sitting height, where 0 means not set.
    const bool accepted = stand != 0 && (sit == 0 || sit < stand);
    if (accepted) {
        desk.setStandingPosition(stand);
        data::Settings settings = data::settings();
        settings.setStandingPosition(unsigned(stand));
        analysis::recordSettingChanges(settings, false);
        data::setSettings(settings);
    } else {
        log.system("The standing height %1 is not above the sitting height %2; it is not stored.", stand, sit);
    }
    refreshHeightLabels(data::settings());
    if (!accepted)
        m_labelStandingHeight->setText(heightText(data::settings(), desk.heightInInches(), desk.heightInCentimetres()));
}

void Settings::showHotkey(const QString& hotkey)
{
    m_checkHotkey->setText(tr("Enable keyboard shortcut: %1").arg(recorder::Listener_::shownHotkey(hotkey)));
}

void Settings::updateHotkey()
{
    const data::Settings settings = data::settings();
    // The recorder gets the shortcut only when it is enabled, but the check box text shows it
    // either way.
    if (settings.HotkeyEnabled)
        m_host.recorder().setHotkey(settings.Hotkey);
    showHotkey(settings.Hotkey);
}

void Settings::updateDeskCalibration()
{
    refreshHeightLabels(data::settings());
}

void Settings::showEvent(QShowEvent* event)
{
    // Synchronization is off for as long as the page is shown, and hideEvent turns it back on.
    m_host.setSynchronizationEnabled(false);
    QWidget::showEvent(event);
}

void Settings::hideEvent(QHideEvent* event)
{
    m_host.setSynchronizationEnabled(true);
    QWidget::hideEvent(event);
}

void Settings::onComboDisplayUnitIndexChanged(int)
{
    // A unit change refreshes the same things as a controller change, using the controller's
    // current index.
    onComboDeskDriverIndexChanged(m_comboDeskController->currentIndex());
}

void Settings::onComboUserWeightIndexChanged(int index)
{
    // The chosen entry is converted using the list's current unit, which is imperial when the
    // display is not metric.
    m_weight = weightInKilograms(m_comboUserWeight, index, !isMetric());
    setApplyEnabled(true);
}

void Settings::onButtonGetPositionSittingClicked()
{
    emit sittingPositionChangeRequest();
}

void Settings::onButtonGetPositionStandingClicked()
{
    emit standingPositionChangeRequest();
}

void Settings::onButtonHotkeyClicked()
{
    // The settings are saved first, so an invalid entry cancels the shortcut change.
    if (saveData())
        emit hotkeyChangeRequest();
}

void Settings::onButtonCalibrateDeskClicked()
{
    emit calibrateDeskRequest();
}

void Settings::onWidgetValueChanged(int)
{
    setApplyEnabled(true);
}

void Settings::onCheckStateChanged(int)
{
    setApplyEnabled(true);
    // Any of these check boxes refreshes the Change button, which is enabled only while the
    // shortcut box is ticked.
    m_buttonHotkey->setEnabled(m_checkHotkey->isChecked());
}

void Settings::onCheckConnectedDeskStateChanged(int)
{
    setApplyEnabled(true);
    // The ignore-error box is usable only when the option is ticked and the desk is connected now;
    // otherwise it is also unticked.
    const bool connected = m_checkConnectedDesk->isChecked() && m_host.desk().isConnected();
    setControlEnabled(m_checkAlwaysIgnoreDeskError, connected);
    if (!connected)
        m_checkAlwaysIgnoreDeskError->setChecked(false);
    // Shows the desk heights and Change buttons for a connected desk and the typed heights
    // otherwise, replacing what loadData chose from isManual.
    m_labelSittingHeight->setVisible(connected);
    m_labelStandingHeight->setVisible(connected);
    m_buttonSitting->setVisible(connected);
    m_buttonStanding->setVisible(connected);
    m_spinSittingDisplay->setVisible(!connected);
    m_spinStandingDisplay->setVisible(!connected);
    m_labelSittingUnit->setVisible(!connected);
    m_labelStandingUnit->setVisible(!connected);
}

void Settings::onCheckDisplayDeskHeightStateChanged(int state)
{
    setApplyEnabled(true);
    m_spinSittingDisplay->setEnabled(state == Qt::Checked);
    m_spinStandingDisplay->setEnabled(state == Qt::Checked);
}

void Settings::onButtonApplyClicked()
{
    // settingsChanged is emitted only when the save went through.
    if (saveData())
        emit settingsChanged();
}

void Settings::onSettingsPresetsChanged()
{
    // Preset changes made during loadData are not edits, so they leave Apply off.
    if (!m_loading)
        setApplyEnabled(true);
}

} // namespace gui::widget
