/*
 * Asks whether the desk control has preset buttons and stores the answer on Next. The display
 * question leads here on a yes, so when the desk senses its position and calibration is allowed,
 * the wizard goes on to the two-reading calibration, which reads the desk's own display; otherwise
 * it goes to the sitting position.
 */
#include "gui/wizard/configuration/ControlHasPresets.h"

#include "data/ConfigurationDataStore.h"
#include "data/SettingsDataStore.h"
#include "desk/driver/Base.h"
#include "gui/Resources.h"
#include "gui/widget/RadioButtonOptions.h"
#include "gui/wizard/Conditions.h"
#include "gui/wizard/Types.h"

#include <QVBoxLayout>

namespace gui::wizard::configuration {

ControlHasPresets::ControlHasPresets(QWidget* parent)
    : PageBase(parent)
{
    QVBoxLayout* layout = createPageLayout();
    addText(layout, tr("Does your height control look similar to the one below - with several buttons on it for "
                       "storing presets?"));
    m_options = addOptions(layout);
    m_options->addOption(AnswerYes, tr("Yes"));
    m_options->addOption(AnswerNo, tr("No"));
    // The answer is prefilled from, and written back to, the same setting.
    m_options->setCheckedId(data::settings().DeskHasPresets ? AnswerYes : AnswerNo);
    layout->addSpacing(10);
    layout->addStretch(1);
    addPicture(layout, ResourceConfigurationWizardDeskControl);
}

int ControlHasPresets::nextId() const
{
    // Both conditions must hold; a desk that cannot report its position cannot be matched to the
    // display readings.
    if (deskHasCapability(desk::driver::SensesPosition) && data::configuration().AllowDeskCalibration)
        return PAGE_CALIBRATE_DESK_CURRENT_POSITION;
    return PAGE_SITTING_POSITION;
}

bool ControlHasPresets::validatePage()
{
    data::Settings settings = data::settings();
    settings.setDeskHasPresets(m_options->checkedId() == AnswerYes);
    data::setSettings(settings, false);
    return true;
}

} // namespace gui::wizard::configuration
