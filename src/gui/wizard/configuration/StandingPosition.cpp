#include "gui/wizard/configuration/StandingPosition.h"

#include "desk/Controller.h"
#include "data/SettingsDataStore.h"
#include "desk/Controller.h"
#include "gui/MessageBox.h"
#include "gui/widget/DeskHeightAdjuster.h"
#include "gui/wizard/Types.h"
#include "gui/wizard/configuration/HeightCheck.h"

#include <QVBoxLayout>

namespace gui::wizard::configuration {

StandingPosition::StandingPosition(QWidget* parent)
    : PageBase(parent)
    , m_adjuster(
          new widget::DeskHeightAdjuster(desk::Controller_::instance(), true, isWizard(WIZARD_CONFIGURATION), this))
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
    if (data::settings().DeskHasPresets)
        return PAGE_STANDING_POSITION_DESK_CONTROL;
    return isWizard(WIZARD_CONFIGURATION) ? PAGE_USER_WEIGHT : -1;
}

bool StandingPosition::validatePage()
{
    data::Settings settings = data::settings();
    if (!settings.ConfigurationConnectedDesk) {
        settings.setStandingPositionDisplay(unsigned(m_adjuster->value()));
        data::setSettings(settings, false);
        return true;
    }
    const int position = readableDeskPosition(this);
    if (position < 0)
        return false;
    if (settings.SittingPosition != 0 && int(settings.SittingPosition) >= position) {
        MessageBox::warning(this, tr("Standing height must be higher than sitting height."));
        return false;
    }
    // The standing-height wizard's runner takes the height from the desk itself after the run.
    if (isWizard(WIZARD_CONFIGURATION)) {
        settings.setStandingPosition(unsigned(position));
        data::setSettings(settings, false);
    }
    return true;
}

} // namespace gui::wizard::configuration
