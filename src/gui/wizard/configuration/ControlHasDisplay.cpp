/*
 * Asks whether the desk shows its height and routes accordingly. With a display, the wizard goes
 * on to the presets question. Without one, presets are recorded as absent, and the tape-measure
 * calibration follows when the desk senses its position and calibration is allowed; otherwise the
 * sitting-position page follows.
 */
#include "gui/wizard/configuration/ControlHasDisplay.h"

#include "data/ConfigurationDataStore.h"
#include "data/SettingsDataStore.h"
#include "desk/driver/Base.h"
#include "gui/Resources.h"
#include "gui/widget/RadioButtonOptions.h"
#include "gui/wizard/Conditions.h"
#include "gui/wizard/Types.h"

#include <QVBoxLayout>

namespace gui::wizard::configuration {

ControlHasDisplay::ControlHasDisplay(QWidget* parent)
    : PageBase(parent)
{
    QVBoxLayout* layout = createPageLayout();
    addText(layout, tr("Does your sit-stand workstation have a height display on it?"));
    m_options = addOptions(layout);
    m_options->addOption(AnswerYes, tr("Yes"));
    m_options->addOption(AnswerNo, tr("No"));
    m_options->setCheckedId(data::settings().DeskHasDisplay ? AnswerYes : AnswerNo);
    layout->addSpacing(10);
    layout->addStretch(1);
    addPicture(layout, ResourceConfigurationWizardDeskControl);
}

int ControlHasDisplay::nextId() const
{
    if (m_options->checkedId() == AnswerYes)
        return PAGE_CONTROL_HAS_PRESETS;
    // Written in nextId because the presets page that would store this answer is skipped; this
    // happens each time nextId is called with No checked.
    data::Settings settings = data::settings();
    settings.setDeskHasPresets(false);
    data::setSettings(settings, false);
    if (deskHasCapability(desk::driver::SensesPosition) && data::configuration().AllowDeskCalibration)
        return PAGE_CALIBRATE_DESK;
    return PAGE_SITTING_POSITION;
}

bool ControlHasDisplay::validatePage()
{
    data::Settings settings = data::settings();
    settings.setDeskHasDisplay(m_options->checkedId() == AnswerYes);
    // Height display is switched on whichever answer is given.
    settings.setDisplayDeskHeight(true);
    data::setSettings(settings, false);
    return true;
}

} // namespace gui::wizard::configuration
