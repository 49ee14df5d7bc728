/*
 * A plain record of per-user settings, whose initializers give a fresh record's values, with one
 * setter per field: inline setters store any value, and those in Settings.cpp bound it first. The
 * settings store loads each field through its setter under a key listed in its visitKeys, and
 * compares whole records key by key to find what changed. A new field therefore needs an entry
 * there to be read or saved. UserId is the exception: the store reads and checks it apart from
 * that list.
 */
#pragma once

#include <QString>

namespace data {

// Every per-user preference and small piece of per-user state. Fields are public for reading;
// writers go through the setters, which keep each value in its range.
struct Settings
{
    // No setter: the store keeps an id it already holds, or recovers one from the data folder, or
    // generates one, and writes this field directly.
    QString UserId;
    unsigned int DeskControllerId = 0;
    bool ConnectedDesk = false;
    bool DeskHasDisplay = true;
    bool DeskHasPresets = true;
    unsigned int DeskAutoAdjust = 1;
    bool DisplayDeskHeight = false;
    // A fresh record starts at 25, but loading a file without the key passes 1 through the setter;
    // StandingDuration likewise goes from 15 to 1.
    unsigned int SittingDuration = 25;
    unsigned int StandingDuration = 15;
    unsigned int TimerMode = 1;
    unsigned int ReminderLevel = 1;
    unsigned int SittingPosition = 0;
    unsigned int StandingPosition = 0;
    unsigned int StartPosition = 0;
    unsigned int SittingPositionDisplay = 0;
    unsigned int StandingPositionDisplay = 0;
    // Likewise 3 here but 2 for a file without the key, and PostponeDuration is 5 here but 1 then.
    unsigned int Postpones = 3;
    unsigned int PostponeDuration = 5;
    unsigned int DisplayUnit = 1;
    unsigned int DisplayUnitDesk = 1;
    unsigned int DeskBaseHeight = 0;
    unsigned int UserWeight = 75;
    unsigned int ConfigurationProgress = 0;
    bool ConfigurationConnectedDesk = false;
    bool DisplayStatusPanel = true;
    unsigned int StatisticsDaysToDisplay = 0;
    unsigned int StatisticsDataToDisplay = 0;
    bool TakingHelpDisplay = true;
    unsigned int WarningHelpDisplayCount = 3;
    bool AlwaysIgnoreDeskError = false;
    bool HotkeyEnabled = false;
    // Empty until setHotkey runs; loading always calls it, so a loaded record holds at least the
    // translated "F8".
    QString Hotkey;
    bool DeskAutoAdjustNoticeDisplay = true;
    // The notice at the start that the desktop has no notification area.
    bool NotificationAreaNoticeDisplay = true;
    unsigned int ConfigurationVersion = 0;
    unsigned int Language = 0;

    // True only for id 1 when the id went through setDeskControllerId, which turns every value
    // above 1 into 0.
    bool hasDeskControllerId() const { return DeskControllerId > 0; }

    void setDeskControllerId(unsigned int value);
    void setConnectedDesk(bool value) { ConnectedDesk = value; }
    void setDeskHasDisplay(bool value) { DeskHasDisplay = value; }
    void setDeskHasPresets(bool value) { DeskHasPresets = value; }
    void setDeskAutoAdjust(unsigned int value);
    void setDisplayDeskHeight(bool value) { DisplayDeskHeight = value; }
    void setSittingDuration(unsigned int value);
    void setStandingDuration(unsigned int value);
    void setTimerMode(unsigned int value);
    void setReminderLevel(unsigned int value);
    // Position fields take any value unchecked, unlike StartPosition, whose setter bounds it by 2.
    void setSittingPosition(unsigned int value) { SittingPosition = value; }
    void setStandingPosition(unsigned int value) { StandingPosition = value; }
    void setStartPosition(unsigned int value);
    void setSittingPositionDisplay(unsigned int value) { SittingPositionDisplay = value; }
    void setStandingPositionDisplay(unsigned int value) { StandingPositionDisplay = value; }
    void setPostpones(unsigned int value);
    void setPostponeDuration(unsigned int value);
    void setDisplayUnit(unsigned int value);
    void setDisplayUnitDesk(unsigned int value);
    void setDeskBaseHeight(unsigned int value);
    void setUserWeight(unsigned int value);
    void setConfigurationProgress(unsigned int value);
    void setConfigurationConnectedDesk(bool value) { ConfigurationConnectedDesk = value; }
    void setDisplayStatusPanel(bool value) { DisplayStatusPanel = value; }
    void setStatisticsDaysToDisplay(unsigned int value);
    void setStatisticsDataToDisplay(unsigned int value);
    void setTakingHelpDisplay(bool value) { TakingHelpDisplay = value; }
    void setWarningHelpDisplayCount(unsigned int value);
    void setAlwaysIgnoreDeskError(bool value) { AlwaysIgnoreDeskError = value; }
    void setHotkeyEnabled(bool value) { HotkeyEnabled = value; }
    void setHotkey(const QString& value);
    void setDeskAutoAdjustNoticeDisplay(bool value) { DeskAutoAdjustNoticeDisplay = value; }
    void setNotificationAreaNoticeDisplay(bool value) { NotificationAreaNoticeDisplay = value; }
    void setConfigurationVersion(unsigned int value) { ConfigurationVersion = value; }
    void setLanguage(unsigned int value) { Language = value; }
};

} // namespace data
