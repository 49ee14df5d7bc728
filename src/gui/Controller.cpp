#include "gui/Controller.h"

#include "analysis/Listener.h"
#include "analysis/Producers.h"
#include "core/Clock.h"
#include "core/Environment.h"
#include "core/Log.h"
#include "core/Logger.h"
#include "core/Manager.h"
#include "core/TraceScope.h"
#include "data/ConfigurationDataStore.h"
#include "data/Database.h"
#include "data/SettingsDataStore.h"
#include "data/record/UserInformation.h"
#include "desk/Controller.h"
#include "gui/Actions.h"
#include "gui/Application.h"
#include "gui/ControllerPromptHost.h"
#include "gui/MessageBox.h"
#include "gui/Resources.h"
#include "gui/SystemTrayIcon.h"
#include "gui/dialog/Background.h"
#include "platform/install/InstallLocation.h"
#include "recorder/Listener.h"
#include "state/postura/Machine.h"
#include "state/postura/Types.h"

#include "gui/dialog/Taking.h"
#include "gui/dialog/Warning.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QTimer>
#include <QUrl>

#include <exception>

using namespace state::postura;

namespace gui {

namespace {
const core::Log log("gui.Controller");

// The maker's pages; build settings of the program, not of an installation.
const char* const kFeedbackUrl = "https://www.korvane.com/postura/feedback";

QList<ControllerPromptHost*>& liveHosts()
{
    static QList<ControllerPromptHost*> hosts;
    return hosts;
}

// Hides, or closes and deletes, one prompt dialog held by the controller.
template <typename Dialog>
void hideDialog(Dialog* dialog)
{
    if (dialog)
        dialog->hide();
}

template <typename Dialog>
void closeDialog(Dialog*& dialog)
{
    if (!dialog)
        return;
    dialog->blockSignals(true);
    dialog->close();
    delete dialog;
    dialog = nullptr;
}
} // namespace

Controller_& Controller_::instance()
{
    static Controller_ controller;
    return controller;
}

Controller_::Controller_(const Services& services, std::unique_ptr<ControllerSeams> seams)
    : m_machine(services.machine ? services.machine : &Machine::instance())
    , m_desk(services.desk ? services.desk : &desk::Controller_::instance())
    , m_recorder(services.recorder ? services.recorder : &recorder::Listener_::instance())
    , m_analysis(services.analysis ? services.analysis : &analysis::Listener_::instance())
    , m_seams(seams ? std::move(seams) : std::make_unique<ControllerSeams>())
    , m_promptHost(std::make_unique<ControllerPromptHost>(*this))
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
    connect(&core::Environment_::instance(), SIGNAL(shutdown()), this, SLOT(onQuit()));
    // The prompt dialogs answer to the controller that shows them; the newest one wins.
    liveHosts().append(m_promptHost.get());
    dialog::setPromptHost(m_promptHost.get());
}

Controller_::~Controller_()
{
    forgetActions(this);
    if (QCoreApplication::instance()) {
        closeDialogs();
        delete m_contextMenu;
    }
    liveHosts().removeAll(m_promptHost.get());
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
    const data::Configuration configuration = data::configuration();
    const QDate end = configuration.MonitorOnlyEndDate;
    return configuration.ReminderLevel == 0 && (!end.isValid() || end > core::Clock::currentDate());
}

bool Controller_::isConfigurationUpgrade() const
{
    const data::Settings settings = data::settings();
    return settings.ConfigurationVersion <= 1 && !isMonitorOnly() && settings.StandingPosition != 0;
}

bool Controller_::isQuitting() const
{
    return QCoreApplication::closingDown() || m_quitting;
}

bool Controller_::updateReminderLevel()
{
    const unsigned int wanted = isMonitorOnly() ? 0 : 1;
    data::Settings settings = data::settings();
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
    if (!configuration.AllowTimerMode)
        settings.setTimerMode(configuration.TimerMode);
    if (!configuration.AllowDeskAutoAdjust)
        settings.setDeskAutoAdjust(configuration.DeskAutoAdjust);

    if (!settings.hasDeskControllerId() || configuration.SettingsLocked) {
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
        const QByteArray goals = data::SettingsDataStore_::instance().takeLegacyGoals();
        if (!goals.isEmpty()) {
            const QStringList parts = QString::fromLatin1(goals).split(QLatin1Char(','));
            bool cycleOk = false;
            bool percentOk = false;
            const int a = parts.size() == 2 ? parts.at(0).toInt(&cycleOk) : -1;
            const int b = parts.size() == 2 ? parts.at(1).toInt(&percentOk) : -1;
            if (cycleOk && percentOk && a >= 0 && a < int(legacyCycleMinutes.size()) && b >= 0 &&
                b < int(legacyStandingPercent.size())) {
                const double changes = 120.0 / legacyCycleMinutes.at(a);
                const double percent = legacyStandingPercent.at(b);
                const double sitting = (100.0 - percent) / 100.0 * 120.0 / changes;
                const double standing = percent / 100.0 * 120.0 / changes;
                settings.setSittingDuration(static_cast<unsigned int>(sitting));
                settings.setStandingDuration(static_cast<unsigned int>(standing));
            } else {
                log.error("The earlier version's goals \"%1\" cannot be read; they are dropped.",
                          QString::fromLatin1(goals));
            }
        }
    }
    data::setSettings(settings, false);
}

