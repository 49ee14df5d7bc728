/*
 * Each bounded setter stores its value after passing it through atMost or between with that
 * field's limits. The controller id keeps only 0 and 1, and the hotkey falls back to a default
 * when it is empty. The settings store loads every field through these setters, so values read
 * from the file get the same limits as values the program sets.
 */
#include "data/Settings.h"

#include "data/Clamp.h"

#include <QObject>

namespace data {

// For example, 0 and 1 stay as they are, while 2 or 7 become 0, so hasDeskControllerId() then
// reports false.
void Settings::setDeskControllerId(unsigned int value)
{
    // Only the one known controller id survives; anything else means "not configured".
    DeskControllerId = value > 1 ? 0 : value;
}

void Settings::setDeskAutoAdjust(unsigned int value)
{
    DeskAutoAdjust = atMost(value, 2);
}

void Settings::setSittingDuration(unsigned int value)
{
    SittingDuration = between(value, 1, 120);
}

void Settings::setStandingDuration(unsigned int value)
{
    StandingDuration = between(value, 1, 120);
}

void Settings::setTimerMode(unsigned int value)
{
    TimerMode = atMost(value, 1);
}

void Settings::setReminderLevel(unsigned int value)
{
    ReminderLevel = atMost(value, 1);
}

void Settings::setStartPosition(unsigned int value)
{
    StartPosition = atMost(value, 2);
}

void Settings::setPostpones(unsigned int value)
{
    Postpones = atMost(value, 5);
}

void Settings::setPostponeDuration(unsigned int value)
{
    PostponeDuration = between(value, 1, 20);
}

void Settings::setDisplayUnit(unsigned int value)
{
    DisplayUnit = atMost(value, 1);
}

void Settings::setDisplayUnitDesk(unsigned int value)
{
    DisplayUnitDesk = atMost(value, 2);
}

void Settings::setDeskBaseHeight(unsigned int value)
{
    DeskBaseHeight = atMost(value, 20000);
}

void Settings::setUserWeight(unsigned int value)
{
    UserWeight = between(value, 24, 200);
}

void Settings::setConfigurationProgress(unsigned int value)
{
    ConfigurationProgress = atMost(value, 100);
}

void Settings::setStatisticsDaysToDisplay(unsigned int value)
{
    StatisticsDaysToDisplay = atMost(value, 100);
}

void Settings::setStatisticsDataToDisplay(unsigned int value)
{
    StatisticsDataToDisplay = atMost(value, 1);
}

void Settings::setWarningHelpDisplayCount(unsigned int value)
{
    WarningHelpDisplayCount = atMost(value, 3);
}

void Settings::setHotkey(const QString& value)
{
    // An empty value becomes the translated "F8". Since tr runs at the call, the default follows
    // the translation installed when the setter runs.
    Hotkey = value.isEmpty() ? QObject::tr("F8") : value;
}

} // namespace data
