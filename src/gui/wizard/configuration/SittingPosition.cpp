#include "gui/wizard/configuration/SittingPosition.h"

#include "analysis/Producers.h"
#include "data/SettingsDataStore.h"
#include "gui/MessageBox.h"
#include "gui/widget/DeskHeightAdjuster.h"
#include "gui/widget/SpinBox.h"
#include "gui/wizard/Conditions.h"
#include "gui/wizard/Types.h"
#include "gui/wizard/configuration/HeightCheck.h"

#include <QVBoxLayout>

namespace gui::wizard::configuration {

SittingPosition::SittingPosition(QWidget* parent)
    : PageBase(parent)
    , m_adjuster(new widget::DeskHeightAdjuster(deskController(), false, isWizard(WIZARD_CONFIGURATION), this))
{
    QVBoxLayout* layout = createPageLayout();
    layout->addWidget(m_adjuster);
}

void SittingPosition::initializePage()
{
    m_adjuster->loadData();
}

void SittingPosition::showEvent(QShowEvent* event)
{
    if (isWizard(WIZARD_CONFIGURATION)) {
        data::Settings settings = data::settings();
        settings.setConfigurationProgress(3);
        data::setSettings(settings, false);
    }
    PageBase::showEvent(event);
}

int SittingPosition::nextId() const
{
    if (data::settings().DeskHasPresets)
        return PAGE_SITTING_POSITION_DESK_CONTROL;
    return isWizard(WIZARD_CONFIGURATION) ? PAGE_STANDING_POSITION : -1;
}

bool SittingPosition::validatePage()
{
    if (!widget::checkEntries(this))
        return false;
    data::Settings settings = data::settings();
    // The page takes the height it shows: the typed one where it asks for it, else the desk's.
    const bool typed = m_adjuster->takesTypedHeight();
    const int height = typed ? m_adjuster->value() : readableDeskPosition(this);
    if (height < 0)
        return false;
    const unsigned int standing = typed ? settings.StandingPositionDisplay : settings.StandingPosition;
    // In the configuration wizard the standing height comes later and is checked against this one.
    if (!isWizard(WIZARD_CONFIGURATION) && standing != 0 && height >= int(standing)) {
        MessageBox::warning(this, tr("Sitting height must be lower than standing height."));
        return false;
    }
    if (typed)
        settings.setSittingPositionDisplay(unsigned(height));
    else
        settings.setSittingPosition(unsigned(height));
    // Stored here, the change would be gone before the runner's comparison could see it.
    if (isWizard(WIZARD_SITTING_POSITION))
        analysis::recordSettingChanges(settings, false);
    data::setSettings(settings, false);
    return true;
}

} // namespace gui::wizard::configuration