void Controller_::applyDeskSettings(const data::Settings& settings)
{
    log.debug("Applying settings to the desk controller.");
    desk().setManualFallback(!settings.ConnectedDesk);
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
    machine().setSittingDuration(int(settings.SittingDuration) * 60);
    machine().setStandingDuration(int(settings.StandingDuration) * 60);
    machine().setPostponeDuration(int(settings.PostponeDuration) * 60);
    machine().setPostpones(ushort(settings.Postpones));
    machine().setStartPosition(ushort(settings.StartPosition));
    machine().setTimerMode(ushort(settings.TimerMode));
    machine().updateTimers();
}

bool Controller_::initialize(Application& application)
{
    const core::TraceScope trace(log, "initialize");
    m_application = &application;
    connect(&application, SIGNAL(messageReceived(ushort)), this, SLOT(onApplicationMessageReceived(ushort)));
    QApplication::setWindowIcon(icon(ResourceLogo32));

    // Another instance, or a start that only passes a message on, ends before the settings are
    // read and stored: the running instance owns settings.ini.
    if (application.testOption(Application::OptionQuit)) {
        if (application.otherInstanceRunning())
            application.sendMessage(Application::MessageQuit);
        return false;
    }
    if (application.testOption(Application::OptionUninstall)) {
        if (application.otherInstanceRunning())
            application.sendMessage(Application::MessageUninstall);
        else
            onAboutToUninstall();
        return false;
    }
    if (application.otherInstanceRunning()) {
        if (!application.testOption(Application::OptionMulti))
            return false;
        // A restart: the old instance is still on its way out; its instance name is taken over
        // once it is gone, so later starts and quit messages reach this one.
        m_takeOverAttempts = 0;
        m_takeOverTimer->start();
    }

    data::Settings settings;
    loadSettings(settings);
    const data::Configuration configuration = data::configuration();

    m_blockInput = !application.testOption(Application::OptionInput);
    m_rememberDialogPositions = application.rememberDialogPositions();

    if (!checkInstalledInstance(application) || !checkFiles())
        return false;

    if (isConfigurationUpgrade()) {
        MessageBox::information(nullptr, tr("You recently upgraded to a new version with one or more new features. "
                                            "The Setup needs need to be run again to configure these new features."));
        settings.setConfigurationProgress(0);
        data::setSettings(settings, false);
    }

    desk().activate();

    if (settings.ConfigurationProgress == 100) {
        start();
        return true;
    }
    applyDeskSettings(settings);
    if (!configuration.ForceConfiguration) {
        waitForConfiguration();
        return true;
    }
    if (!showConfigurationWizard()) {
        onQuit();
        return false;
    }
    if (updateReminderLevel() && isMonitorOnly()) {
        MessageBox::information(
            nullptr,
            tr("%2 will now begin recording baseline statistics on desk usage. The "
               "baseline recording period will end on %1.")
                .arg(configuration.MonitorOnlyEndDate.toString(QStringLiteral("d MMM yyyy")), applicationTitle()));
    }
    start();
    return true;
}

bool Controller_::checkInstalledInstance(Application& application)
{
    if (application.testOption(Application::OptionNic))
        return true;
    QString location = m_installedLocation ? m_installedLocation() : QString();
    location.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (location.isEmpty() || location == core::Environment_::instance().installFolder())
        return true;
    MessageBox::critical(nullptr, tr("The instance of %1 that you are running is not the installed instance on this "
                                     "computer. Please make sure %1 is correctly installed and run only the installed "
                                     "instance.")
                                      .arg(applicationTitle()));
    return false;
}

bool Controller_::checkFiles()
{
    const QString logConfiguration = core::Logger_::instance().configurationFilePath();
    if (!QFile::exists(logConfiguration)) {
        MessageBox::critical(nullptr, tr("%1 could not find the log configuration file and cannot run without it. "
                                         "Please ensure that %1 has access to the log configuration file.\n\n%2")
                                          .arg(applicationTitle(), logConfiguration));
        return false;
    }
    const core::Environment_& environment = core::Environment_::instance();
    const QString local = environment.configurationFilePath();
    const QString remote = environment.remoteConfigurationFilePath();
    if (!QFile::exists(local) && (remote.isEmpty() || !QFile::exists(remote))) {
        if (!remote.isEmpty()) {
            MessageBox::critical(
                nullptr,
                tr("%1 could not find the specified network folder \"%2\" to read the configuration files. Ensure "
                   "you're connected to the network and this folder is configured correctly with full read/write "
                   "access for your user. If you continue to get this error please contact your IT support.\n\nThe "
                   "software can't complete setup until the network folder is configured correctly.")
                    .arg(applicationTitle(), QFileInfo(remote).path()));
        } else {
            MessageBox::critical(nullptr, tr("%1 could not find the configuration file and cannot run without it. "
                                             "Please ensure that %1 has access to the configuration file.\n\n%2")
                                              .arg(applicationTitle(), local));
        }
        return false;
    }
    const std::shared_ptr<data::Database> database = data::Database::openDataFile();
    if (!database || !database->integrityCheck()) {
        MessageBox::critical(nullptr,
                             tr("The user file failed an integrity check. %1 cannot start.").arg(applicationTitle()));
        return false;
    }
    return true;
}

