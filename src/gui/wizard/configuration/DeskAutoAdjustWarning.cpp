/*
 * Shows the safety precautions for automatic movement and holds the wizard until a checkbox
 * acknowledges them. The checkbox drives isComplete through completeChanged. validatePage stores
 * automatic movement as on through DeskAutoAdjust::storeEnabled, but only in the configuration
 * wizard; in other wizards it only checks the box.
 */
#include "gui/wizard/configuration/DeskAutoAdjustWarning.h"

#include "gui/wizard/Types.h"
#include "gui/wizard/configuration/DeskAutoAdjust.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

namespace gui::wizard::configuration {

DeskAutoAdjustWarning::DeskAutoAdjustWarning(QWidget* parent)
    : PageBase(parent)
    , m_check(new QCheckBox(tr("I have read and understood these instructions"), this))
{
    QVBoxLayout* layout = createPageLayout();
    QLabel* heading = addText(layout, tr("Warning & Disclaimer"));
    QFont bold = heading->font();
    bold.setWeight(75);
    heading->setFont(bold);
    addText(layout, tr("This feature means your workstation will continue moving automatically to the new position "
                       "after you initiate the change. It's important you follow the safety precautions below when "
                       "using this feature:"));
    addText(layout, tr("1. Make sure there are no obstacles near or under your workstation (like your chair) before "
                       "initiating height change.\n\n2. Stay with your workstation and watch it to ensure the move "
                       "completes successfully. Don't leave your workstation unattended while it's moving.\n\n3. Just "
                       "move your mouse or tap any key on the keyboard to immediately stop your workstation moving."));
    layout->addWidget(m_check);
    layout->addStretch(1);
    // Any state change only triggers a fresh look at the page; isComplete reads isChecked itself.
    connect(m_check, &QCheckBox::stateChanged, this, &DeskAutoAdjustWarning::onCheckStateChanged);
}

void DeskAutoAdjustWarning::onCheckStateChanged(int state)
{
    Q_UNUSED(state)
    emit completeChanged();
}

bool DeskAutoAdjustWarning::isComplete() const
{
    return m_check->isChecked();
}

bool DeskAutoAdjustWarning::validatePage()
{
    // The check is repeated even though isComplete already requires it, so the setting is stored
    // only with the acknowledgement given.
    if (isWizard(WIZARD_CONFIGURATION) && m_check->isChecked())
        DeskAutoAdjust::storeEnabled();
    return m_check->isChecked();
}

int DeskAutoAdjustWarning::nextId() const
{
    // After the warning, the configuration wizard continues to the hotkey options; any other
    // wizard ends with -1.
    return isWizard(WIZARD_CONFIGURATION) ? PAGE_HOTKEY_OPTIONS : -1;
}

} // namespace gui::wizard::configuration
