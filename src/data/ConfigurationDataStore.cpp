#include "data/ConfigurationDataStore.h"

#include "core/Environment.h"
#include "core/FileCheck.h"
#include "core/IniText.h"
#include "core/Log.h"
#include "core/TraceScope.h"

#include <QSettings>

namespace data {

namespace {
const core::Log log("data.ConfigurationDataStore");

// Supplied with the installation; used when its configuration names no feedback page.
const char* const kDefaultSupportUrl = "https://www.korvane.com/postura/feedback";

// Readers of one INI file's top-level keys, each with the value an absent key gives.
class Reader
{
public:
    explicit Reader(const core::IniSettings& ini)
        : m_ini(ini)
    {
    }

    unsigned int number(const char* key, unsigned int absent) const
    {
        const QString name = QLatin1String(key);
        return m_ini.contains(name) ? core::iniText(m_ini, name).toUInt() : absent;
    }
    bool flag(const char* key, bool absent) const
    {
        const QString name = QLatin1String(key);
        return m_ini.contains(name) ? QVariant(core::iniText(m_ini, name)).toBool() : absent;
    }
    QString text(const char* key, const QString& absent = QString()) const
    {
        const QString name = QLatin1String(key);
        return m_ini.contains(name) ? core::iniText(m_ini, name) : absent;
    }

private:
    const core::IniSettings& m_ini;
};
} // namespace

ConfigurationDataStore_& ConfigurationDataStore_::instance()
{
    static ConfigurationDataStore_ store(core::Environment_::instance().configurationFilePath());
    return store;
}

ConfigurationDataStore_::ConfigurationDataStore_(const QString& filePath, int loadExpiryMs)
    : StoreBase(loadExpiryMs)
    , m_filePath(filePath)
{
}

Configuration ConfigurationDataStore_::configuration(bool force)
{
    const core::TraceScope scope(log, "configuration");
    ensureLoaded(force);
    return m_configuration;
}

void ConfigurationDataStore_::load()
{
    log.debug("Loading configuration.");
    // A pipe would block here for good; a file that cannot be used gives no keys. What is parsed is
    // what was read from the checked file, never the file at that name again.
    readWhole(m_filePath, core::kTextFileLimit,
              [this](const core::FileCheck& check, const QByteArray& text) { apply(check, text); });
}

void ConfigurationDataStore_::apply(const core::FileCheck& check, const QByteArray& text)
{
    const core::IniContent content(text);
    const core::IniSettings& ini = content.settings();
    // Reported once, not at every reload, until the file reads cleanly again.
    const bool unreadable = check.isUnusable() || ini.status() == QSettings::FormatError;
    if (unreadable && !m_reportedUnreadable) {
        if (check.isUnusable())
            log.error(check.line("configuration file", "every value takes its default"));
        else
            log.error("The configuration file %1 is not a valid INI file; the values it does not give take their "
                      "defaults.",
                      m_filePath);
    }
    m_reportedUnreadable = unreadable;
    const Reader read(ini);
    Configuration& c = m_configuration;
    c.setConnectedDesk(read.flag("ConnectedDesk", false));
    c.setStartPosition(read.number("StartPosition", 0));
    c.setSittingDuration(read.number("SittingDuration", 40));
    c.setStandingDuration(read.number("StandingDuration", 20));
    c.setTimerMode(read.number("TimerMode", 1));
    c.setAllowTimerMode(read.flag("AllowTimerMode", false));
    c.setReminderLevel(read.number("ReminderLevel", 1));
    c.setPostpones(read.number("Postpones", 1));
    c.setPostponeDuration(read.number("PostponeDuration", 5));
    c.setDisplayUnit(read.number("DisplayUnit", 1));
    c.setSettingsLocked(read.flag("SettingsLocked", false));
    c.setDeskBaseHeight(read.number("DeskBaseHeight", 6400));
    c.setMinimumDeskHeight(read.number("MinimumDeskHeight", 4000));
    c.setMaximumDeskHeight(read.number("MaximumDeskHeight", 8000));
    c.setSupportContact(read.text("SupportContact", QStringLiteral("Korvane")));
    c.setSupportURL(read.text("SupportURL", QString::fromLatin1(kDefaultSupportUrl)));
    c.setMonitorOnlyEndDate(QDate::fromString(read.text("MonitorOnlyEndDate"), QStringLiteral("yyyy-MM-dd")));
    const QString remoteData = read.text("RemoteDataLocation");
    c.setRemoteDataLocation(remoteData);
    // A local folder there would be taken for the collection folder on a share; said once for each
    // value, not at every reload.
    const QString dropped = c.RemoteDataLocation.isEmpty() ? remoteData.trimmed() : QString();
    if (!dropped.isEmpty() && dropped != m_reportedDroppedRemote)
        log.error("The configuration file %1 gives RemoteDataLocation as %2, which is no share path "
                  "(//server/share/folder); no copy of the data file is put anywhere.",
                  m_filePath, dropped);
    m_reportedDroppedRemote = dropped;
    c.setForceConfiguration(read.flag("ForceConfiguration", true));
    c.setAllowDeskCalibration(read.flag("AllowDeskCalibration", true));
    c.setDeskAutoAdjust(read.number("DeskAutoAdjust", 1));
    c.setAllowDeskAutoAdjust(read.flag("AllowDeskAutoAdjust", false));
    c.setDeskAdjustDuration(read.number("DeskAdjustDuration", 5));
    // Absent or out-of-range timings keep what the record already holds.
    c.setReminderOverdue1Duration(read.number("ReminderOverdue1Duration", 0));
    c.setReminderOverdue2Duration(read.number("ReminderOverdue2Duration", 0));
    c.setReminderOverdue3Duration(read.number("ReminderOverdue3Duration", 0));
    c.setReminderBounceInterval(read.number("ReminderBounceInterval", 0));
    c.setSynchronizeInterval(read.number("SynchronizeInterval", 60));
    c.setSurveysInterval(read.number("SurveysInterval", 300));
    c.setVantorSyncUrl(read.text("VantorSyncUrl"));
    c.setVantorPortalUrl(read.text("VantorPortalUrl"));
}

Configuration configuration(bool force)
{
    return ConfigurationDataStore_::instance().configuration(force);
}

} // namespace data
