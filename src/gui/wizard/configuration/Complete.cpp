/*
 * Shows the closing page of setup. On Finish it sets configuration progress to 100 and copies
 * ConfigurationConnectedDesk into ConnectedDesk, so the desk chosen during setup becomes the
 * connected desk only when setup is finished. The hint text is chosen on each show by whether a
 * notification area exists, and both the hint and the logo are hidden for monitor-only use.
 */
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
    m_hint = addText(layout, QString(), 15);
    m_logo = addPicture(layout, ResourceLogo21);
    layout->addStretch(1);
}

void Complete::showEvent(QShowEvent* event)
{
    // Read on every show rather than once in the constructor, so the page follows the current mode
    // and desktop.
    const bool monitorOnly = isMonitorOnly();
    // The picture is the icon the tray would show.
    const bool noArea = lacksNotificationArea();
    m_hint->setText(noArea ? tr("To adjust your settings in future, right-click the status panel and choose "
                                "Settings, or start %1 again (from the applications menu, for instance) to open "
                                "its window.")
                                 .arg(Application::applicationTitle())
                           : tr("To adjust your settings in future, right-click the %1 icon (see below) in the "
                                "notification area, or the status panel, and choose Settings.")
                                 .arg(Application::applicationTitle()));
    m_hint->setVisible(!monitorOnly);
    // The logo stands for the tray icon the hint refers to, so it appears only when the hint names
    // a notification area.
    m_logo->setVisible(!monitorOnly && !noArea);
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