bool Controller_::showConfigurationWizard()
{
    const core::TraceScope trace(log, "showConfigurationWizard");
    machine().doSwitchTo(STATE_DESK_CONFIGURATION);
    suspendDeskTracking();
    const bool accepted = m_seams->runConfigurationWizard();
    data::Settings settings = data::settings();
    const bool result = accepted && settings.ConfigurationProgress == 100;
    if (result) {
        settings.setConfigurationVersion(2);
        data::setSettings(settings, false);
    }
    resumeDeskTracking();
    if (machine().currentState() != STATE_REMOTE_DESKTOP)
        machine().doSwitchBack();
    return result;
}

void Controller_::createTrayIcon(QMenu* menu, const QString& toolTip)
{
    m_trayIcon = new widget::SystemTrayIcon(this);
    m_trayIcon->setObjectName(QStringLiteral("trayIcon"));
    m_trayIcon->setToolTip(toolTip);
    m_trayIcon->setIcon(icon(ResourceLogo16));
    m_trayIcon->setContextMenu(menu);
    m_trayIcon->setVisible(true);
}

void Controller_::waitForConfiguration()
{
    const core::TraceScope trace(log, "waitForConfiguration");
    delete m_contextMenu;
    m_contextMenu = new QMenu();
    m_contextMenu->addAction(action(ActionExit));
    createTrayIcon(m_contextMenu, tr("%1: Waiting for desk to be connected").arg(applicationTitle()));
    m_trayIcon->connectClicked(this, SLOT(onSystemTrayIconWaitForConfigurationClicked()));
    m_trayIcon->connectDoubleClicked(this, SLOT(onSystemTrayIconWaitForConfigurationClicked()));
    desk().connectToConnected(this, SLOT(onDeskConnectedWaitForConfiguration()));
    if (desk().isConnected())
        onSystemTrayIconWaitForConfigurationClicked();
}

void Controller_::onSystemTrayIconWaitForConfigurationClicked()
{
    waitForConfigurationReached();
}

void Controller_::onDeskConnectedWaitForConfiguration()
{
    waitForConfigurationReached();
}

void Controller_::waitForConfigurationReached()
{
    // The wizard's own event loop can deliver another click or connection meanwhile.
    if (m_waitingReentered)
        return;
    m_waitingReentered = true;
    if (desk().isConnected()) {
        if (showConfigurationWizard()) {
            if (m_trayIcon) {
                m_trayIcon->disconnect(this);
                delete m_trayIcon;
                m_trayIcon = nullptr;
            }
            disconnect(&desk(), SIGNAL(connected()), this, SLOT(onDeskConnectedWaitForConfiguration()));
            start();
        }
    } else {
        const data::Configuration configuration = data::configuration();
        MessageBox::information(nullptr, tr("Waiting for desk to be connected.<br />Please <a href=\"%1\">contact "
                                            "%2</a> for further assistance.<br /><br />")
                                             .arg(configuration.SupportURL, configuration.SupportContact));
    }
    m_waitingReentered = false;
}

void Controller_::start()
{
    const core::TraceScope trace(log, "start");
    if (m_started)
        return;
    m_started = true;

    data::Settings settings;
    loadSettings(settings);
    applyStateMachineSettings(settings);
    applyDeskSettings(settings);

    if (!m_analysis->hasSettingsChanges())
        analysis::recordSettingChanges(settings, true);
    analysis::recordDeskUse(analysis::DeskEvent::Start);

    connect(qApp, SIGNAL(aboutToQuit()), this, SLOT(onAboutToQuit()));
    m_seams->connectSurveys(this);
    m_seams->restoreSurveys();
    m_seams->connectSynchronization(this);

    createDialogMain();

    machine().connectStateChanged(this, SLOT(onStateChanged()));
    machine().connectCustomSignal(this, SLOT(onStateSignal(ushort)));
    m_recorder->connectToComputerUse(this, SLOT(onComputerUse()));
    if (auto* machineObject = dynamic_cast<QObject*>(m_machine))
        m_recorder->connectToComputerUse(machineObject, SLOT(onActivity()));
    m_recorder->connectToHotkey(this, SLOT(onHotkey()));

    m_recorder->setHotkey(settings.HotkeyEnabled ? settings.Hotkey : QString());

    machine().setEnabled(!isMonitorOnly());
    machine().doStart();

    connect(&desk(), SIGNAL(driverChanged()), this, SLOT(onDeskDriverChanged()));
    connect(&desk(), SIGNAL(positionChanged()), this, SLOT(onDeskPositionChanged()));
    connect(&desk(), SIGNAL(connected()), this, SLOT(onDeskConnected()));
    connect(&desk(), SIGNAL(disconnected()), this, SLOT(onDeskDisconnected()));
    connect(&core::Environment_::instance(), SIGNAL(desktopLocal()), this, SLOT(onDesktopLocal()));
    connect(&core::Environment_::instance(), SIGNAL(desktopRemote()), this, SLOT(onDesktopRemote()));

    QTimer::singleShot(kStartCompleteDelayMs, this, SLOT(onStartComplete()));
}

