/*
 * Asks whether the desk should finish a move on its own, and treats the two answers differently. A
 * No switches the setting off at once. A Yes only routes on to the collision-detection question
 * and leaves the setting untouched. storeEnabled is the one place that switches it on, and the
 * later safety pages call it in the configuration wizard.
 */
#include "gui/wizard/configuration/DeskAutoAdjust.h"

#include "data/SettingsDataStore.h"
#include "gui/widget/RadioButtonOptions.h"
#include "gui/wizard/Types.h"

#include <QVBoxLayout>

namespace gui::wizard::configuration {

DeskAutoAdjust::DeskAutoAdjust(QWidget* parent)
    : PageBase(parent)
{
    QVBoxLayout* layout = createPageLayout();
    addText(layout, tr("Would you like your workstation to automatically move to the next position without having to "
                       "hold down the control button?"));
    addText(layout, tr("Just click your mouse, or tap a key, and your workstation will do the rest automatically. "));
    m_options = addOptions(layout);
    m_options->addOption(AnswerYes, tr("Yes, enable automatic move to new position"));
    m_options->addOption(AnswerNo, tr("No, don't enable this"));
    // The stored value is read as a flag: any nonzero value preselects Yes, and zero preselects
    // No.
    m_options->setCheckedId(data::settings().DeskAutoAdjust != 0 ? AnswerYes : AnswerNo);
    layout->addSpacing(10);
    addText(layout, tr("Note you'll be able to cancel the movement at any time by tapping any key or moving your "
                       "mouse."));
    layout->addStretch(1);
}

void DeskAutoAdjust::storeEnabled()
{
    data::Settings settings = data::settings();
    // Only a zero is replaced by 1, so a nonzero mode that is already stored survives a rerun of
    // the safety questions.
    if (settings.DeskAutoAdjust == 0)
        settings.setDeskAutoAdjust(1);
    data::setSettings(settings, false);
}

int DeskAutoAdjust::nextId() const
{
    if (m_options->checkedId() == AnswerYes)
        return PAGE_DESK_AUTO_ADJUST_PIEZO;
    // A No ends the run with -1 in any wizard other than configuration.
    return isWizard(WIZARD_CONFIGURATION) ? PAGE_HOTKEY_OPTIONS : -1;
}

bool DeskAutoAdjust::validatePage()
{
    // A Yes waits for the safety questions; only they switch automatic movement on.
    if (m_options->checkedId() == AnswerNo) {
        data::Settings settings = data::settings();
        settings.setDeskAutoAdjust(0);
        data::setSettings(settings, false);
    }
    return true;
}

} // namespace gui::wizard::configuration
