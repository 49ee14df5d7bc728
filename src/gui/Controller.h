#pragma once

#include "gui/ControllerSeams.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <functional>
#include <memory>

class QMenu;
class QTimer;

namespace analysis {
class Listener_;
}
namespace data {
class Database;
struct Settings;
} // namespace data
namespace desk {
class Controller_;
}
namespace platform {
class NotificationArea;
}
namespace recorder {
class Listener_;
}
namespace state::postura {
class MachineInterface;
}

namespace gui {

class Application;
class ControllerPromptHost;
class TrayMessages;
namespace dialog {
class Background;
class DeskAutoAdjustNotice;
class DeskError;
class StatusPanel;
class Taking;
class Warning;
class WrongPosition;
} // namespace dialog
namespace widget {
class SystemTrayIcon;
}

// Goal tables of the earlier version's settings: cycle minutes and standing percentage by index.
constexpr std::array<int, 12> legacyCycleMinutes = {120, 96, 80, 69, 60, 53, 48, 44, 40, 30, 24, 20};
constexpr std::array<int, 18> legacyStandingPercent = {5,  10, 15, 20, 25, 30, 35, 40, 45,
                                                       50, 55, 60, 65, 70, 75, 80, 85, 90};

// The services the controller drives; an unset member means the program's own singleton.
struct ControllerServices
{
    state::postura::MachineInterface* machine = nullptr;
    desk::Controller_* desk = nullptr;
    recorder::Listener_* recorder = nullptr;
    analysis::Listener_* analysis = nullptr;
    platform::NotificationArea* notificationArea = nullptr;
};

// The centre of the user interface: owns the tray icon and the prompt dialogs, listens to every
// service and drives the state machine and the desk in return. GUI thread only.
class Controller_ : public QObject
{
    Q_OBJECT

public:
    using Services = ControllerServices;

    // How long a restarted instance waits for the old one to give up the instance name.
    static constexpr int kTakeOverIntervalMs = 500;
    static constexpr int kTakeOverAttempts = 60;
    static constexpr int kStartCompleteDelayMs = 100;
    static constexpr int kMonitorOnlyDeskTrackerMs = 2000;
    static constexpr int kQuitSynchronizationWaitMs = 60000;
    // How long the quit waits, for every location at once, for what it hands them to write: time
    // for the last persist to wait out another program's short hold on the data file.
    static constexpr int kQuitWaitMs = 15000;
    // How long the start waits for another program to let go of the data file. No window waits
    // on the GUI thread yet, unlike the short waits of every later handle.
    static constexpr int kDataFileLockWaitMs = 10000;

    static Controller_& instance();
    explicit Controller_(const Services& services = Services(),
                         std::unique_ptr<ControllerSeams> seams = std::make_unique<ControllerSeams>());
    ~Controller_() override;

    static QString applicationTitle();
    bool isMonitorOnly() const;
    bool isConfigurationUpgrade() const;
    bool isQuitting() const;
    bool isRemoteDesktop() const { return m_remoteDesktop; }
    bool rememberDialogPositions() const { return m_rememberDialogPositions; }
    bool blockInput() const { return m_blockInput; }
    bool isDeskTracking() const { return m_deskTracking; }
    const QDateTime& standbyEnd() const { return m_standbyEnd; }
    bool updateReminderLevel();
    void loadSettings(data::Settings& settings);
    void applyDeskSettings(const data::Settings& settings);
    void applyStateMachineSettings(const data::Settings& settings);
    bool initialize(Application& application);
    bool showConfigurationWizard();
    // The first-run wizard started from the desk-error prompt: one that succeeds with the desk
    // connected ends the way the desk-error wizard's success does, never back in the error.
    bool showConfigurationWizardForDeskError();