void Controller_::createDialogMain()
{
    if (m_seams->hasMainWindow())
        return;
    log.debug("Creating main dialog.");
    log.debug("Creating main status panel.");
    m_seams->createMainWindows();
    log.debug("Building system tray and context menu.");
    delete m_contextMenu;
    m_contextMenu = new QMenu(m_seams->statusPanel());
    m_contextMenu->setObjectName(QStringLiteral("contextMenu"));
    for (const ActionId id : {ActionTake, ActionStandby, ActionDisplayStatusPanel, ActionHistory, ActionSettings,
                              ActionSynchronize, ActionExit})
        m_contextMenu->addAction(action(id));
    createTrayIcon(m_contextMenu, applicationTitle());
    m_trayIcon->connectClicked(this, SLOT(onSystemTrayIconClicked()));
    m_trayIcon->connectDoubleClicked(this, SLOT(onSystemTrayIconDoubleClicked()));
}

void Controller_::onStartComplete()
{
    const core::TraceScope trace(log, "onStartComplete");
    core::Environment_::instance().onTimerTimeout();
    desk().stop();
    if (desk().isConnected()) {
        analysis::recordDeskUse(analysis::DeskEvent::StartCompleteDesk);
        checkDeskPosition();
        onSynchronized();
    } else {
        analysis::recordDeskUse(analysis::DeskEvent::StartCompleteNoDesk);
        onSynchronized();
        onDeskDisconnected();
    }
    if (desk().isConnected()) {
        machine().fromByteArray(data::SettingsDataStore_::instance().stateMachineState());
        if (desk().isManual()) {
            if (machine().deskPosition() == DESK_POSITION_SITTING)
                desk().moveToSittingPosition();
            else if (machine().deskPosition() == DESK_POSITION_STANDING)
                desk().moveToStandingPosition();
        } else {
            switchToDeskPosture(STATE_WRONG);
        }
    }
    if (data::configuration().isSynchronizeConfigured())
        triggerAction(ActionSynchronize, true);
}

void Controller_::onSynchronized()
{
    const core::TraceScope trace(log, "onSynchronized");
    data::Settings settings;
    loadSettings(settings);
    const bool changed = updateReminderLevel();
    const bool monitorOnly = isMonitorOnly();
    if (!changed || monitorOnly) {
        applyStateMachineSettings(settings);
        applyDeskSettings(settings);
        if (m_seams->isMainWindowVisible())
            m_seams->reloadMainWindow();
        if (m_seams->hasStatusPanel() && monitorOnly) {
            hideDialogs();
            m_seams->hideStatusPanel();
            hideAction(ActionDisplayStatusPanel);
        }
        updateActions();
        updateSystemTray();
        m_seams->reloadSurveys();
        return;
    }
    MessageBox::information(
        nullptr, tr("%3 will now begin reminding you to sit and stand at regular intervals. By default you'll be "
                    "prompted to stand for around %1 minutes every %2 minutes, which is the level recommended by "
                    "experts. However, you can adjust your sitting and standing time if you wish in the software's "
                    "settings.")
                     .arg(QString::number(settings.StandingDuration),
                          QString::number(settings.SittingDuration + settings.StandingDuration), applicationTitle()));
    triggerAction(ActionRestart, false);
}

void Controller_::onComputerUse()
{
    analysis::recordComputerUse();
}

void Controller_::onStateSignal(const ushort id)
{
    if (id == SIGNAL_BREAK)
        analysis::recordDeskUse(analysis::DeskEvent::Break);
    else if (id == SIGNAL_WARNING_IDLE_TIMEOUT)
        analysis::recordDeskUse(analysis::DeskEvent::WarningIdle);
}

void Controller_::onSurveyTake(const QString& id)
{
    const ushort current = machine().currentState();
    if (machine().isEnabled() && current != STATE_SITTING && current != STATE_STANDING) {
        m_seams->offerSurveyAgainAt(core::Clock::currentDateTime().addSecs(60));
        return;
    }
    log.debug("Displaying survey %1.", id);
    m_seams->runSurvey(id);
}

