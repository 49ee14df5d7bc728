/*
 * Calibrates the desk height from a tape-measure reading. The spin box shows the current height in
 * the chosen unit. On Next, the typed height in hundredths of a centimetre, less the controller's
 * raw position, becomes the stored base height. applyUnit fills the box and its range for the unit
 * each time the page is shown and each time the unit combo changes, but only a combo change saves
 * the unit. validatePage refuses a height below the raw reading, then hands the settings to
 * storeCalibration.
 */
#include "gui/wizard/configuration/CalibrateDesk.h"

#include "core/Conversions.h"
#include "data/ConfigurationDataStore.h"
#include "data/SettingsDataStore.h"
#include "desk/Controller.h"
#include "gui/MessageBox.h"
#include "gui/Resources.h"
#include "gui/widget/SpinBox.h"
#include "gui/wizard/Conditions.h"
#include "gui/wizard/Types.h"
#include "gui/wizard/configuration/Calibration.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace gui::wizard::configuration {

namespace {
// The raw position to calibrate against; no reading (-1) counts as the desk's zero.
int rawPosition()
{
    return qMax(deskController().position(), 0);
}
} // namespace

CalibrateDesk::CalibrateDesk(QWidget* parent)
    : PageBase(parent)
    , m_height(new widget::SpinBox(this))
    , m_unit(new QComboBox(this))
{
    QVBoxLayout* layout = createPageLayout();
    addText(layout, tr("Your desk height needs to be calibrated. To do this you will need a tape measure."));
    addText(layout, tr("Measure from the floor to the TOP edge of your desk then adjust value below if needed."), 20);
    // This range holds only until the page is shown; applyUnit then sets the configuration's
    // limits in the chosen unit.
    m_height->setRange(0, 200);
    m_height->setMinimumWidth(50);
    m_unit->addItem(tr("cm"));
    m_unit->addItem(tr("inches"));
    QHBoxLayout* row = createHBoxLayout(20, 0, 0, 0);
    row->addWidget(new QLabel(tr("Current desk height is"), this));
    row->addWidget(m_height);
    row->addWidget(m_unit);
    row->addStretch(1);
    layout->addLayout(row);
    layout->addSpacing(20);
    addText(layout, tr("If you don't have a tape measure handy you can calibrate the height later from the "
                       "application settings. Note the displayed workstation height may not be accurate until you "
                       "have done this."));
    layout->addStretch(1);
    addPicture(layout, ResourceConfigurationWizardCalibrateDesk);
    // String-based connect: the slot is found by name at run time, so renaming
    // onComboDisplayUnitIndexChanged means changing this line too.
    connect(m_unit, SIGNAL(currentIndexChanged(int)), this, SLOT(onComboDisplayUnitIndexChanged(int)));
}

void CalibrateDesk::applyUnit(int index, bool store)
{
    data::Settings settings = data::settings();
    const data::Configuration configuration = data::configuration();
    // Without a desk, the height shown is just the stored base height, converted the same way.
    const int raw = isDeskConnected() ? rawPosition() : 0;
    // Raw position plus base height is in hundredths of a centimetre and is divided down to whole
    // centimetres: raw 6500 with base 6200 shows 127 cm, and a negative sum shows 0.
    const unsigned int shown = unsigned(qMax(raw + int(settings.DeskBaseHeight), 0)) / 100;
    // Blocks the combo's signals so setCurrentIndex below does not re-enter
    // onComboDisplayUnitIndexChanged and store the unit while the page is only being shown.
    const QSignalBlocker blocker(m_unit);
    // Index 1 is inches and 0 is centimetres, the order in which the combo items were added.
    if (index == 1) {
        // The configured limits are also in hundredths of a centimetre; the range is set before
        // the value, so the value is bounded by the new unit's limits.
        m_height->setRange(int(core::centimetresToInches(configuration.MinimumDeskHeight / 100)),
                           int(core::centimetresToInches(configuration.MaximumDeskHeight / 100)));
        m_unit->setCurrentIndex(1);
        m_height->setValue(int(core::centimetresToInches(shown)));
    } else {
        m_height->setRange(int(configuration.MinimumDeskHeight / 100), int(configuration.MaximumDeskHeight / 100));
        m_unit->setCurrentIndex(0);
        m_height->setValue(int(shown));
    }
    // Only a user's change of unit is saved; showing the page reapplies the saved unit without
    // writing it back.
    if (store) {
        settings.setDisplayUnitDesk(unsigned(index));
        data::setSettings(settings, false);
    }
}

void CalibrateDesk::onComboDisplayUnitIndexChanged(int index)
{
    applyUnit(index, true);
}

void CalibrateDesk::showEvent(QShowEvent* event)
{
    // Any nonzero stored unit is treated as inches.
    applyUnit(data::settings().DisplayUnitDesk != 0 ? 1 : 0, false);
    // Progress 2 is written only in the configuration wizard; in other wizards the page leaves the
    // progress alone.
    if (isWizard(WIZARD_CONFIGURATION)) {
        data::Settings settings = data::settings();
        settings.setConfigurationProgress(2);
        data::setSettings(settings, false);
    }
    PageBase::showEvent(event);
}

bool CalibrateDesk::validatePage()
{
    if (!widget::checkEntries(this))
        return false;
    data::Settings settings = data::settings();
    // Read again at validation, so the offset uses where the desk is at the moment Next is
    // pressed.
    const int raw = rawPosition();
    // Inches are converted back to centimetres so the offset is always worked out in hundredths of
    // a centimetre.
    const int measured =
        settings.DisplayUnitDesk == 0 ? m_height->value() : int(core::inchesToCentimetres(unsigned(m_height->value())));
    // Example: 110 cm typed at raw position 4000 gives 11000 - 4000 = 7000.
    const int offset = measured * 100 - raw;
    if (offset < 0) {
        // The offset cannot be negative; taking it would wrap to the largest offset there is.
        MessageBox::warning(this, tr("The height you entered is below the desk's own reading. Please measure again "
                                     "from the floor to the top edge of your desk."));
        return false;
    }
    settings.setDeskBaseHeight(unsigned(offset));
    storeCalibration(*this, settings);
    return true;
}

int CalibrateDesk::nextId() const
{
    // -1 ends the wizard here when the page is used outside the configuration wizard.
    return isWizard(WIZARD_CONFIGURATION) ? PAGE_SITTING_POSITION : -1;
}

} // namespace gui::wizard::configuration
