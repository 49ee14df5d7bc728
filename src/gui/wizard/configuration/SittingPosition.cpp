#include "gui/wizard/configuration/SittingPosition.h"

#include "desk/Controller.h"
#include "data/SettingsDataStore.h"
#include "desk/Controller.h"
#include "gui/MessageBox.h"
#include "gui/widget/DeskHeightAdjuster.h"
#include "gui/wizard/Types.h"
#include "gui/wizard/configuration/HeightCheck.h"

#include <QVBoxLayout>

namespace gui::wizard::configuration {

SittingPosition::SittingPosition(QWidget* parent)
    : PageBase(parent)
    , m_adjuster(
          new widget::DeskHeightAdjuster(desk::Controller_::instance(), false, isWizard(WIZARD_CONFIGURATION), this))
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
    data::Settings settings = data::settings();
    if (!settings.ConfigurationConnectedDesk) {
        settings.setSittingPositionDisplay(unsigned(m_adjuster->value()));
        data::setSettings(settings, false);
        return true;
    }
    const int position = readableDeskPosition(this);
    if (position < 0)
        return false;
    // In the configuration wizard the standing height comes later and is checked against this one.
    if (!isWizard(WIZARD_CONFIGURATION) && settings.StandingPosition != 0 &&
        position >= int(settings.StandingPosition)) {
        MessageBox::warning(this, tr("Sitting height must be lower than standing height."));
        return false;
    }
    settings.setSittingPosition(unsigned(position));
    data::setSettings(settings, false);
    return true;
}

} // namespace gui::wizard::configuration