void Controller_::onVantorSynchronize()
{
    m_seams->synchronizeWithServer();
}

void Controller_::onVantorSynchronizing()
{
    m_analysis->persist();
}

void Controller_::onVantorAuthenticating()
{
    // The browser step belongs to the server client, which is not part of this build yet; the
    // question is asked already so that a cancel reaches it.
    const QMessageBox::StandardButton answer = MessageBox::information(
        nullptr,
        tr("%1 needs to be authenticated against your Korvane account. A browser window will be opened to do "
           "this. You can close the window once complete.")
            .arg(applicationTitle()),
        QMessageBox::Ok | QMessageBox::Cancel);
    if (answer != QMessageBox::Ok)
        m_seams->cancelServerSynchronization();
}

void Controller_::onVantorSynchronized()
{
    if (m_seams->isMainWindowVisible())
        m_seams->reloadMainWindow();
}

// State reactions and dialogs.

void Controller_::switchTo(ushort state)
{
    machine().doSwitchTo(state);
}

void Controller_::switchToDeskPosture(ushort otherwise)
{
    if (desk().isAtSittingPosition())
        switchTo(STATE_SITTING);
    else if (desk().isAtStandingPosition())
        switchTo(STATE_STANDING);
    else
        switchTo(otherwise);
}

void Controller_::onStateChanged()
{
    const core::TraceScope trace(log, "onStateChanged");
    hideDialogs();
    if (machine().isEnabled()) {
        const bool onStandby = machine().isSuspended();
        switch (machine().currentState()) {
        case STATE_WRONG:
            if (!onStandby) {
                const int sitting = desk().sittingPosition();
                const int middle = sitting + (desk().standingPosition() - sitting) / 2;
                machine().setDeskPosition(desk().position() > middle ? DESK_POSITION_STANDING : DESK_POSITION_SITTING);
                if (desk().isManual())
                    switchTo(STATE_TAKING);
                else
                    showDialogWrongPosition();
            }
            break;
        case STATE_WARNING:
            if (!onStandby)
                showDialogWarning();
            break;
        case STATE_TAKING:
            applyDeskSettings(data::settings());
            showDialogTaking();
            break;
        case STATE_ERROR:
            if (!onStandby) {
                if (data::settings().AlwaysIgnoreDeskError)
                    switchTo(STATE_ERROR_STANDBY);
                else
                    showDialogDeskError();
            }
            break;
        default:
            break;
        }
    }
    updateActions();
}

void Controller_::showDialogWarning()
{
    if (!m_dialogWarning)
        m_dialogWarning = new dialog::Warning();
    m_dialogWarning->show();
}

void Controller_::showDialogWrongPosition()
{
    m_seams->showWrongPosition();
}

void Controller_::showDialogDeskError()
{
    m_seams->showDeskError();
}

void Controller_::showDialogTaking()
{
    if (!m_background)
        m_background = new dialog::Background();
    if (!m_dialogTaking)
        m_dialogTaking = new dialog::Taking();
    if (m_blockInput)
        m_background->show();
    m_dialogTaking->setWindowModality(Qt::ApplicationModal);
    m_dialogTaking->show();
    m_dialogTaking->raise();
    m_dialogTaking->activateWindow();
}

int Controller_::showDialogDeskAutoAdjustNotice()
{
    return m_seams->runDeskAutoAdjustNotice();
}

void Controller_::showDialogMain(int page)
{
    if (!m_seams->hasMainWindow())
        return;
    m_seams->showMainWindow(page >= 0 && page <= 3 ? page : -1);
    m_seams->updateStatusPanel();
}

void Controller_::showDialogMainHistory()
{
    showDialogMain(0);
}

void Controller_::showDialogMainSettings()
{
    showDialogMain(1);
}

void Controller_::showDialogMainLogs()
{
    showDialogMain(2);
}

void Controller_::hideDialogMain()
{
    if (!m_seams->hasMainWindow())
        return;
    m_seams->hideMainWindow();
    m_seams->updateStatusPanel();
}

void Controller_::hideDialogs()
{
    hideDialog(m_background);
    hideDialog(m_dialogWarning);
    hideDialog(m_dialogTaking);
    m_seams->hideOtherPrompts();
}

void Controller_::closeDialogs()
{
    closeDialog(m_background);
    closeDialog(m_dialogWarning);
    closeDialog(m_dialogTaking);
    m_seams->closeOtherPrompts();
}

QMenu* Controller_::contextMenu() const
{
    return m_trayIcon ? m_trayIcon->contextMenu() : nullptr;
}

void Controller_::suspendDeskTracking()
{
    log.debug("Suspending desk tracking.");
    m_deskTracking = false;
}

void Controller_::resumeDeskTracking()
{
    log.debug("Resuming desk tracking.");
    m_deskTracking = true;
}

