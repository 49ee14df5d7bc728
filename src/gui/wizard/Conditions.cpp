/*
 * Small queries that the wizard pages share about the desk, the desktop and the stored
 * configuration and settings. Every desk query goes through the controller that the prompt host
 * holds.
 */
#include "gui/wizard/Conditions.h"

#include "core/Clock.h"
#include "data/ConfigurationDataStore.h"
#include "data/SettingsDataStore.h"
#include "desk/Controller.h"
#include "gui/dialog/PromptHost.h"

namespace gui::wizard {

desk::Controller_& deskController()
{
    return dialog::promptHost().desk();
}

bool isDeskConnected()
{
    const desk::Controller_& desk = deskController();
    return desk.isConnected() && !desk.isManual();
}

bool deskHasCapability(int mask)
{
    return deskController().hasCapability(mask);
}

bool lacksNotificationArea()
{
    return dialog::promptHost().lacksNotificationArea();
}

bool isMonitorOnly()
{
    const data::Configuration configuration = data::configuration();
    const QDate end = configuration.MonitorOnlyEndDate;
    // With reminder level 0, monitor-only lasts while the end date is missing or later than today;
    // on the end date itself it is over.
    return configuration.ReminderLevel == 0 && (!end.isValid() || end > core::Clock::currentDate());
}

bool isConfigurationUpgrade()
{
    const data::Settings settings = data::settings();
    // A setup never finished is no earlier version's: it is resumed from its start.
    return settings.ConfigurationProgress == 100 && settings.ConfigurationVersion < 2 && !isMonitorOnly() &&
           settings.StandingPosition != 0;
}

QString withSupportLink(const QString& text, const QString& extra)
{
    const data::Configuration configuration = data::configuration();
    const QString contact = configuration.SupportContact.toHtmlEscaped();
    const QString url = configuration.SupportURL.toHtmlEscaped();
    // With no extra text the two-argument arg fills %1 and %2 in one pass; the text itself is not
    // escaped, only the values put into it.
    if (extra.isEmpty())
        return text.arg(contact, url);
    return text.arg(contact, url, extra.toHtmlEscaped());
}

} // namespace gui::wizard
