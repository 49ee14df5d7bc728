// Start-up: the checks before anything runs, the three start paths and the wiring of the services.

#include "gui/Controller.h"

#include "analysis/Listener.h"
#include "analysis/Producers.h"
#include "core/Environment.h"
#include "core/FileCheck.h"
#include "core/Logger.h"
#include "core/TraceScope.h"
#include "data/ConfigurationDataStore.h"
#include "data/Database.h"
#include "data/SettingsDataStore.h"
#include "desk/Controller.h"
#include "gui/Actions.h"
#include "gui/Application.h"
#include "gui/ControllerLog.h"
#include "gui/Languages.h"
#include "gui/MessageBox.h"
#include "gui/PathCheck.h"
#include "gui/Resources.h"
#include "gui/SystemTrayIcon.h"
#include "gui/TrayMessages.h"
#include "gui/dialog/StatusPanel.h"
#include "platform/tray/NotificationArea.h"
#include "recorder/Listener.h"
#include "state/postura/MachineInterface.h"
#include "state/postura/Types.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QScopedValueRollback>
#include <QTimer>

using namespace state::postura;

namespace gui {

namespace {
const core::Log& log = detail::controllerLog;
// Between two tries at a data file that another program holds.
constexpr int kDataFileRetryPauseMs = 100;
} // namespace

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
        // The running instance opens its main window where no notification area shows its icon.
        if (!application.testOption(Application::OptionMulti)) {
            application.sendMessage(Application::MessageShow);
            return false;
        }
        // A restart: the old instance is still on its way out; its instance name is taken over
        // once it is gone, so later starts and quit messages reach this one.
        m_takeOverAttempts = 0;
        m_takeOverTimer->start();
    }

    m_notificationArea->start();
    m_blockInput = !application.testOption(Application::OptionInput);
    m_rememberDialogPositions = application.rememberDialogPositions();

    // The effective settings are stored only once the start goes ahead: a start refused or ended
    // during its checks leaves settings.ini as it found it.
    if (!checkInstalledInstance(application) || !checkFilesOnce())
        return false;
    Languages::storeUserLanguage(QLocale::system().language());
    data::Settings settings;
    loadSettings(settings);
    const data::Configuration configuration = data::configuration();

    if (isConfigurationUpgrade()) {
        MessageBox::information(nullptr, tr("You recently upgraded to a new version with one or more new features. "
                                            "The Setup needs to be run again to configure these new features."));
        // Only this start runs the setup: the stored progress still says the earlier setup was
        // complete, so a cancelled run comes back as the same upgrade.
        settings.setConfigurationProgress(0);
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

bool Controller_::checkFilesOnce()
{
    const QScopedValueRollback<bool> checking(m_checkingFiles, true);
    return checkFiles();
}

bool Controller_::checkFiles()
{
    const QString logConfiguration = core::Logger_::instance().configurationFilePath();
    const core::FileCheck logCheck(logConfiguration, core::kTextFileLimit);
    if (logCheck.isMissing()) {
        return refuseStart(tr("%1 could not find the log configuration file and cannot run without it. "
                              "Please ensure that %1 has access to the log configuration file.\n\n%2")
                               .arg(applicationTitle(), logConfiguration),
                           QStringLiteral("the log configuration %1 does not exist.").arg(logConfiguration));
    }
    if (logCheck.isUnusable()) {
        return refuseStart(
            tr("%1 cannot read the log configuration file and cannot run without it. Please ensure "
               "that %1 has access to the log configuration file.\n\n%2\n%3")
                .arg(applicationTitle(), logConfiguration, logCheck.translatedSentence()),
            QStringLiteral("the log configuration %1 cannot be used: %2.").arg(logConfiguration, logCheck.reason()));
    }
    const core::Environment_& environment = core::Environment_::instance();
    const QString local = environment.configurationFilePath();
    const QString remote = environment.remoteConfigurationFilePath();
    const core::FileCheck localCheck(local, core::kTextFileLimit);
    if (localCheck.isUnusable()) {
        return refuseStart(
            tr("%1 cannot read the configuration file and cannot run without it. Please ensure that "
               "%1 has access to the configuration file.\n\n%2\n%3")
                .arg(applicationTitle(), local, localCheck.translatedSentence()),
            QStringLiteral("the configuration file %1 cannot be used: %2.").arg(local, localCheck.reason()));
    }
    if (localCheck.isMissing() && (remote.isEmpty() || !QFile::exists(remote))) {
        // Named as written: a share that is not mounted has no path here.
        if (environment.hasRemoteConfigurationLocation()) {
            const QString folder = environment.remoteConfigurationLocation().chopped(1);
            return refuseStart(
                tr("%1 could not find the specified network folder \"%2\" to read the configuration files. Ensure "
                   "you're connected to the network and this folder is configured correctly with full read/write "
                   "access for your user. If you continue to get this error please contact your IT support.\n\nThe "
                   "software can't complete setup until the network folder is configured correctly.")
                    .arg(applicationTitle(), folder),
                QStringLiteral("the network folder %1 of the configuration file cannot be reached.").arg(folder));
        }
        return refuseStart(tr("%1 could not find the configuration file and cannot run without it. "
                              "Please ensure that %1 has access to the configuration file.\n\n%2")
                               .arg(applicationTitle(), local),
                           QStringLiteral("the configuration file %1 does not exist.").arg(local));
    }
    // Unusable settings would otherwise look like a first run, whose wizard then cannot save.
    const core::FileCheck settingsCheck = data::SettingsDataStore_::instance().fileCheck();
    if (settingsCheck.isUnusable()) {
        return refuseStart(tr("The settings file cannot be used. %1 cannot start.\n\n%2\n%3")
                               .arg(applicationTitle(), QDir::toNativeSeparators(settingsCheck.path()),
                                    settingsCheck.translatedSentence()),
                           QStringLiteral("the settings file %1 cannot be used: %2.")
                               .arg(settingsCheck.path(), settingsCheck.reason()));
    }
    return checkDataFile();
}

bool Controller_::checkDataFile()
{
    const QString path = data::Database::dataFilePath();
    const QString dataFile = QDir::toNativeSeparators(path);
    data::Database database(path);
    // A held file is said once below, and as a refusal when the wait ends without it.
    database.setHoldExpected(true);
    bool fileOpened = false;
    const auto usable = [&database, &fileOpened]() {
        fileOpened = database.open();
        return fileOpened && database.integrityCheck();
    };
    bool opened = usable();
    if (!opened && database.isLocked()) {
        log.system("The data file %1 is in use by another program; the start waits up to %2 s for it.", dataFile,
                   (m_dataFileLockWaitMs + 999) / 1000);
        // Read while the start waits, not only once it is over.
        core::Logger_::instance().flush();
        if (!waitForDataFile(database, usable, opened)) {
            log.system("The start ends on request while it waits for the data file.");
            return false;
        }
    }
    if (opened)
        return true;
    // A held file is no damaged one, whenever the hold began.
    if (database.isLocked()) {
        return refuseStart(tr("The user file is in use by another program. %1 cannot start.\n\n%2\n\nWhen "
                              "that program has finished with the file, start %1 again; the history so far is "
                              "kept in it.")
                               .arg(applicationTitle(), dataFile),
                           QStringLiteral("the data file %1 is in use by another program.").arg(dataFile));
    }
    if (!fileOpened && !database.isDamaged()) {
        return refuseStart(
            tr("The user file cannot be opened. %1 cannot start.\n\n%2\n%3")
                .arg(applicationTitle(), dataFile, database.openFailure()),
            QStringLiteral("the data file %1 cannot be opened: %2").arg(dataFile, database.openFailure()));
    }
    return refuseStart(tr("The user file failed an integrity check. %1 cannot start.\n\n%2\n\nMove this "
                          "file to another folder and %1 starts with a new user file; the history so far "
                          "stays in the moved file.")
                           .arg(applicationTitle(), dataFile),
                       QStringLiteral("the data file %1 failed an integrity check.").arg(dataFile));
}

bool Controller_::waitForDataFile(const data::Database& database, const std::function<bool()>& usable, bool& opened)
{
    // A nested event loop runs between the tries, so that a SIGTERM, the end of the session or a
    // quit message ends the program now rather than after the wait (the quit ends every loop);
    // each try is one short SQLite wait.
    QEventLoop loop;
    QTimer retry;
    retry.setInterval(kDataFileRetryPauseMs);
    const QDeadlineTimer deadline(m_dataFileLockWaitMs);
    connect(&retry, &QTimer::timeout, &loop, [&]() {
        opened = usable();
        if (opened || !database.isLocked() || deadline.hasExpired())
            loop.quit();
    });
    retry.start();
    if (!m_quitAsked)
        loop.exec();
    return !m_quitAsked;
}

bool Controller_::showConfigurationWizard()
{
    const core::TraceScope trace(log, "showConfigurationWizard");
    if (wizardAlreadyOpen("configuration"))
        return false;
    const bool result = runConfigurationWizard();
    endWizard();
    return result;
}

// Runs the wizard in the configuration state with desk tracking suspended; the caller ends both.
bool Controller_::runConfigurationWizard()
{
    machine().doSwitchTo(STATE_DESK_CONFIGURATION);
    suspendDeskTracking();
    const bool accepted = m_seams->runConfigurationWizard();
    data::Settings settings = data::settings();
    const bool result = accepted && settings.ConfigurationProgress == 100;
    if (result) {
        settings.setConfigurationVersion(2);
        data::setSettings(settings, false);
    }
    return result;
}

void Controller_::createTrayIcon(QMenu* menu, const QString& toolTip, bool waiting)
{
    removeTrayIcon();
    m_trayWanted = true;
    m_trayWaiting = waiting;
    m_trayToolTip = toolTip;
    m_contextMenu = menu;
    placeTrayIcon();
}

namespace {
// Which kind of icon Qt makes is decided at its first icon, for the whole process.
enum class TrayKind
{
    Undecided,
    StatusNotifierItem,
    XEmbed
};
TrayKind trayKind = TrayKind::Undecided;
} // namespace

void Controller_::placeTrayIcon()
{
    if (!m_trayWanted || m_trayIcon || !m_notificationArea->isKnown())
        return;
    const bool host = m_notificationArea->hasStatusNotifierHost();
    const bool xembed = m_notificationArea->hasXEmbedArea();
    bool statusNotifierItem = trayKind == TrayKind::StatusNotifierItem;
    if (trayKind == TrayKind::Undecided) {
        if (!host && !xembed)
            return;
        // Qt asks the watcher in the same way when it makes the icon, right after.
        statusNotifierItem = m_notificationArea->askStatusNotifierHost();
        if (!statusNotifierItem && !xembed)
            return;
    } else if (statusNotifierItem ? !host : !xembed) {
        return;
    }
    trayKind = statusNotifierItem ? TrayKind::StatusNotifierItem : TrayKind::XEmbed;
    m_trayIcon = new widget::SystemTrayIcon(this);
    m_trayIcon->setObjectName(QStringLiteral("trayIcon"));
    m_trayIcon->setToolTip(m_trayToolTip);
    m_trayIcon->setIcon(icon(ResourceLogo16));
    m_trayIcon->setContextMenu(m_contextMenu);
    if (m_trayWaiting) {
        m_trayIcon->connectClicked(this, SLOT(onSystemTrayIconWaitForConfigurationClicked()));
        m_trayIcon->connectDoubleClicked(this, SLOT(onSystemTrayIconWaitForConfigurationClicked()));
    } else {
        m_trayIcon->connectClicked(this, SLOT(onSystemTrayIconClicked()));
        m_trayIcon->connectDoubleClicked(this, SLOT(onSystemTrayIconDoubleClicked()));
        updateSystemTray();
    }
    m_trayIcon->setVisible(true);
    m_trayMessages->setIcon(m_trayIcon, statusNotifierItem);
}

void Controller_::removeTrayIcon()
{
    m_trayWanted = false;
    m_trayMessages->setIcon(nullptr, false);
    if (!m_trayIcon)
        return;
    m_trayIcon->disconnect(this);
    m_trayIcon->hide();
    delete m_trayIcon;
    m_trayIcon = nullptr;
}

void Controller_::onNotificationAreaChanged()
{
    placeTrayIcon();
    m_trayMessages->onAreaChanged();
    if (!m_trayWanted)
        return;
    const bool held = m_trayMessages->holdsIcon();
    if (int(held) != m_loggedIconHeld) {
        m_loggedIconHeld = int(held);
        if (held)
            log.system("A notification area holds the icon.");
        else
            log.system("No notification area holds the icon: the tray's messages go to the desktop's notification "
                       "service or a window of their own, and another start opens the main window.");
        // Read when the program seems lost, not only once it has ended.
        core::Logger_::instance().flush();
    }
    tellNoNotificationArea();
}

void Controller_::tellNoNotificationArea()
{
    const bool waiting = m_trayWanted && m_trayWaiting;
    if ((!m_startCompleted && !waiting) || m_toldNoNotificationArea || !m_notificationArea->isKnown() ||
        m_trayMessages->holdsIcon() || !data::settings().NotificationAreaNoticeDisplay)
        return;
    m_toldNoNotificationArea = true;
    // The user who has read it once may say so.
    const auto dontShowAgain = [] {
        data::Settings settings = data::settings();
        settings.setNotificationAreaNoticeDisplay(false);
        data::setSettings(settings);
    };
    if (waiting) {
        m_trayMessages->showMessage(applicationTitle(),
                                    tr("This desktop has no notification area, so the %1 icon is not shown. %1 "
                                       "waits for the desk to be connected: start it again (from the applications "
                                       "menu, for instance) to continue the setup or to exit.")
                                        .arg(applicationTitle()),
                                    QSystemTrayIcon::Information, dontShowAgain);
        return;
    }
    m_trayMessages->showMessage(applicationTitle(),
                                tr("This desktop has no notification area, so the %1 icon is not shown. %1 runs "
                                   "all the same: start it again (from the applications menu, for instance) to "
                                   "open its window, whose toolbar and tabs, like the right-click menu of its status "
                                   "panel, offer all that the icon's menu does, Exit too.")
                                    .arg(applicationTitle()),
                                QSystemTrayIcon::Information, dontShowAgain);
}

void Controller_::waitForConfiguration()
{
    const core::TraceScope trace(log, "waitForConfiguration");
    delete m_contextMenu;
    m_contextMenu = new QMenu();
    m_contextMenu->addAction(action(ActionExit));
    createTrayIcon(m_contextMenu, tr("%1: Waiting for desk to be connected").arg(applicationTitle()), true);
    tellNoNotificationArea();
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
            removeTrayIcon();
            disconnect(&desk(), SIGNAL(connected()), this, SLOT(onDeskConnectedWaitForConfiguration()));
            start();
        }
    } else {
        const data::Configuration configuration = data::configuration();
        const QString text = tr("Waiting for desk to be connected.<br />Please <a href=\"%1\">contact "
                                "%2</a> for further assistance.<br /><br />")
                                 .arg(configuration.SupportURL, configuration.SupportContact);
        // Without the icon and its Exit, this box is the only way out short of postura -q.
        if (m_trayMessages->holdsIcon())
            MessageBox::information(nullptr, text);
        else if (MessageBox::question(nullptr, text + tr("Keep waiting for the desk?")) == QMessageBox::No)
            onQuit();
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
    connect(m_analysis, SIGNAL(usageNotSaved(QString)), this, SLOT(onUsageNotSaved(QString)));
    connect(&data::SettingsDataStore_::instance(), SIGNAL(notSaved()), this, SLOT(onSettingsNotSaved()));
    m_seams->connectSurveys(this);
    m_seams->restoreSurveys();
    m_seams->connectSynchronization(this);
    m_seams->connectCollectedRows(m_analysis);
    m_analysis->healDailyFigures();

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

// Said through the tray as usage that cannot be saved is: the program runs all the same. Every
// later save fails alike until the cause is gone, and the log has each cause.
void Controller_::tellSettingsCannotBeSaved(bool saveFailed)
{
    const data::SettingsDataStore_& store = data::SettingsDataStore_::instance();
    const core::FileCheck check = store.writeCheck();
    if (!m_trayWanted || m_toldSettingsNotSaved || (!saveFailed && !check.isUnusable()))
        return;
    m_toldSettingsNotSaved = true;
    // A failure the check does not see (a full disk, a lock that cannot be made) is told as the
    // system told it.
    QString reason = store.isShareGone()     ? tr("The network folder %1 cannot be reached.").arg(store.share())
                     : store.isShareSilent() ? tr("The folder of your settings file does not answer.")
                                             : check.translatedSentence();
    QString systemReason = store.writeFailure();
    if (systemReason.endsWith(QLatin1Char('.')))
        systemReason.chop(1);
    if (reason.isEmpty() && !systemReason.isEmpty())
        reason = tr("The system reports: %1.").arg(systemReason);
    m_trayMessages->showMessage(
        applicationTitle(),
        tr("Your settings file cannot be written, so changes to your settings cannot be saved. %1 "
           "%2 runs with the settings it has read.")
            .arg(reason, applicationTitle())
            .simplified(),
        QSystemTrayIcon::Warning);
}

void Controller_::onSettingsNotSaved()
{
    tellSettingsCannotBeSaved(true);
}

void Controller_::createDialogMain()
{
    if (m_seams->hasMainWindow())
        return;
    log.debug("Creating main dialog.");
    m_seams->createMainWindows();
    log.debug("Creating main status panel.");
    if (!m_statusPanel)
        m_statusPanel = new dialog::StatusPanel();
    log.debug("Building system tray and context menu.");
    delete m_contextMenu;
    // Without a parent: the status panel it used to hang on may be deleted by a close.
    m_contextMenu = new QMenu();
    m_contextMenu->setObjectName(QStringLiteral("contextMenu"));
    for (const ActionId id : {ActionTake, ActionStandby, ActionDisplayStatusPanel, ActionHistory, ActionSettings,
                              ActionSynchronize, ActionExit})
        m_contextMenu->addAction(action(id));
    createTrayIcon(m_contextMenu, applicationTitle(), false);
}

void Controller_::onStartComplete()
{
    const core::TraceScope trace(log, "onStartComplete");
    core::Environment_::instance().onTimerTimeout();
    desk().stop();
    // With the manual desk nothing is decided before the stored state is read: a restored posture
    // answers the sitting or standing question, which is asked only without one.
    const bool manual = desk().isManual();
    tellInstanceCheckOff();
    if (desk().isConnected()) {
        analysis::recordDeskUse(analysis::DeskEvent::StartCompleteDesk);
        if (!manual)
            checkDeskPosition();
        onSynchronized();
    } else {
        analysis::recordDeskUse(analysis::DeskEvent::StartCompleteNoDesk);
        onSynchronized();
        onDeskDisconnected();
    }
    if (desk().isConnected()) {
        machine().fromByteArray(data::SettingsDataStore_::instance().stateMachineState());
        if (manual)
            moveManualDeskToRestoredPosture();
        else
            switchToDeskPosture(STATE_WRONG);
    }
    m_startCompleted = true;
    onNotificationAreaChanged();
    if (data::configuration().isSynchronizeConfigured())
        triggerAction(ActionSynchronize, true);
    tellSettingsCannotBeSaved(false);
}

// Only a restored period says whether the user sits or stands: a stored state that was no posture
// is reset to one on a guess, so then, as without any stored state, the user is asked.
void Controller_::moveManualDeskToRestoredPosture()
{
    if (machine().timerValue(TIMER_RESTORED) == 1) {
        if (machine().deskPosition() == DESK_POSITION_SITTING) {
            desk().moveToSittingPosition();
            return;
        }
        if (machine().deskPosition() == DESK_POSITION_STANDING) {
            desk().moveToStandingPosition();
            return;
        }
    }
    checkDeskPosition();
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
