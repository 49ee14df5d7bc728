/*
 * Takes the standing height, either typed in or read from the desk, checks that it is above the
 * sitting height, and stores it. Typed heights and desk readings are kept in separate settings
 * fields, and each is compared only with its own sitting counterpart.
 */
#include "gui/wizard/configuration/StandingPosition.h"

#include "data/SettingsDataStore.h"
#include "gui/MessageBox.h"
#include "gui/widget/DeskHeightAdjuster.h"
#include "gui/widget/SpinBox.h"
#include "gui/wizard/Conditions.h"
#include "gui/wizard/Types.h"
#include "gui/wizard/configuration/HeightCheck.h"

#include <QVBoxLayout>

namespace gui::wizard::configuration {

StandingPosition::StandingPosition(QWidget* parent)
    : PageBase(parent)
    , m_adjuster(new widget::DeskHeightAdjuster(deskController(), true, isWizard(WIZARD_CONFIGURATION), this))
{
    QVBoxLayout* layout = createPageLayout();
    layout->addWidget(m_adjuster);
}

void StandingPosition::initializePage()
{
    m_adjuster->loadData();
}

int StandingPosition::nextId() const
{
    // When the desk has presets, a page on saving the height on the control comes first.
    if (data::settings().DeskHasPresets)
        return PAGE_STANDING_POSITION_DESK_CONTROL;
    return isWizard(WIZARD_CONFIGURATION) ? PAGE_USER_WEIGHT : -1;
}

bool StandingPosition::validatePage()
{
    if (!widget::checkEntries(this))
        return false;
    data::Settings settings = data::settings();
    // The page takes the height it shows: the typed one where it asks for it, else the desk's.
    const bool typed = m_adjuster->takesTypedHeight();
    // readableDeskPosition warns the user itself and returns -1, so a failed reading just keeps
    // the user on the page.
    const int height = typed ? m_adjuster->value() : readableDeskPosition(this);
    if (height < 0)
        return false;
    const unsigned int sitting = typed ? settings.SittingPositionDisplay : settings.SittingPosition;
    // Example: with a sitting height of 700 stored, any height of 700 or less is refused. A height
    // of 0 is refused even when no sitting height is set, since 0 counts as unset.
    if (height == 0 || (sitting != 0 && int(sitting) >= height)) {
        MessageBox::warning(this, tr("Standing height must be higher than sitting height."));
        return false;
    }
    // A typed height is always stored; a desk reading is stored only in the configuration wizard.
    if (typed) {
        settings.setStandingPositionDisplay(unsigned(height));
        data::setSettings(settings, false);
    } else if (isWizard(WIZARD_CONFIGURATION)) {
        // The standing-height wizard's runner takes the height from the desk itself after the run.
        settings.setStandingPosition(unsigned(height));
        data::setSettings(settings, false);
    }
    return true;
}

} // namespace gui::wizard::configuration