    // Dialogs.
    void showDialogWarning();
    void showDialogWrongPosition();
    void showDialogDeskError();
    void showDialogTaking();
    int showDialogDeskAutoAdjustNotice();
    void showDialogMain(int page);
    void showDialogMainHistory();
    void showDialogMainSettings();
    void showDialogMainLogs();
    void hideDialogMain();
    void hideDialogs();
    void closeDialogs();
    QMenu* contextMenu() const;
    // Null while no notification area has been there to take it.
    widget::SystemTrayIcon* trayIcon() const { return m_trayIcon; }
    TrayMessages& trayMessages() const { return *m_trayMessages; }
    // True once the desktop is known to have no notification area of either kind.
    bool lacksNotificationArea() const;
    dialog::Warning* dialogWarning() const { return m_dialogWarning; }
    dialog::Taking* dialogTaking() const { return m_dialogTaking; }
    dialog::Background* background() const { return m_background; }
    dialog::WrongPosition* dialogWrongPosition() const { return m_dialogWrongPosition; }
    dialog::DeskError* dialogDeskError() const { return m_dialogDeskError; }
    dialog::DeskAutoAdjustNotice* dialogDeskAutoAdjustNotice() const { return m_dialogDeskAutoAdjustNotice; }
    // Null before the start, and after the panel was closed for good.
    dialog::StatusPanel* statusPanel() const;
    void suspendDeskTracking();
    void resumeDeskTracking();
    void checkDeskPosition();
    bool showDeskAutoAdjustWizard();
    bool showDeskErrorWizard();

    // Tray and standby.
    void updateActions();
    void updateSystemTray();
    void standby();
    void resume();

    // Seams for tests: where the installer's record is read, and the time a standby starts from.
    void setInstalledLocationSource(std::function<QString()> source) { m_installedLocation = std::move(source); }
    ControllerSeams& seams() { return *m_seams; }
    state::postura::MachineInterface& stateMachine() const { return *m_machine; }
    recorder::Listener_& inputRecorder() const { return *m_recorder; }
    analysis::Listener_& analysisListener() const { return *m_analysis; }
    desk::Controller_& deskController() const { return *m_desk; }
    // The command a restart starts; the program's own executable by default.
    void setRestartProgram(const QString& program) { m_restartProgram = program; }
    // How long Exit waits for the last server synchronisation.
    void setQuitSynchronizationWait(int milliseconds) { m_quitSynchronizationWaitMs = milliseconds; }
    // How long the start-up check waits for another program's hold on the data file.
    void setDataFileLockWait(int milliseconds) { m_dataFileLockWaitMs = milliseconds; }

public slots:
    void onApplicationMessageReceived(const ushort message);
    void onStartComplete();
    void onStateChanged();
    void onStateUpdated();
    void onDeskDriverChanged();
    void onDeskPositionChanged();
    void onDeskConnected();
    void onDeskDisconnected();
    void onComputerUse();
    void onHotkey();
    void onDesktopRemote();
    void onDesktopLocal();
    void onShowMain();
    void onShowMainHistory();
    void onShowMainSettings();
    void onShowMainLogs();
    void onDisplayStatusPanel();
    void onTake();
    void onTakeAutoAdjust();
    void onStandbyResume();
    void onFeedback();
    void onAbout();
    void onAboutToUninstall();
    void onAboutToQuit();
    void onQuit();
    void onQuitApplication();
    void onRestart();
    void onVantorSynchronize();

private slots:
    void onSystemTrayIconClicked();
    void onSystemTrayIconDoubleClicked();
    // The usage has not been saved for a while: said once through the tray.
    void onUsageNotSaved(const QString& reason);
    // A collected file the push cannot take in, and keeps: said through the tray, once.
    void onCollectedFileRefused(const QString& message);
    // A change of the settings could not be written: said once through the tray.
    void onSettingsNotSaved();
    void onSystemTrayIconWaitForConfigurationClicked();
    void onDeskConnectedWaitForConfiguration();
    void onSurveyTake(const QString& id);
    void onSynchronized();
    void onTimerMonitorOnlyDeskTrackerTimeout();
    void onStateSignal(const ushort id);
    void onVantorSynchronizing();
    void onVantorAuthenticating();
    void onVantorSynchronized();
    void onTimerTakeOverTimeout();
    void onNotificationAreaChanged();

private:
    bool checkInstalledInstance(Application& application);
    // While it runs, and while its wait or refusal box runs, a quit saves nothing.
    bool checkFilesOnce();
    bool checkFiles();
    bool checkDataFile();
    // False when the program was asked to end meanwhile; opened tells whether the file was had.
    bool waitForDataFile(const data::Database& database, const std::function<bool()>& usable, bool& opened);
    void waitForConfiguration();
    void waitForConfigurationReached();
    void start();
    void createDialogMain();
    // Said once for the whole run: when the file cannot be written, or when a save has failed.
    void tellSettingsCannotBeSaved(bool saveFailed);
    // The icon is made once a notification area is there to hold it: Qt decides which kind it
    // makes when it makes it, for good.
    void createTrayIcon(QMenu* menu, const QString& toolTip, bool waiting);
    void placeTrayIcon();
    void removeTrayIcon();
    // Without a notification area: said once, once the start is complete.
    void tellNoNotificationArea();
    // No socket for the instance check could be made: said once through the tray.
    void tellInstanceCheckOff();
    void switchTo(ushort state);
    // STATE_SITTING or STATE_STANDING when the desk is at that posture's height, else 0.
    ushort deskPostureState() const;
    void switchToDeskPosture(ushort otherwise);
    void moveManualDeskToRestoredPosture();
    void setStandbyAction(bool onStandby);
    // The tooltip while the desk is connected: the program and its state.
    QString connectedToolTip() const;
    void updateStatusPanel();
    void closeStatusPanel();
    // True, with a log line, when another wizard is open: then nothing is started or changed.
    bool wizardAlreadyOpen(const char* wizard) const;
    bool runConfigurationWizard();
    void endWizard();
    void switchToDeskError();
    void onWizardEndedWithoutDesk();
    void endDeskConfiguration();
    state::postura::MachineInterface& machine() const { return *m_machine; }
    desk::Controller_& desk() const { return *m_desk; }