void Controller_::checkDeskPosition()
{
    const core::TraceScope trace(log, "checkDeskPosition");
    const ushort current = machine().currentState();
    const ushort startPosition = machine().startPosition();
    if (current == STATE_START && startPosition != START_POSITION_LAST) {
        // In computer-use mode the machine's own start rule lets the period run out; presetting
        // the timer as well would make the first pulse count a break that never was.
        const bool preset = machine().timerMode() == TIMER_MODE_ELAPSED_TIME;
        if (startPosition == START_POSITION_SIT) {
            if (desk().isAtSittingPosition()) {
                switchTo(STATE_SITTING);
            } else {
                switchTo(STATE_STANDING);
                if (preset)
                    machine().setTimerValue(TIMER_STANDING, machine().timerLimit(TIMER_STANDING));
            }
        } else if (startPosition == START_POSITION_STAND) {
            switchTo(STATE_SITTING);
            if (desk().isAtStandingPosition())
                switchTo(STATE_STANDING);
            else if (preset)
                machine().setTimerValue(TIMER_SITTING, machine().timerLimit(TIMER_SITTING));
        }
        return;
    }
    if (desk().isAtSittingPosition()) {
        if (current != STATE_SITTING)
            switchTo(STATE_SITTING);
    } else if (desk().isAtStandingPosition()) {
        if (current != STATE_STANDING)
            switchTo(STATE_STANDING);
    } else {
        switchTo(STATE_WRONG);
    }
}

void Controller_::onDeskPositionChanged()
{
    if (!m_deskTracking)
        return;
    if (isMonitorOnly()) {
        m_monitorOnlyDeskTracker->stop();
        m_monitorOnlyDeskTracker->start();
        return;
    }
    const ushort current = machine().currentState();
    if (desk().isAtSittingPosition()) {
        if (current != STATE_SITTING)
            switchTo(STATE_SITTING);
    } else if (desk().isAtStandingPosition()) {
        if (current != STATE_STANDING)
            switchTo(STATE_STANDING);
    } else {
        switch (current) {
        case STATE_START:
        case STATE_SITTING:
        case STATE_STANDING:
        case STATE_WRONG:
        case STATE_WARNING:
        case STATE_ERROR:
        case STATE_WRONG_STANDBY:
        case STATE_ERROR_STANDBY:
            switchTo(STATE_TAKING);
            break;
        default:
            break;
        }
    }
}

void Controller_::onTimerMonitorOnlyDeskTrackerTimeout()
{
    m_monitorOnlyDeskTracker->stop();
    analysis::recordDeskUse(analysis::DeskEvent::ChangeVoluntary);
}

void Controller_::onDeskConnected()
{
    const core::TraceScope trace(log, "onDeskConnected");
    if (isMonitorOnly()) {
        analysis::recordDeskUse(analysis::DeskEvent::DeskConnected);
    } else {
        desk().stop();
        const ushort current = machine().currentState();
        if (current == STATE_ERROR || current == STATE_ERROR_STANDBY) {
            analysis::recordDeskUse(analysis::DeskEvent::DeskConnected);
            switchToDeskPosture(STATE_TAKING);
        }
    }
    updateActions();
    updateSystemTray();
}

void Controller_::onDeskDisconnected()
{
    const core::TraceScope trace(log, "onDeskDisconnected");
    if (m_remoteDesktop)
        return;
    if (!isMonitorOnly() && data::settings().ConnectedDesk)
        switchTo(STATE_ERROR);
    analysis::recordDeskUse(analysis::DeskEvent::DeskDisconnected);
    updateActions();
    updateSystemTray();
}

void Controller_::onDeskDriverChanged()
{
    const core::TraceScope trace(log, "onDeskDriverChanged");
    const data::Settings settings = data::settings();
    applyDeskSettings(settings);
    if (desk().isManual())
        triggerAction(ActionTake, false);
    else if (desk().isConnected() && settings.StandingPosition == 0 && machine().currentState() != STATE_ERROR)
        showConfigurationWizard();
    log.debug("Desk driver switched to %1.", desk().driverName());
    if (m_seams->hasMainWindow())
        m_seams->reloadMainWindow();
}

void Controller_::onDesktopRemote()
{
    log.debug("Remote desktop detected.");
    m_remoteDesktop = true;
    analysis::recordDeskUse(analysis::DeskEvent::DesktopRemote);
    desk().stop();
    switchTo(STATE_REMOTE_DESKTOP);
    updateActions();
    updateSystemTray();
}

void Controller_::onDesktopLocal()
{
    log.debug("Local desktop detected.");
    m_remoteDesktop = false;
    analysis::recordDeskUse(analysis::DeskEvent::DesktopLocal);
    desk().stop();
    switchTo(STATE_START);
    if (!machine().isSuspended() && !desk().isConnected()) {
        onDeskDisconnected();
    } else {
        onDeskPositionChanged();
        updateActions();
        updateSystemTray();
    }
}

