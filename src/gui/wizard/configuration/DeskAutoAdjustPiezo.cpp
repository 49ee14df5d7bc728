/*
 * Asks whether the desk has collision detection and uses the answer to decide whether the safety
 * warning must follow. A Yes skips the warning. In the configuration wizard it stores automatic
 * movement as on and continues to the hotkey options. Elsewhere it ends the run, and
 * onOptionChanged marks the page as final only in the automatic-adjust wizard.
 */
#include "gui/wizard/configuration/DeskAutoAdjustPiezo.h"

#include "gui/widget/RadioButtonOptions.h"
#include "gui/wizard/Types.h"
#include "gui/wizard/configuration/DeskAutoAdjust.h"

#include <QVBoxLayout>

namespace gui::wizard::configuration {

DeskAutoAdjustPiezo::DeskAutoAdjustPiezo(QWidget* parent)
    : PageBase(parent)
{
    QVBoxLayout* layout = createPageLayout();
    addText(layout, tr("Do you have piezo collision detection on your sit-stand workstation?"));
    m_options = addOptions(layout);
    m_options->addOption(AnswerYes, tr("Yes"));
    m_options->addOption(AnswerNo, tr("No"));
    m_options->addOption(AnswerDontKnow, tr("Don't know"));
    // "Yes" skips the safety warning, so only the user's own choice may give it.
    m_options->setCheckedId(AnswerDontKnow);
    connect(m_options, &widget::RadioButtonOptions::optionChanged, this, &DeskAutoAdjustPiezo::onOptionChanged);
    layout->addStretch(1);
}

void DeskAutoAdjustPiezo::onOptionChanged(uint value)
{
    // This is recomputed on each change, so the page counts as final only while Yes is picked in
    // the automatic-adjust wizard. completeChanged makes the wizard refresh its buttons.
    setFinalPage(isWizard(WIZARD_DESK_AUTO_ADJUST) && value == AnswerYes);
    emit completeChanged();
}

int DeskAutoAdjustPiezo::nextId() const
{
    // No and Don't know both lead to the warning.
    if (m_options->checkedId() != AnswerYes)
        return PAGE_DESK_AUTO_ADJUST_WARNING;
    return isWizard(WIZARD_CONFIGURATION) ? PAGE_HOTKEY_OPTIONS : -1;
}

bool DeskAutoAdjustPiezo::validatePage()
{
    // The automatic-adjust wizard's runner stores the outcome from the result.
    if (isWizard(WIZARD_CONFIGURATION) && m_options->checkedId() == AnswerYes)
        DeskAutoAdjust::storeEnabled();
    return true;
}

} // namespace gui::wizard::configuration