    state::postura::MachineInterface* m_machine;
    desk::Controller_* m_desk;
    recorder::Listener_* m_recorder;
    analysis::Listener_* m_analysis;
    std::unique_ptr<ControllerSeams> m_seams;
    std::unique_ptr<ControllerPromptHost> m_promptHost;
    std::unique_ptr<platform::NotificationArea> m_ownNotificationArea;
    platform::NotificationArea* m_notificationArea;
    TrayMessages* m_trayMessages;
    QPointer<Application> m_application;

    widget::SystemTrayIcon* m_trayIcon = nullptr;
    QPointer<QMenu> m_contextMenu;
    bool m_trayWanted = false;
    bool m_trayWaiting = false;
    QString m_trayToolTip;
    // -1 until the first look, then whether the log last said that an area holds the icon.
    int m_loggedIconHeld = -1;
    bool m_toldNoNotificationArea = false;
    dialog::Warning* m_dialogWarning = nullptr;
    dialog::Taking* m_dialogTaking = nullptr;
    dialog::Background* m_background = nullptr;
    dialog::WrongPosition* m_dialogWrongPosition = nullptr;
    dialog::DeskError* m_dialogDeskError = nullptr;
    dialog::DeskAutoAdjustNotice* m_dialogDeskAutoAdjustNotice = nullptr;
    // The panel deletes itself when it is closed from outside the controller.
    QPointer<dialog::StatusPanel> m_statusPanel;
    QTimer* m_monitorOnlyDeskTracker;
    QTimer* m_takeOverTimer;
    int m_takeOverAttempts = 0;
    bool m_deskTracking = true;
    bool m_rememberDialogPositions = false;
    bool m_blockInput = true;
    bool m_quitting = false;
    bool m_remoteDesktop = false;
    bool m_started = false;
    bool m_startCompleted = false;
    bool m_waitingReentered = false;
    bool m_toldSettingsNotSaved = false;
    bool m_checkingFiles = false;
    bool m_quitAsked = false;
    QDateTime m_standbyEnd;
    std::function<QString()> m_installedLocation;
    QString m_restartProgram;
    int m_quitSynchronizationWaitMs = kQuitSynchronizationWaitMs;
    int m_dataFileLockWaitMs = kDataFileLockWaitMs;
};

} // namespace gui
