#include "gui/wizard/configuration/Complete.h"

#include "data/SettingsDataStore.h"
#include "gui/Application.h"
#include "gui/Resources.h"
#include "gui/wizard/Conditions.h"

#include <QLabel>
#include <QVBoxLayout>

namespace gui::wizard::configuration {

Complete::Complete(QWidget* parent)
    : PageBase(parent)
{
    QVBoxLayout* layout = createPageLayout();
    addText(layout, tr("Setup is now complete."));
    m_hint = addText(layout,
                     tr("To adjust your settings in future, right-click the %1 icon (see below) in the "
                        "notification area, or the status panel, and choose Settings.")
                         .arg(Application::applicationTitle()),
                     15);
    m_logo = addPicture(layout, ResourceLogo21);
    layout->addStretch(1);
}

void Complete::showEvent(QShowEvent* event)
{
    const bool monitorOnly = isMonitorOnly();
    m_hint->setVisible(!monitorOnly);
    m_logo->setVisible(!monitorOnly);
    PageBase::showEvent(event);
}

bool Complete::validatePage()
{
    data::Settings settings = data::settings();
    settings.setConfigurationProgress(100);
    settings.setConnectedDesk(settings.ConfigurationConnectedDesk);
    data::setSettings(settings, false);
    return true;
}

} // namespace gui::wizard::configuration
