/*
 * Lets the user pick the starting sitting and standing durations with the preset editor widget,
 * which is loaded from the stored settings and written back on Next. Whatever the wizard, it
 * always leads to the completion page.
 */
#include "gui/wizard/configuration/SettingsPresets.h"

#include "data/SettingsDataStore.h"
#include "gui/widget/SettingsPresets.h"
#include "gui/wizard/Types.h"

#include <QVBoxLayout>

namespace gui::wizard::configuration {

SettingsPresets::SettingsPresets(QWidget* parent)
    : PageBase(parent)
    , m_editor(new widget::SettingsPresets(this))
{
    QVBoxLayout* layout = createPageLayout();
    addText(layout, tr("Experts recommend you stand for 50% of your working time (30 mins an hour). This can take a "
                       "while to get used to."));
    addText(layout, tr("If you're new to standing it's best to start lower and gradually increase."));
    addText(layout, tr("Choose what level you'd like to start with."));
    layout->addWidget(m_editor);
    layout->addSpacing(10);
    addText(layout, tr("Your standing time will be gradually increased until you achieve the expert level of 30 mins "
                       "an hour."));
    addText(layout, tr("You'll also be able to stay with a lower standing level if you wish."));
    layout->addStretch(1);
    // The editor is loaded only once, at construction, so settings changed later in the run are
    // not shown here.
    m_editor->loadData(data::settings(), false);
}

bool SettingsPresets::validatePage()
{
    data::Settings settings = data::settings();
    // Only these two durations change; the editor's values are cast to unsigned, and the other
    // settings are kept as read.
    settings.setSittingDuration(unsigned(m_editor->sittingDuration()));
    settings.setStandingDuration(unsigned(m_editor->standingDuration()));
    data::setSettings(settings, false);
    return true;
}

int SettingsPresets::nextId() const
{
    // This page always leads to the completion page, whatever the wizard.
    return PAGE_COMPLETE;
}

} // namespace gui::wizard::configuration
