#pragma once

#include <QDate>
#include <QString>

namespace data {

// The per-installation configuration, read-only for the program. Its setters keep each value
// in range; only the configuration store's load uses them.
struct Configuration
{
    bool ConnectedDesk = false;
    unsigned int StartPosition = 0;
    unsigned int SittingDuration = 25;
    unsigned int StandingDuration = 15;
    unsigned int TimerMode = 1;
    bool AllowTimerMode = true;
    unsigned int ReminderLevel = 1;
    unsigned int Postpones = 3;
    unsigned int PostponeDuration = 5;
    unsigned int DisplayUnit = 0;
    bool SettingsLocked = false;
    unsigned int DeskBaseHeight = 0;
    unsigned int MinimumDeskHeight = 4000;
    unsigned int MaximumDeskHeight = 8000;
    QString SupportContact;
    QString SupportURL;
    QDate MonitorOnlyEndDate;
    QString RemoteDataLocation;
    bool ForceConfiguration = true;
    bool AllowDeskCalibration = true;
    unsigned int DeskAutoAdjust = 1;
    bool AllowDeskAutoAdjust = false;
    unsigned int DeskAdjustDuration = 5;
    unsigned int ReminderOverdue1Duration = 3;
    unsigned int ReminderOverdue2Duration = 3;
    unsigned int ReminderOverdue3Duration = 3;
    unsigned int ReminderBounceInterval = 30;
    unsigned int SynchronizeInterval = 60;
    unsigned int SurveysInterval = 300;
    QString VantorSyncUrl;
    QString VantorPortalUrl;

    // Both server addresses set, each https (or http on this machine): the token travels in the
    // bodies and the page address, so any other address counts as not configured.
    bool isSynchronizeConfigured() const;
    // The server addresses, ending in "/" so that a request or page name can follow.
    QString syncUrl() const;
    QString portalUrl() const;

    void setConnectedDesk(bool value) { ConnectedDesk = value; }
    void setStartPosition(unsigned int value);
    void setSittingDuration(unsigned int value);
    void setStandingDuration(unsigned int value);
    void setTimerMode(unsigned int value);
    void setAllowTimerMode(bool value) { AllowTimerMode = value; }
    void setReminderLevel(unsigned int value);
    void setPostpones(unsigned int value);
    void setPostponeDuration(unsigned int value);
    void setDisplayUnit(unsigned int value);
    void setSettingsLocked(bool value) { SettingsLocked = value; }
    void setDeskBaseHeight(unsigned int value);
    void setMinimumDeskHeight(unsigned int value);
    void setMaximumDeskHeight(unsigned int value);
    void setSupportContact(const QString& value) { SupportContact = value; }
    void setSupportURL(const QString& value) { SupportURL = value; }
    void setMonitorOnlyEndDate(const QDate& value) { MonitorOnlyEndDate = value; }
    // Only a share path is kept; anything else turns the data copies off.
    void setRemoteDataLocation(const QString& value);
    void setForceConfiguration(bool value) { ForceConfiguration = value; }
    void setAllowDeskCalibration(bool value) { AllowDeskCalibration = value; }
    void setDeskAutoAdjust(unsigned int value);
    void setAllowDeskAutoAdjust(bool value) { AllowDeskAutoAdjust = value; }
    void setDeskAdjustDuration(unsigned int value);
    // 0 keeps the current value.
    void setReminderOverdue1Duration(unsigned int value);
    void setReminderOverdue2Duration(unsigned int value);
    void setReminderOverdue3Duration(unsigned int value);
    // Values below 10 keep the current value.
    void setReminderBounceInterval(unsigned int value);
    void setSynchronizeInterval(unsigned int value);
    void setSurveysInterval(unsigned int value);
    void setVantorSyncUrl(const QString& value) { VantorSyncUrl = value; }
    void setVantorPortalUrl(const QString& value) { VantorPortalUrl = value; }
};

} // namespace data