void Controller_::onHotkey()
{
    if (machine().currentState() == STATE_TAKING)
        return;
    triggerAction(data::settings().DeskAutoAdjust == 1 ? ActionTakeAutoAdjust : ActionTake, false);
}

void Controller_::onTake()
{
    machine().takeNow();
}

void Controller_::onTakeAutoAdjust()
{
    machine().takeNow();
    if (m_dialogTaking)
        m_dialogTaking->startAutoAdjust();
}

bool Controller_::showDeskAutoAdjustWizard()
{
    switchTo(STATE_DESK_CONFIGURATION);
    suspendDeskTracking();
    const bool accepted = m_seams->runDeskAutoAdjustWizard();
    resumeDeskTracking();
    if (machine().currentState() != STATE_REMOTE_DESKTOP)
        machine().doSwitchBack();
    checkDeskPosition();
    return accepted;
}

bool Controller_::showDeskErrorWizard()
{
    switchTo(STATE_DESK_CONFIGURATION);
    suspendDeskTracking();
    m_seams->runDeskErrorWizard();
    resumeDeskTracking();
    if (machine().currentState() != STATE_REMOTE_DESKTOP) {
        if (desk().isConnected())
            switchTo(STATE_START);
        else
            machine().doSwitchBack();
    }
    if (desk().isConnected()) {
        onDeskPositionChanged();
        checkDeskPosition();
    }
    return desk().isConnected();
}

// Tray, actions, standby and quit.

void Controller_::updateActions()
{
    const bool remote = m_remoteDesktop;
    const bool configuring = machine().currentState() == STATE_DESK_CONFIGURATION;
    const bool connected = desk().isConnected();
    const bool baseline = isMonitorOnly();
    const bool panelVisible = m_seams->hasStatusPanel() && m_seams->isStatusPanelVisible();
    const auto enable = [](ActionId id, bool enabled) {
        if (QAction* found = action(id))
            found->setEnabled(enabled);
    };
    const auto show = [](ActionId id, bool visible) {
        if (QAction* found = action(id))
            found->setVisible(visible);
    };
    enable(ActionTake, !remote && !configuring && machine().canTake() && connected && !baseline);
    enable(ActionStandby, !remote && !configuring && connected && !baseline);
    show(ActionDisplayStatusPanel, !remote && !configuring && !panelVisible && !baseline);
    enable(ActionHistory, !configuring);
    enable(ActionSettings, !configuring && !baseline);
    show(ActionSynchronize, data::configuration().isSynchronizeConfigured());
    enable(ActionExit, !configuring);
}

void Controller_::updateSystemTray()
{
    if (!m_trayIcon)
        return;
    if (m_remoteDesktop) {
        m_trayIcon->setIcon(icon(ResourceResume16));
        m_trayIcon->setToolTip(tr("On standby because this is a remote desktop connection"));
    } else if (machine().isSuspended()) {
        m_trayIcon->setIcon(icon(ResourceResume16));
        m_trayIcon->setToolTip(tr("On standby. Right click and select Resume to continue."));
    } else if (desk().isConnected()) {
        m_trayIcon->setIcon(icon(ResourceLogo16));
        m_trayIcon->setToolTip(applicationTitle());
    } else {
        m_trayIcon->setIcon(icon(ResourceResume16));
        m_trayIcon->setToolTip(tr("No desk connection"));
    }
}

void Controller_::setStandbyAction(bool onStandby)
{
    QAction* standbyAction = action(ActionStandby);
    if (!standbyAction)
        return;
    standbyAction->setText(onStandby ? tr("Resume") : tr("Standby"));
    standbyAction->setIcon(onStandby ? icon(QList<ResourceId>{ResourceResume16, ResourceResume21})
                                     : icon(QList<ResourceId>{ResourceStandby16, ResourceStandby21}));
}

void Controller_::standby()
{
    log.debug("Standing by.");
    const QDateTime now = core::Clock::currentDateTime();
    m_standbyEnd = QDateTime(now.date(), QTime(2, 0));
    if (m_standbyEnd < now)
        m_standbyEnd = QDateTime(now.date().addDays(1), QTime(2, 0));
    machine().connectUpdated(this, SLOT(onStateUpdated()));
    setStandbyAction(true);
    hideDialogs();
    m_seams->reloadMainWindow();
}

void Controller_::resume()
{
    log.debug("Resuming.");
    if (auto* machineObject = dynamic_cast<QObject*>(m_machine))
        disconnect(machineObject, SIGNAL(updated()), this, SLOT(onStateUpdated()));
    setStandbyAction(false);
    const ushort current = machine().currentState();
    if (!desk().isConnected()) {
        if (current == STATE_ERROR)
            showDialogDeskError();
        else
            switchTo(STATE_ERROR);
    } else if (desk().isManual()) {
        checkDeskPosition();
    } else if (current == STATE_WRONG) {
        showDialogWrongPosition();
    } else if (current == STATE_WARNING) {
        showDialogWarning();
    } else {
        checkDeskPosition();
    }
    m_seams->reloadMainWindow();
}

