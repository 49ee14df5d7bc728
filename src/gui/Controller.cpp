// The controller's construction, its queries and how it applies the settings to the services.

#include "gui/Controller.h"

#include "analysis/Listener.h"
#include "analysis/Producers.h"
#include "core/Environment.h"
#include "core/Manager.h"
#include "core/TraceScope.h"
#include "data/ConfigurationDataStore.h"
#include "data/SettingsDataStore.h"
#include "desk/Controller.h"
#include "gui/Actions.h"
#include "gui/Application.h"
#include "gui/ControllerLog.h"
#include "gui/ControllerPromptHost.h"
#include "gui/Proportions.h"
#include "gui/TrayMessages.h"
#include "gui/wizard/Conditions.h"
#include "platform/install/InstallLocation.h"
#include "platform/tray/NotificationArea.h"
#include "recorder/Listener.h"
#include "state/postura/Machine.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

using namespace state::postura;

namespace gui {

namespace {
const core::Log& log = detail::controllerLog;

// The prompt host of every living controller, oldest first, so that destroying one can hand the
// prompt dialogs back to the newest one left.
QList<ControllerPromptHost*>& liveHosts()
{
    static QList<ControllerPromptHost*> hosts;
    return hosts;
}
} // namespace

// The program's controller is a function-local static: it is made on the first call and destroyed
// at process exit, which can come after the QApplication has gone.
Controller_& Controller_::instance()
{
    static Controller_ controller;
    return controller;
}

// Each service left null in services falls back to its program-wide singleton. The notification
// area is created and owned here only when none is given. m_notificationArea reads
// m_ownNotificationArea, so the initialisation relies on m_ownNotificationArea being declared
// first.
Controller_::Controller_(const Services& services, std::unique_ptr<ControllerSeams> seams)
    : m_machine(services.machine ? services.machine : &Machine::instance())
    , m_desk(services.desk ? services.desk : &desk::Controller_::instance())
    , m_recorder(services.recorder ? services.recorder : &recorder::Listener_::instance())
    , m_analysis(services.analysis ? services.analysis : &analysis::Listener_::instance())
    , m_seams(seams ? std::move(seams) : std::make_unique<ControllerSeams>())
    , m_promptHost(std::make_unique<ControllerPromptHost>(*this))
    , m_ownNotificationArea(services.notificationArea ? nullptr : platform::NotificationArea::create())
    , m_notificationArea(services.notificationArea ? services.notificationArea : m_ownNotificationArea.get())
    , m_trayMessages(new TrayMessages(*m_notificationArea, this))
    , m_monitorOnlyDeskTracker(new QTimer(this))
    , m_takeOverTimer(new QTimer(this))
    , m_installedLocation(&platform::installedLocation)
{
    // The action registry must outlive the controller, whose destructor empties it.
    core::Manager<QAction*>::instance();
    m_monitorOnlyDeskTracker->setObjectName(QStringLiteral("monitorOnlyDeskTracker"));
    m_monitorOnlyDeskTracker->setInterval(kMonitorOnlyDeskTrackerMs);
    connect(m_monitorOnlyDeskTracker, SIGNAL(timeout()), this, SLOT(onTimerMonitorOnlyDeskTrackerTimeout()));
    m_takeOverTimer->setObjectName(QStringLiteral("takeOverTimer"));
    m_takeOverTimer->setInterval(kTakeOverIntervalMs);
    connect(m_takeOverTimer, SIGNAL(timeout()), this, SLOT(onTimerTakeOverTimeout()));
    // An environment shutdown goes through the same onQuit as the Exit action.
    connect(&core::Environment_::instance(), SIGNAL(shutdown()), this, SLOT(onQuit()));
    connect(m_notificationArea, SIGNAL(changed()), this, SLOT(onNotificationAreaChanged()));
    // The prompt dialogs answer to the controller that shows them; the newest one wins.
    liveHosts().append(m_promptHost.get());
    dialog::setPromptHost(m_promptHost.get());
    // The same host also serves the main window through the seams, so tests can swap what the
    // controller shows.
    m_seams->setMainHost(m_promptHost.get());
}

Controller_::~Controller_()
{
    // Drops the registry only if it holds this controller's actions; a newer controller's set
    // stays.
    forgetActions(this);
    // Dialogs, the status panel and the menu are closed only while the application object still
    // exists.
    if (QCoreApplication::instance()) {
        closeDialogs();
        closeStatusPanel();
        delete m_contextMenu;
    }
    liveHosts().removeAll(m_promptHost.get());
    // The global prompt host falls back to the newest remaining controller's, or to none when this
    // was the last.
    dialog::setPromptHost(liveHosts().isEmpty() ? nullptr : liveHosts().last());
    if (QCoreApplication::instance())
        return;
    // After the application object is gone windows can no longer be destroyed safely; the
    // process is ending, so what the shutdown sequence did not close is left to it.
    for (QObject* child : children())
        if (child->isWidgetType() || qobject_cast<QSystemTrayIcon*>(child))
            child->setParent(nullptr);
}

QString Controller_::applicationTitle()
{
    return Application::applicationTitle();
}

bool Controller_::isMonitorOnly() const
{
    return wizard::isMonitorOnly();
}

bool Controller_::isConfigurationUpgrade() const
{
    return wizard::isConfigurationUpgrade();
}

bool Controller_::lacksNotificationArea() const
{
    // An area not yet known never counts as lacking. It counts only once known and offering
    // neither a StatusNotifier host nor an XEmbed tray.
    return m_notificationArea->isKnown() && !m_notificationArea->hasStatusNotifierHost() &&
           !m_notificationArea->hasXEmbedArea();
}

bool Controller_::isQuitting() const
{
    // Also true while the application itself is closing down, even before the controller's own
    // flag is set.
    return QCoreApplication::closingDown() || m_quitting;
}

bool Controller_::updateReminderLevel()
{
    // Monitor-only installations want level 0, all others level 1.
    const unsigned int wanted = isMonitorOnly() ? 0 : 1;
    data::Settings settings = data::settings();
    // Returns false without writing when the stored level already matches, so repeated calls store
    // nothing.
    if (settings.ReminderLevel == wanted)
        return false;
    settings.setReminderLevel(wanted);
    // Like every other change of a stored setting, the analysis hears of it before it is stored.
    analysis::recordSettingChanges(settings, false);
    data::setSettings(settings, false);
    return true;
}

void Controller_::loadSettings(data::Settings& settings)
{
    const core::TraceScope trace(log, "loadSettings");
    const data::Configuration configuration = data::configuration();
    settings = data::settings();
    // A setting the configuration does not let the user choose is forced to the configured value
    // on every load.
    if (!configuration.AllowTimerMode)
        settings.setTimerMode(configuration.TimerMode);
    if (!configuration.AllowDeskAutoAdjust)
        settings.setDeskAutoAdjust(configuration.DeskAutoAdjust);

    bool convertedGoals = false;
    // A user without a desk controller id yet, or any user while settings are locked, takes all
    // these values from the configuration. The id is then set to 1, so an unlocked installation
    // goes to the else branch on later loads.
    if (!settings.hasDeskControllerId() || configuration.SettingsLocked) {
        // The units are the user's own choice, locked or not: the installation's are only where
        // a new user starts (the desk's display counts in it until a calibration says otherwise).
        if (!settings.hasDeskControllerId()) {
            settings.setDisplayUnitDesk(configuration.DisplayUnit);
            settings.setDisplayUnit(configuration.DisplayUnit);
        }
        settings.setDeskControllerId(1);
        settings.setConnectedDesk(configuration.ConnectedDesk);
        settings.setSittingDuration(configuration.SittingDuration);
        settings.setStandingDuration(configuration.StandingDuration);
        settings.setPostpones(configuration.Postpones);
        settings.setPostponeDuration(configuration.PostponeDuration);
        settings.setDeskBaseHeight(configuration.DeskBaseHeight);
        settings.setStartPosition(configuration.StartPosition);
        settings.setTimerMode(configuration.TimerMode);
        settings.setDeskAutoAdjust(configuration.DeskAutoAdjust);
    } else {
        // Legacy goals are handed over once; an empty result means there are none left to convert.
        const QByteArray goals = data::SettingsDataStore_::instance().takeLegacyGoals();
        if (!goals.isEmpty()) {
            const QStringList parts = QString::fromLatin1(goals).split(QLatin1Char(','));
            bool cycleOk = false;
            bool percentOk = false;
            // The goals are "cycle,percent", two indices into the legacy tables; both must parse
            // and lie inside their tables, or both are dropped. For example, "1,2" uses
            // legacyCycleMinutes[1] and legacyStandingPercent[2].
            const int a = parts.size() == 2 ? parts.at(0).toInt(&cycleOk) : -1;
            const int b = parts.size() == 2 ? parts.at(1).toInt(&percentOk) : -1;
            if (cycleOk && percentOk && a >= 0 && a < int(legacyCycleMinutes.size()) && b >= 0 &&
                b < int(legacyStandingPercent.size())) {
                const Durations durations =
                    durationsFromProportions(legacyStandingPercent.at(b), 120.0 / legacyCycleMinutes.at(a));
                settings.setSittingDuration(static_cast<unsigned int>(durations.sitting));
                settings.setStandingDuration(static_cast<unsigned int>(durations.standing));
                convertedGoals = true;
            } else {
                log.error("The earlier version's goals \"%1\" cannot be read; they are dropped.",
                          QString::fromLatin1(goals));
            }
        }
    }
    // Converted goals are stored at once: the old keys go with this same write.
    data::setSettings(settings, convertedGoals);
}

void Controller_::applyDeskSettings(const data::Settings& settings)
{
    log.debug("Applying settings to the desk controller.");
    // The manual fallback is on exactly when the settings say no desk is connected.
    desk().setManualFallback(!settings.ConnectedDesk);
    // Without a connected desk that is under automatic control, the stored heights are not used:
    // sitting becomes 1 and standing 2.
    if (!desk().isConnected() || desk().isManual()) {
        desk().setSittingPosition(1);
        desk().setStandingPosition(2);
    } else {
        desk().setSittingPosition(int(settings.SittingPosition));
        desk().setStandingPosition(int(settings.StandingPosition));
    }
    desk().setHeightOffset(int(settings.DeskBaseHeight));
    desk().setDeskHasDisplay(settings.DeskHasDisplay);
    desk().setSittingPositionDisplay(int(settings.SittingPositionDisplay));
    desk().setStandingPositionDisplay(int(settings.StandingPositionDisplay));
}

void Controller_::applyStateMachineSettings(const data::Settings& settings)
{
    log.debug("Applying settings to the state machine.");
    machine().setEnabled(!isMonitorOnly());
    // Durations are stored in minutes and handed over in seconds; for example, 45 gives 2700.
    machine().setSittingDuration(int(settings.SittingDuration) * 60);
    machine().setStandingDuration(int(settings.StandingDuration) * 60);
    machine().setPostponeDuration(int(settings.PostponeDuration) * 60);
    machine().setPostpones(ushort(settings.Postpones));
    machine().setStartPosition(ushort(settings.StartPosition));
    machine().setTimerMode(ushort(settings.TimerMode));
    // updateTimers comes last, so the timers see every value set above.
    machine().updateTimers();
}
} // namespace gui