void Controller_::onStandbyResume()
{
    if (machine().isSuspended()) {
        machine().setStandby(false);
        resume();
    } else {
        machine().setStandby(true);
        standby();
    }
    m_seams->updateStatusPanel();
    updateActions();
    updateSystemTray();
}

void Controller_::onStateUpdated()
{
    if (machine().isSuspended() && m_standbyEnd < core::Clock::currentDateTime())
        onStandbyResume();
}

void Controller_::onShowMain()
{
    showDialogMain(0);
}

void Controller_::onShowMainHistory()
{
    showDialogMainHistory();
}

void Controller_::onShowMainSettings()
{
    showDialogMainSettings();
}

void Controller_::onShowMainLogs()
{
    showDialogMainLogs();
}

void Controller_::onSystemTrayIconClicked()
{
    triggerAction(ActionTake, false);
}

void Controller_::onSystemTrayIconDoubleClicked()
{
    showDialogMain(0);
}

void Controller_::onDisplayStatusPanel()
{
    if (m_seams->hasStatusPanel())
        m_seams->showStatusPanel();
    hideAction(ActionDisplayStatusPanel);
    data::Settings settings = data::settings();
    settings.setDisplayStatusPanel(true);
    data::setSettings(settings, false);
}

void Controller_::onFeedback()
{
    QDesktopServices::openUrl(QUrl(QString::fromLatin1(kFeedbackUrl)));
}

void Controller_::onAbout()
{
    m_seams->runAbout();
}

void Controller_::onApplicationMessageReceived(const ushort message)
{
    if (message == Application::MessageQuit) {
        log.debug("Application quit message received.");
        triggerAction(ActionExitApplication, false);
    } else if (message == Application::MessageUninstall) {
        log.debug("Application uninstall message received.");
        onAboutToUninstall();
    }
}

void Controller_::onAboutToUninstall()
{
    // The package manager removes the program; nothing of the user's is touched.
    log.debug("About to uninstall.");
}

void Controller_::onQuit()
{
    const core::TraceScope trace(log, "onQuit");
    m_quitting = true;
    data::setSettings(data::settings(), true);
    if (data::configuration().isSynchronizeConfigured()) {
        data::record::UserInformation user;
        {
            const std::shared_ptr<data::Database> database = data::Database::openDataFile();
            if (database)
                database->selectUserInformation(user);
        }
        if (!user.Token.isEmpty()) {
            m_seams->quitAfterServerSynchronization(this);
            triggerAction(ActionSynchronize, true);
            return;
        }
    }
    onQuitApplication();
}

void Controller_::onQuitApplication()
{
    QCoreApplication::quit();
}

void Controller_::onRestart()
{
    triggerAction(ActionExit, false);
    log.debug("Launching another instance of the application.");
    const QString program = m_restartProgram.isEmpty() ? QCoreApplication::applicationFilePath() : m_restartProgram;
    try {
        if (!QProcess::startDetached(program, {QStringLiteral("-m")}))
            log.error("Error launching another instance of the application. %1 could not be started.", program);
    } catch (const std::exception& e) {
        log.error(QStringLiteral("Error launching another instance of the application. ") +
                  QString::fromLocal8Bit(e.what()));
    } catch (...) {
        log.error("Error launching another instance of the application. Unknown Error.");
    }
}

void Controller_::onAboutToQuit()
{
    const core::TraceScope trace(log, "onAboutToQuit");
    m_takeOverTimer->stop();
    analysis::recordDeskUse(m_quitting ? analysis::DeskEvent::Quit : analysis::DeskEvent::Exit);
    log.debug("Persisting analysis data.");
    m_analysis->persist();
    log.debug("Persisting state machine.");
    data::SettingsDataStore_::instance().setStateMachineState(machine().toByteArray());
    log.debug("Stopping state machine.");
    machine().setEnabled(false);
    log.debug("Closing all dialogs.");
    closeDialogs();
    log.debug("Closing main and status dialogs.");
    m_seams->closeMainWindows();
    log.debug("Closing the system tray.");
    if (m_trayIcon) {
        m_trayIcon->hide();
        // Deleted now: after the event loop the platform's tray connection is gone.
        delete m_trayIcon;
        m_trayIcon = nullptr;
    }
    delete m_contextMenu;
    log.debug("Deactivating desk controller.");
    desk().deactivate();
}

void Controller_::onTimerTakeOverTimeout()
{
    if (!m_application) {
        m_takeOverTimer->stop();
        return;
    }
    ++m_takeOverAttempts;
    m_application->initialize(m_application->arguments());
    if (!m_application->otherInstanceRunning()) {
        m_takeOverTimer->stop();
        log.debug("The earlier instance has ended; this instance now answers later starts.");
    } else if (m_takeOverAttempts >= kTakeOverAttempts) {
        m_takeOverTimer->stop();
        log.error("The earlier instance is still running; later starts will not reach this instance.");
    }
}

} // namespace gui
