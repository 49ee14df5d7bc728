/*
 * Drives the GUI controller through its start, setup, settings, window and quit paths under Qt
 * Test. Each case builds a ControllerRig and sets its desk, bus, cable, notification area,
 * message-box recorder and wizard seams. It then checks machine states, recorded desk-use codes,
 * tray tooltips and menus, stored settings and log lines. init() runs before every case and resets
 * the command line and the application's server. The settings, configuration, logger and action
 * singletons outlive a case, so cases that break a file or a lock put it back before they end.
 * Most cases store settings, make the controller and call initialize() in that order; rig.start()
 * does the same in one call.
 */
#include "ControllerRig.h"

#include "core/Environment.h"
#include "core/Executor.h"
#include "core/Logger.h"
#include "data/ConfigurationDataStore.h"
#include "data/Database.h"
#include "data/SettingsDataStore.h"
#include "gui/Actions.h"
#include "gui/Application.h"
#include "gui/Resources.h"
#include "gui/SystemTrayIcon.h"
#include "gui/TrayMessages.h"
#include "gui/dialog/About.h"
#include "gui/dialog/DeskAutoAdjustNotice.h"
#include "gui/dialog/DeskError.h"
#include "gui/dialog/EasterEgg.h"
#include "gui/dialog/Main.h"
#include "gui/dialog/StatusPanel.h"
#include "gui/dialog/Taking.h"
#include "gui/dialog/WrongPosition.h"
#include "gui/widget/IconButton.h"
#include "gui/wizard/Configuration.h"
#include "gui/wizard/Types.h"
#include "platform/lock/FileLock.h"
#include "state/postura/Types.h"
#include "support/FakeClock.h"
#include "support/LocationWait.h"
#include "support/LogCapture.h"
#include "support/ReadOnlyFolder.h"
#include "support/RecordingDesktop.h"
#include "support/data/FileFixtures.h"
#include "support/data/Inspector.h"
#include "support/data/ReadOnlyFile.h"
#include "support/gui/AppTestMain.h"
#include "support/gui/MessageBoxRecorder.h"
#include "support/gui/UserClose.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSemaphore>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>

#include <algorithm>

using namespace state::postura;
using support::gui::ConfigurationChange;
using support::gui::ControllerRig;

namespace {
// Dereferences the current application without a check, so the test main must have created one
// before any case runs; every helper and case reaches the application through this function.
gui::Application& app()
{
    return *gui::Application::current();
}

// The command line of a first instance without options.
void plainStart()
{
    // Parsing only the program name drops options such as --nic or --input that an earlier case
    // parsed. A failed parse is recorded against whichever case called this.
    QVERIFY(app().parseCommandLine({QStringLiteral("postura")}));
}

// A quit asked for by an earlier test makes every nested event loop return at once, until the
// application's own loop has run again; the modal boxes below need theirs.
void allowModalLoops()
{
    // The quit is queued before exec() starts, so the loop returns after its first pass instead of
    // blocking the case.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
}

QByteArray configurationFile()
{
    // An absent or unreadable file gives an empty array, which failedChecksShowTheirBox would then
    // write back as the configuration text.
    QFile file(core::Environment_::instance().configurationFilePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString settingsText()
{
    // messageStartsEndWithoutTouchingTheSettings compares this text before and after a start, and
    // an absent file reads as an empty string both times.
    QFile file(core::Environment_::instance().settingsFilePath());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
} // namespace

// The check box of a shown message window of the program's own that has one.
QCheckBox* ownMessageCheckBox()
{
    // The first visible window named messageWindow that holds a check box wins. nullptr when none
    // is shown, which is what ends the closing loop at the top of theNoAreaNoticeCanBeTurnedOff.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String("messageWindow") && window->isVisible()) {
            if (auto* box = window->findChild<QCheckBox*>())
                return box;
        }
    }
    return nullptr;
}

// Qt Test runs each private slot as one case, calling init() first. Each slot ending in _data
// supplies rows whose columns the case of the same name reads back with QFETCH, once per row.
class TestController : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Resets the options left by cases that parsed --nic, --input or -q, then stops the server
        // that app().initialize may have left running, so each case starts as a plain first
        // instance.
        plainStart();
        app().stopServer();
    }

    void startWithDeskRecordsStartThenCompleteAndMatchesTheHeight()
    {
        // true gives a connected desk and 7200 is the height its cable reports; the case expects
        // that height to land in STATE_SITTING.
        ControllerRig rig(true, 7200);
        ControllerRig::storeSettings(ControllerRig::configuredSettings());
        gui::Controller_& controller = rig.make();
        // initialize() only starts the controller; the rig's poll after it is what lets the desk
        // be found and connected.
        QVERIFY(controller.initialize(app()));
        rig.pollDesk();
        QVERIFY(rig.desk->isConnected());
        // The start first, then the local desktop of the first remote-session poll, then the completion; all in one
        // list, since on a slow machine the completion can run before the desk poll above returns.
        QTRY_COMPARE(rig.state(), ushort(STATE_SITTING));
        QCOMPARE(rig.takeDeskUse(), (QList<int>{110, 120, 131}));
        QVERIFY(controller.trayIcon());
        QCOMPARE(controller.trayIcon()->toolTip(), QStringLiteral("Korvane Postura: Sitting"));
        QStringList menu;
        for (QAction* action : controller.contextMenu()->actions())
            menu << action->text();
        // The full tray menu, in order: seven entries, the count that
        // waitsInTheTrayWhenConfigurationIsNotForced expects once the start replaces the waiting
        // tray.
        QCOMPARE(menu, (QStringList{"Adjust workstation", "Standby", "Display status panel", "History", "Settings",
                                    "Sync with server", "Exit"}));
        QVERIFY(rig.boxes.shown().isEmpty());
    }

    void startWithoutDeskRecordsNoDeskAndTheDisconnection()
    {
        // The environment reports the local desktop once per process, at its first poll: made here,
        // so that this start reports none whichever test ran before.
        core::Environment_::instance().onTimerTimeout();
        // false gives no desk, so the start must reach STATE_ERROR and show the desk-error dialog.
        ControllerRig rig(false);
        ControllerRig::storeSettings(ControllerRig::configuredSettings());
        gui::Controller_& controller = rig.make();
        QVERIFY(controller.initialize(app()));
        rig.pollDesk();
        // The disconnection code arrives asynchronously; waiting for 130 first keeps the state and
        // code checks below from running too early.
        QTRY_VERIFY(rig.deskUse->codes.contains(130));
        QCOMPARE(rig.state(), ushort(STATE_ERROR));
        QCOMPARE(rig.takeDeskUse(), (QList<int>{110, 130, 140}));
        // No wizard or other seam call is made when only the desk is missing.
        QVERIFY(rig.calls.isEmpty());
        QVERIFY(controller.dialogDeskError());
        QVERIFY(controller.dialogDeskError()->isVisible());
        QCOMPARE(controller.trayIcon()->toolTip(), QStringLiteral("Korvane Postura: No desk connection"));
        // The program's logo (its corner free of the badge), not the standby's play sign.
        const QImage shown = controller.trayIcon()->icon().pixmap(16).toImage().convertToFormat(QImage::Format_ARGB32);
        // Both images are 16 pixels square; their top-left 6 by 6 corners must match while the
        // whole images differ, which places the badge outside that corner.
        const QImage logo = gui::icon(gui::ResourceLogo16).pixmap(16).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(shown.copy(0, 0, 6, 6), logo.copy(0, 0, 6, 6));
        QVERIFY(shown != logo);
        // With no desk both the take and standby actions stay disabled.
        QVERIFY(!gui::action(gui::ActionTake)->isEnabled());
        QVERIFY(!gui::action(gui::ActionStandby)->isEnabled());
    }

    // Without a desk cable the start asks whether the user sits or stands, and waits for the answer.
    void manualDeskStartWaitsForTheUsersAnswer()
    {
        ControllerRig rig(false);
        data::Settings settings = ControllerRig::configuredSettings();
        // A desk without a cable connection turns the start into the question shown by the taking
        // dialog.
        settings.setConnectedDesk(false);
        ControllerRig::storeSettings(settings);
        gui::Controller_& controller = rig.make();
        QVERIFY(controller.initialize(app()));
        rig.pollDesk();
        QTRY_COMPARE(rig.state(), ushort(STATE_TAKING));
        QTRY_VERIFY(rig.deskUse->codes.contains(131));
        // The state is read again after the wait to show that nothing queued by the start
        // completion moves on from STATE_TAKING without an answer.
        QTest::qWait(300); // what start completion set off has run
        QCOMPARE(rig.state(), ushort(STATE_TAKING));
        gui::dialog::Taking* dialog = controller.dialogTaking();
        QVERIFY(dialog && dialog->isVisible());

        // Found by object name, so renaming the button in the dialog breaks this lookup.
        auto* standing = dialog->findChild<QPushButton*>(QStringLiteral("standingButton"));
        QVERIFY(standing && standing->isVisible());
        standing->click();
        QTRY_COMPARE(rig.state(), ushort(STATE_STANDING));
        QVERIFY(!dialog->isVisible());
    }

    void firstStartRecordsEverySettingBeforeTheStart()
    {
        // Without a data file the database is new, so the first persist is what must carry every
        // setting.
        QFile::remove(data::Database::dataFilePath());
        ControllerRig rig;
        ControllerRig::storeSettings(ControllerRig::configuredSettings());
        gui::Controller_& controller = rig.make();
        // Before initialize() there are no settings changes to record; the check after persist
        // shows that initialize() queued them.
        QVERIFY(!rig.analysis->hasSettingsChanges());
        QVERIFY(controller.initialize(app()));
        rig.analysis->persist();
        // Persisting runs in the background, hence the wait of up to 30 seconds before reading the
        // result.
        QTRY_VERIFY_WITH_TIMEOUT(!rig.analysis->isPersisting(), 30000);
        QVERIFY(rig.analysis->hasSettingsChanges());
    }

    void waitsInTheTrayWhenConfigurationIsNotForced()
    {
        ControllerRig rig(false);
        // Kept alive for the whole case so the unforced configuration and support contact apply to
        // every step below.
        const ConfigurationChange configuration("ForceConfiguration=false\n"
                                                "SupportURL=https://example.org/help\n"
                                                "SupportContact=IT\n");
        data::Settings settings = ControllerRig::configuredSettings();
        // Progress 40 marks a setup begun but not complete; with no desk and an unforced
        // configuration the start waits in the tray.
        settings.setConfigurationProgress(40);
        ControllerRig::storeSettings(settings);
        gui::Controller_& controller = rig.make();
        // On failure the message carries the boxes' texts and seam calls joined by '|', to show
        // why the start was refused.
        QVERIFY2(controller.initialize(app()), qPrintable(rig.boxes.texts().join('|') + rig.calls.join('|')));
        QCOMPARE(controller.trayIcon()->toolTip(), QStringLiteral("Korvane Postura: Waiting for desk to be connected"));
        // The waiting tray offers Exit alone.
        QCOMPARE(controller.contextMenu()->actions(), (QList<QAction*>{gui::action(gui::ActionExit)}));
        // Invoked by name through the meta-object, as a click on the waiting tray icon would.
        QMetaObject::invokeMethod(&controller, "onSystemTrayIconWaitForConfigurationClicked");
        // With a tray icon the box only informs; the variant with a notification area missing adds
        // the keep-waiting question.
        QCOMPARE(rig.boxes.texts(),
                 (QStringList{"Waiting for desk to be connected.<br />Please <a href=\"https://example.org/help\">"
                              "contact IT</a> for further assistance.<br /><br />"}));
        QVERIFY(rig.calls.isEmpty());

        // The desk arrives and the wizard is accepted: the full tray replaces the waiting one.
        rig.seams->wizardAccepts = true;
        // A cable appearing on the bus and then polled is what makes the waiting controller run
        // the wizard.
        rig.bus->addCable(QStringLiteral("/dev/hidraw3"), rig.cable);
        rig.pollDesk();
        QCOMPARE(rig.calls, (QStringList{"configurationWizard"}));
        // Started; the start completes a moment later.
        QCOMPARE(controller.trayIcon()->toolTip(), QStringLiteral("Korvane Postura: Starting"));
        QCOMPARE(controller.contextMenu()->actions().size(), 7);
        // An accepted wizard stores configuration version 2.
        QCOMPARE(data::settings().ConfigurationVersion, 2u);
    }

    // Waiting for the desk where no notification area holds the icon: the user is told how to
    // reach the program, another start shows the wait, and its box is the way out.
    void waitsWithoutANotificationAreaAndCanBeLeft_data()
    {
        QTest::addColumn<bool>("leave");
        QTest::newRow("keep waiting") << false;
        QTest::newRow("exit") << true;
    }
    void waitsWithoutANotificationAreaAndCanBeLeft()
    {
        QFETCH(bool, leave);
        ControllerRig rig(false);
        // set(false, false) gives a desktop with no notification area, so no tray icon can be
        // made.
        rig.notificationArea.set(false, false);
        const ConfigurationChange configuration("ForceConfiguration=false\n"
                                                "SupportURL=https://example.org/help\n"
                                                "SupportContact=IT\n");
        data::Settings settings = ControllerRig::configuredSettings();
        settings.setConfigurationProgress(40);
        ControllerRig::storeSettings(settings);
        gui::Controller_& controller = rig.make();
        // Messages that reach the user without an icon are counted through this signal.
        QSignalSpy shown(&controller.trayMessages(), SIGNAL(messageShown(QString)));
        QVERIFY(controller.initialize(app()));
        QVERIFY(!controller.trayIcon());
        QTRY_COMPARE(shown.size(), 1);
        QVERIFY2(shown.first().first().toString().contains(QStringLiteral("waits for the desk to be connected")),
                 qPrintable(shown.first().first().toString()));

        // No answers the keep-waiting question with leaving the program; Yes keeps it waiting.
        rig.boxes.setNextAnswer(leave ? QMessageBox::No : QMessageBox::Yes);
        // A second start reaches the running controller as MessageShow, and with no icon that
        // shows the wait box.
        controller.onApplicationMessageReceived(gui::Application::MessageShow);
        QCOMPARE(rig.boxes.texts(),
                 (QStringList{"Waiting for desk to be connected.<br />Please <a href=\"https://example.org/help\">"
                              "contact IT</a> for further assistance.<br /><br />Keep waiting for the desk?"}));
        // runUntilQuit gives 0 when the loop quit within 500 ms and 1 when the time ran out, so
        // keep waiting yields 1 and exit yields 0.
        QCOMPARE(ControllerRig::runUntilQuit(500), leave ? 0 : 1);
        // The box shown by the second start adds no tray message; the count stays at the one from
        // the first start.
        QCOMPARE(shown.size(), 1);
    }

    // The notice that the desktop has no notification area, in the program's own window, offers
    // not to show it again: ticked, it is stored, and the next start says nothing.
    void theNoAreaNoticeCanBeTurnedOff()
    {
        // Messages of earlier cases go first.
        while (QCheckBox* earlier = ownMessageCheckBox())
            earlier->window()->close();
        {
            // Scoped so this first controller is destroyed before the second start below.
            ControllerRig rig(false);
            rig.notificationArea.set(false, false);
            ControllerRig::storeSettings(ControllerRig::configuredSettings());
            gui::Controller_& controller = rig.make();
            QSignalSpy shown(&controller.trayMessages(), SIGNAL(messageShown(QString)));
            QVERIFY(controller.initialize(app()));
            QTRY_COMPARE(shown.size(), 1);
            QVERIFY(shown.first().first().toString().contains(QStringLiteral("has no notification area")));
            QCheckBox* dontShow = nullptr;
            // The assignment sits inside the retried condition, so dontShow holds the box once the
            // message window has appeared.
            QTRY_VERIFY((dontShow = ownMessageCheckBox()) != nullptr);
            QCOMPARE(dontShow->text(), QStringLiteral("Don't show this message again"));
            dontShow->click();
            // Ticking the box stores the choice at once; nothing else saves it before this check.
            QVERIFY(!data::settings().NotificationAreaNoticeDisplay);
            dontShow->window()->close();
        }
        // No settings are stored for this start, so the false notice flag kept from the first
        // start is what the controller reads.
        ControllerRig rig(false);
        rig.notificationArea.set(false, false);
        gui::Controller_& controller = rig.make();
        // The capture starts before initialize() so the no-area log line of this start is caught.
        const support::LogCapture log;
        QSignalSpy shown(&controller.trayMessages(), SIGNAL(messageShown(QString)));
        QVERIFY(controller.initialize(app()));
        // The program has seen that no area holds the icon: the notice would have come with that.
        QTRY_VERIFY(
            !log.messages().filter(QStringLiteral("gui.Controller: No notification area holds the icon")).isEmpty());
        // Queued messages are let through before counting, so a notice posted late would still be
        // seen.
        QCoreApplication::processEvents();
        QCOMPARE(shown.size(), 0);
    }

    void forcedConfigurationRunsTheWizard_data()
    {
        QTest::addColumn<bool>("accepts");
        QTest::addColumn<bool>("result");
        QTest::newRow("cancelled quits") << false << false;
        QTest::newRow("accepted starts") << true << true;
    }

    void forcedConfigurationRunsTheWizard()
    {
        QFETCH(bool, accepts);
        QFETCH(bool, result);
        ControllerRig rig;
        data::Settings settings = ControllerRig::configuredSettings();
        // Progress 0 means setup never started; with the configuration forcing setup, the wizard
        // must run during initialize().
        settings.setConfigurationProgress(0);
        ControllerRig::storeSettings(settings);
        gui::Controller_& controller = rig.make();
        rig.seams->wizardAccepts = accepts;
        // A cancelled wizard makes initialize() return false and leaves the controller quitting
        // with no tray and no start code 110.
        QCOMPARE(controller.initialize(app()), result);
        QCOMPARE(rig.calls, (QStringList{"configurationWizard"}));
        QCOMPARE(controller.isQuitting(), !accepts);
        QCOMPARE(controller.trayIcon() != nullptr, accepts);
        QCOMPARE(rig.takeDeskUse().contains(110), accepts);
    }

    // Only a setup that was once complete comes back as an upgrade; one never finished is resumed
    // from its start, desk pages included.
    void unfinishedSetupIsResumedAsAFirstSetup_data()
    {
        QTest::addColumn<uint>("progress");
        QTest::addColumn<uint>("version");
        QTest::addColumn<bool>("upgrade");
        QTest::addColumn<int>("route"); // the page after the start page
        // Progress 3 and 2 with version 0 are unfinished first setups and must route to the desk
        // pages; progress 100 is a completed setup and is treated as an upgrade whose route
        // depends on the version.
        QTest::newRow("first setup cancelled on its last page")
            << 3u << 0u << false << int(gui::wizard::PAGE_CONTROL_HAS_DISPLAY);
        QTest::newRow("first setup cancelled at the calibration")
            << 2u << 0u << false << int(gui::wizard::PAGE_CONTROL_HAS_DISPLAY);
        QTest::newRow("set up by version 0") << 100u << 0u << true << int(gui::wizard::PAGE_HOTKEY_OPTIONS);
        QTest::newRow("set up by version 1") << 100u << 1u << true << int(gui::wizard::PAGE_SETTINGS_PRESETS);
    }

    void unfinishedSetupIsResumedAsAFirstSetup()
    {
        QFETCH(uint, progress);
        QFETCH(uint, version);
        QFETCH(bool, upgrade);
        QFETCH(int, route);
        ControllerRig rig;
        // The setup waits in the tray for the desk, which is there: a cancelled setup leaves the
        // program waiting rather than ending it.
        const ConfigurationChange configuration("ForceConfiguration=false\n");
        data::Settings settings = ControllerRig::configuredSettings();
        // Desk settings that the resumed setup must not treat as already done.
        settings.setConnectedDesk(false);
        settings.setSittingPosition(3058);
        settings.setStandingPosition(5735);
        settings.setConfigurationProgress(progress);
        settings.setConfigurationVersion(version);
        ControllerRig::storeSettings(settings);
        gui::Controller_& controller = rig.make();
        // Polled before initialize() so the desk is already there when the start decides on the
        // wizard.
        rig.pollDesk();
        QVERIFY(controller.initialize(app()));
        QCOMPARE(rig.calls, (QStringList{"configurationWizard"}));
        // Where the setup goes from its start page.
        gui::wizard::Configuration wizard;
        QCOMPARE(wizard.page(gui::wizard::PAGE_START)->nextId(), route);
        const QString notice = QStringLiteral("You recently upgraded to a new version with one or more new features. "
                                              "The Setup needs to be run again to configure these new features.");
        // The upgrade notice appears for the completed-setup rows only.
        QCOMPARE(rig.boxes.texts().contains(notice), upgrade);
        if (!upgrade)
            QCOMPARE(data::settings().ConfigurationProgress, progress);
    }

    void failedChecksShowTheirBox_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("text");
        // Each expected text holds %1, filled at the end of the case with the file, folder or
        // share named by that fault.
        QTest::newRow("log configuration")
            << "log"
            << "Korvane Postura could not find the log configuration file and cannot run without it. Please "
               "ensure that Korvane Postura has access to the log configuration file.\n\n/nowhere/ptalog.xml";
        QTest::newRow("configuration") << "configuration"
                                       << "Korvane Postura could not find the configuration file and cannot run "
                                          "without it. Please ensure that Korvane Postura has access to the "
                                          "configuration file.\n\n%1configuration.ini";
        QTest::newRow("log configuration is a folder")
            << "log folder"
            << "Korvane Postura cannot read the log configuration file and cannot run without it. Please ensure that "
               "Korvane Postura has access to the log configuration file.\n\n%1ptalog.xml\nIt is a folder, not a "
               "file.";
        QTest::newRow("configuration is a folder")
            << "configuration folder"
            << "Korvane Postura cannot read the configuration file and cannot run without it. Please ensure that "
               "Korvane Postura has access to the configuration file.\n\n%1configuration.ini\nIt is a folder, not "
               "a file.";
        QTest::newRow("settings is a folder")
            << "settings folder"
            << "The settings file cannot be used. Korvane Postura cannot start.\n\n%1\nIt is a folder, not a file.";
        QTest::newRow("integrity") << "integrity"
                                   << "The user file failed an integrity check. Korvane Postura cannot start.\n\n%1"
                                      "\n\nMove this file to another folder and Korvane Postura starts with a new "
                                      "user file; the history so far stays in the moved file.";
        QTest::newRow("data file cannot be opened")
            << "open"
            << "The user file cannot be opened. Korvane Postura cannot start.\n\n%1\nIt is a folder, not a file.";
        QTest::newRow("data file held by another program")
            << "locked"
            << "The user file is in use by another program. Korvane Postura cannot start.\n\n%1\n\nWhen that "
               "program has finished with the file, start Korvane Postura again; the history so far is kept in it.";
        // Linux would read "//tmp/x" as the local folder /tmp/x, which holds a configuration file.
        QTest::newRow("configuration share not mounted")
            << "unmounted share"
            << "Korvane Postura could not find the specified network folder \"%1\" to read the configuration "
               "files. Ensure you're connected to the network and this folder is configured correctly with full "
               "read/write access for your user. If you continue to get this error please contact your IT "
               "support.\n\nThe software can't complete setup until the network folder is configured correctly.";
        QTest::newRow("installed instance")
            << "installed"
            << "The instance of Korvane Postura that you are running is not the installed instance on this computer. "
               "Please make sure Korvane Postura is correctly installed and run only the installed instance.";
    }

    void failedChecksShowTheirBox()
    {
        QFETCH(QString, fault);
        QFETCH(QString, text);
        ControllerRig rig;
        ControllerRig::storeSettings(ControllerRig::configuredSettings());
        gui::Controller_& controller = rig.make();
        // The original paths and contents are read before any fault is made, so each can be
        // restored after the start fails.
        const QString logConfiguration = core::Logger_::instance().configurationFilePath();
        const QByteArray configurationText = configurationFile();
        const QString dataFile = data::Database::dataFilePath();
        // The install folder's log configuration file, turned into a folder for the log-folder
        // row.
        const QString folderFault = rig.install().filePath(QStringLiteral("ptalog.xml"));
        const QByteArray logConfigurationText = support::data::readFile(folderFault);
        const QString settingsFile = data::SettingsDataStore_::instance().filePath();
        const QByteArray settingsText = support::data::readFile(settingsFile);
        // Each branch below sets up one fault; only the branch matching the row's fault runs.
        if (fault == QLatin1String("log"))
            core::Logger_::instance().setConfigurationFilePath(QStringLiteral("/nowhere/ptalog.xml"));
        if (fault == QLatin1String("log folder")) {
            QFile::remove(folderFault);
            QVERIFY(QDir().mkpath(folderFault));
            core::Logger_::instance().setConfigurationFilePath(folderFault);
        }
        if (fault == QLatin1String("configuration folder")) {
            QFile::remove(rig.install().filePath(QStringLiteral("configuration.ini")));
            QVERIFY(QDir().mkpath(rig.install().filePath(QStringLiteral("configuration.ini"))));
        }
        if (fault == QLatin1String("settings folder")) {
            QFile::remove(settingsFile);
            QVERIFY(QDir().mkpath(settingsFile));
        }
        if (fault == QLatin1String("configuration"))
            QFile::remove(rig.install().filePath(QStringLiteral("configuration.ini")));
        if (fault == QLatin1String("integrity")) {
            QFile::remove(dataFile);
            QFile file(dataFile);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Sixteen header bytes followed by 4080 filler bytes give a 4096-byte file that opens
            // as a database but fails the integrity check.
            file.write(QByteArray("SQLite format 3").append('\0').append(QByteArray(4080, 'x')));
        }
        if (fault == QLatin1String("open")) {
            QFile::remove(dataFile);
            QVERIFY(QDir().mkpath(dataFile));
        }
        if (fault == QLatin1String("locked")) {
            // The inspector's exclusive transaction holds the lock; the controller's wait for it
            // is cut to 300 ms so the start gives up quickly.
            QVERIFY(data::Database(dataFile).open());
            QCOMPARE(support::data::inspectRows(dataFile, QStringLiteral("BEGIN EXCLUSIVE")), QStringList());
            controller.setDataFileLockWait(300);
        }
        if (fault == QLatin1String("installed"))
            controller.setInstalledLocationSource([] { return QStringLiteral("C:\\Program Files (x86)\\X\\"); });
        QTemporaryDir lookAlike;
        // A leading slash before the absolute temporary path gives a path starting with two
        // slashes, the share form meant by the row's comment.
        const QString share = QLatin1Char('/') + lookAlike.path();
        // The guard restores an empty environment.ini and reinitializes the install even when a
        // check returns early, so later cases do not read the share setting.
        const auto restoreEnvironment = qScopeGuard([&rig, fault] {
            if (fault == QLatin1String("unmounted share")) {
                rig.install().writeFile(QStringLiteral("environment.ini"), QByteArray());
                rig.install().reinitialize();
            }
        });
        if (fault == QLatin1String("unmounted share")) {
            QVERIFY(
                support::data::writeFile(lookAlike.filePath(QStringLiteral("configuration.ini")), configurationText));
            rig.install().writeFile(QStringLiteral("environment.ini"),
                                    "ConfigurationLocation=" + share.toUtf8() + '\n');
            rig.install().reinitialize();
        }

        // Every fault must stop the start; restoring begins only after it.
        QVERIFY(!controller.initialize(app()));
        core::Logger_::instance().setConfigurationFilePath(logConfiguration);
        if (fault == QLatin1String("log folder")) {
            QVERIFY(QDir().rmdir(folderFault));
            QVERIFY(support::data::writeFile(folderFault, logConfigurationText));
        }
        if (fault == QLatin1String("configuration folder"))
            QDir().rmdir(rig.install().filePath(QStringLiteral("configuration.ini")));
        // Covers both the missing and the folder configuration rows: each gets the saved
        // configuration text back.
        if (fault.startsWith(QLatin1String("configuration")))
            rig.install().writeFile(QStringLiteral("configuration.ini"), configurationText);
        if (fault == QLatin1String("settings folder")) {
            QVERIFY(QFileInfo(settingsFile).isDir());
            QVERIFY(QDir().rmdir(settingsFile)); // nothing was written into it
            QVERIFY(support::data::writeFile(settingsFile, settingsText));
        }
        if (fault == QLatin1String("integrity"))
            QFile::remove(dataFile);
        if (fault == QLatin1String("open"))
            QDir().rmdir(dataFile);
        if (fault == QLatin1String("locked")) {
            // Rolling back ends the exclusive transaction and releases the lock held since before
            // the start.
            QCOMPARE(support::data::inspectRows(dataFile, QStringLiteral("ROLLBACK")), QStringList());
            support::data::closeInspector(dataFile);
        }
        // Data-file faults name the data file, the settings fault names the settings file, the
        // share fault names the share, and the rest name the install folder.
        const QString named =
            fault == QLatin1String("open") || fault == QLatin1String("integrity") || fault == QLatin1String("locked")
                ? dataFile
            : fault == QLatin1String("settings folder") ? settingsFile
            : fault == QLatin1String("unmounted share") ? share
                                                        : rig.install().folder();
        // Exactly one box, with %1 filled by the path picked above.
        QCOMPARE(rig.boxes.texts(), QStringList{text.arg(named)});
        QCOMPARE(rig.boxes.shown().first().icon, QMessageBox::Critical);
        QVERIFY(!controller.trayIcon());
        // No desk-use code is recorded for a start that failed its checks.
        QVERIFY(rig.takeDeskUse().isEmpty());
    }

    // A settings file this user cannot write is no reason to refuse the start: the program runs
    // on its values and leaves the file as it is.
    void readOnlySettingsFileStartsOnItsValues()
    {
        ControllerRig rig;
        data::Settings settings = ControllerRig::configuredSettings();
        settings.setSittingDuration(40);
        ControllerRig::storeSettings(settings);
        const QString settingsFile = data::SettingsDataStore_::instance().filePath();
        const QByteArray before = support::data::readFile(settingsFile);
        // Read-only only while this object lives; where the system will not make the file
        // read-only the case is skipped.
        const support::data::ReadOnlyFile readOnly(settingsFile);
        if (!readOnly.failure().isEmpty())
            QSKIP(qPrintable(readOnly.failure()));
        // Reloaded after the file became read-only, so the controller starts from what the
        // read-only file holds.
        ControllerRig::reloadSettings();
        gui::Controller_& controller = rig.make();
        QVERIFY(controller.initialize(app()));
        QCOMPARE(rig.boxes.texts(), QStringList());
        QVERIFY(rig.takeDeskUse().contains(110));
        QCOMPARE(data::settings().SittingDuration, 40U);
        // Byte for byte the same file: the start wrote nothing into it.
        QCOMPARE(support::data::readFile(settingsFile), before);
    }

    // No notification area at the start: no icon is made (Qt would fix its kind for good), the
    // log says so, messages are said all the same, and another start opens the main window; an
    // area that comes later gets the icon, with the state in its tooltip, and another start then
    // opens nothing.
    void aNotificationAreaThatComesLaterGetsTheIcon()
    {
        ControllerRig rig;
        rig.notificationArea.set(false, false);
        // rig.start() stores settings, makes the controller and initializes it in one call.
        QVERIFY(rig.start());
        gui::Controller_& controller = rig.controller();
        QTRY_VERIFY(rig.deskUse->codes.contains(131)); // the start is complete
        QVERIFY(!controller.trayIcon());
        QVERIFY(!controller.trayMessages().holdsIcon());
        // Logged exactly once for the start without an area.
        QVERIFY(
            rig.log.messages().filter(QStringLiteral("gui.Controller: No notification area holds the icon")).size() ==
            1);
        QVERIFY(controller.contextMenu());
        QVERIFY(controller.contextMenu()->actions().contains(gui::action(gui::ActionExit)));
        QSignalSpy shown(&controller.trayMessages(), SIGNAL(messageShown(QString)));
        // Without an icon a message still goes out through trayMessages and is counted by the spy.
        QMetaObject::invokeMethod(&controller, "onUsageNotSaved", Q_ARG(QString, QStringLiteral("Why.")));
        QCOMPARE(shown.size(), 1);
        QVERIFY(!rig.seams->isMainWindowVisible());
        // With no icon, another start opens the main window.
        controller.onApplicationMessageReceived(gui::Application::MessageShow);
        QVERIFY(rig.seams->isMainWindowVisible());
        rig.seams->hideMainWindow();

        // An area appearing makes the icon on the spot; it is checked right after, with no event
        // processing between.
        rig.notificationArea.set(true, false);
        QVERIFY(controller.trayIcon());
        QVERIFY(controller.trayMessages().holdsIcon());
        QCOMPARE(controller.trayIcon()->toolTip(), QStringLiteral("Korvane Postura: Sitting"));
        QVERIFY(rig.log.messages().contains(QStringLiteral("gui.Controller: A notification area holds the icon.")));
        // With an icon, another start no longer opens the main window.
        controller.onApplicationMessageReceived(gui::Application::MessageShow);
        QVERIFY(!rig.seams->isMainWindowVisible());
    }

    // The settings folder stops taking new files while the program runs: the first save that
    // fails is told through the tray, once, whatever fails after it; the changes wait in memory
    // and are written once the folder takes files again.
    void settingsThatCannotBeSavedAfterTheStartAreToldOnce()
    {
        ControllerRig rig;
        QVERIFY(rig.start());
        gui::Controller_& controller = rig.controller();
        QVERIFY(controller.trayIcon());
        QSignalSpy shown(&controller.trayMessages(), SIGNAL(messageShown(QString)));
        const QString settingsFile = data::SettingsDataStore_::instance().filePath();
        // The folder is made read-only for new files below; the expected message names it.
        const QString folder = QFileInfo(settingsFile).absolutePath();
        // Only tray messages mentioning settings are counted, so other notices do not change the
        // count.
        const auto told = [&] {
            QStringList texts;
            for (const QList<QVariant>& arguments : shown)
                texts << arguments.first().toString();
            return texts.filter(QStringLiteral("settings"));
        };
        // Reads the settings in memory, the copy that must keep the unsaved changes.
        data::Settings settings = data::settings(true);
        {
            // Existing files stay writable while the folder refuses new ones; the case is skipped
            // where this cannot be arranged.
            const support::ReadOnlyFolder noNewFiles(folder, support::ReadOnlyFolder::Contents::KeptWritable);
            if (!noNewFiles.failure().isEmpty())
                QSKIP(qPrintable(noNewFiles.failure()));
            // Two saves and a geometry write, three failures in all, must still produce one
            // message.
            for (unsigned int minutes : {41U, 42U}) {
                settings.setSittingDuration(minutes);
                data::setSettings(settings, true);
            }
            data::SettingsDataStore_::instance().setGeometry(QStringLiteral("DialogMain"), "bytes");
            // Waits until the settings location has finished the queued writes before the
            // controller reacts.
            ControllerRig::waitForSettingsFile();
            QMetaObject::invokeMethod(&controller, "onSettingsNotSaved");
            QCOMPARE(told(),
                     QStringList{QStringLiteral("Your settings file cannot be written, so changes to your settings "
                                                "cannot be saved. This user may not make a new file in its folder "
                                                "%1. Korvane Postura runs with the settings it has read.")
                                     .arg(folder)});
            // Memory holds the last value, 42, although neither save reached the file.
            QCOMPARE(data::settings(true).SittingDuration, 42U);
        }
        // Once the folder takes files again, one more save writes what memory holds.
        data::setSettings(data::settings(), true);
        ControllerRig::waitForSettingsFile();
        QCOMPARE(QSettings(settingsFile, QSettings::IniFormat).value("Settings/SittingDuration").toUInt(), 42U);
        // The later success and failures add no second settings message.
        QCOMPARE(told().size(), 1);
    }

    // A save that fails where the check sees nothing wrong (the lock held by another holder all
    // the wait): the message by the tray names the reason.
    void settingsSaveFailureThatTheCheckDoesNotSeeIsNamed()
    {
        ControllerRig rig;
        QVERIFY(rig.start());
        gui::Controller_& controller = rig.controller();
        QVERIFY(controller.trayIcon());
        QSignalSpy shown(&controller.trayMessages(), SIGNAL(messageShown(QString)));
        const QString settingsFile = QFileInfo(data::SettingsDataStore_::instance().filePath()).canonicalFilePath();
        // The test holds the settings file's lock itself, for up to 10 seconds to acquire it, and
        // keeps it until the case ends.
        platform::FileLock holder(settingsFile);
        QVERIFY(holder.tryLock(10000));
        data::Settings settings = data::settings(true);
        settings.setSittingDuration(43);
        data::setSettings(settings, true);
        // Waits for the settings location to finish its attempt, which fails while the lock is
        // held.
        QVERIFY(support::waitForLocation(core::Location::Settings));
        QMetaObject::invokeMethod(&controller, "onSettingsNotSaved");
        QStringList texts;
        for (const QList<QVariant>& arguments : shown)
            texts << arguments.first().toString();
        texts = texts.filter(QStringLiteral("settings"));
        QCOMPARE(texts.size(), 1);
        const QString message = texts.first();
        const QString start = QStringLiteral("Your settings file cannot be written, so changes to your settings cannot "
                                             "be saved. The system reports: ");
        const QString end = QStringLiteral(". Korvane Postura runs with the settings it has read.");
        QVERIFY2(message.startsWith(start) && message.endsWith(end), qPrintable(message));
        // The reason is the text between the fixed start and end, so its length is the message
        // length minus both.
        const QString reason = message.mid(start.size(), message.size() - start.size() - end.size());
        // The system's reason must name the lock holder's path.
        QVERIFY2(reason.contains(holder.path()), qPrintable(message));
        // The change waits in memory.
        QVERIFY(QSettings(settingsFile, QSettings::IniFormat).value("Settings/SittingDuration").toUInt() != 43U);
    }

    void installedInstanceMatchesTheInstallFolderExactly_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("passes");
        // %1 is the install folder.
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("same folder") << QStringLiteral("%1") << true;
        QTest::newRow("backslashes") << QStringLiteral("%1\\") << true;
        QTest::newRow("other case") << QStringLiteral("%1POSTURA/") << false;
        QTest::newRow("other folder") << QStringLiteral("/opt/postura/") << false;
    }

    // Only an exact match with the install folder passes; a backslash form of the same folder
    // passes too.
    void installedInstanceMatchesTheInstallFolderExactly()
    {
        QFETCH(QString, location);
        QFETCH(bool, passes);
        ControllerRig rig;
        ControllerRig::storeSettings(ControllerRig::configuredSettings());
        gui::Controller_& controller = rig.make();
        QString recorded = location;
        // Rows with %1 get the install folder; the backslash row gets it in Windows form, e.g. a
        // folder /tmp/i/ is chopped to /tmp/i, becomes \tmp\i and, with the row's trailing
        // backslash, \tmp\i\.
        if (recorded.contains(QLatin1String("%1"))) {
            QString folder = rig.install().folder();
            if (recorded.endsWith(QLatin1Char('\\'))) {
                folder.chop(1);
                folder.replace(QLatin1Char('/'), QLatin1Char('\\'));
            }
            recorded = recorded.arg(folder);
        }
        controller.setInstalledLocationSource([=] { return recorded; });
        QCOMPARE(controller.initialize(app()), passes);
        // A refused start shows a box, and a passing start shows none.
        QCOMPARE(rig.boxes.shown().isEmpty(), passes);
        // The nic option skips the check.
        if (!passes) {
            // A second rig and controller are started with --nic and a location that fails the
            // check; init() clears the option for the next case.
            ControllerRig again;
            gui::Controller_& other = again.make();
            other.setInstalledLocationSource([] { return QStringLiteral("/opt/postura/"); });
            QVERIFY(app().parseCommandLine({QStringLiteral("postura"), QStringLiteral("--nic")}));
            QVERIFY(other.initialize(app()));
        }
    }

    void messageStartsEndWithoutTouchingTheSettings_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("helperHears");
        QTest::newRow("quit") << QStringList{"postura", "-q"} << "message 1";
        QTest::newRow("uninstall") << QStringList{"postura", "-u"} << "message 2";
        QTest::newRow("second instance") << QStringList{"postura"} << QString();
    }

    void messageStartsEndWithoutTouchingTheSettings()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, helperHears);
        ControllerRig rig;
        data::Settings settings = ControllerRig::configuredSettings();
        ControllerRig::storeSettings(settings);
        // A stored value that loadSettings would change on its way: a first-run user.
        QFile::remove(core::Environment_::instance().settingsFilePath());
        ControllerRig::reloadSettings();
        const QString before = settingsText();

        // The helper is a first instance in another process: it prints "first" when ready and then
        // prints what it hears from later starts.
        QProcess running;
        running.setProgram(QStringLiteral(POSTURA_APP_HELPER));
        running.start();
        QVERIFY(running.waitForReadyRead(10000));
        QCOMPARE(running.readLine().trimmed(), QByteArray("first"));

        // This process starts as a second instance with the row's arguments, and must see the
        // helper running.
        QVERIFY(app().initialize(arguments));
        QVERIFY(app().otherInstanceRunning());
        gui::Controller_& controller = rig.make();
        // A second instance never completes initialize(), whatever its option, and shows no box.
        QVERIFY(!controller.initialize(app()));
        QVERIFY(rig.boxes.shown().isEmpty());
        QCOMPARE(settingsText(), before);
        // The second-instance row sends nothing the helper prints, so only -q and -u are read
        // back.
        if (!helperHears.isEmpty()) {
            QTRY_VERIFY(running.canReadLine() || running.waitForReadyRead(100));
            QCOMPARE(QString::fromLatin1(running.readLine().trimmed()), helperHears);
        }
        // Killed and awaited so the helper does not stay running into the next case.
        running.kill();
        running.waitForFinished();
    }

    void quitOptionWithoutRunningInstanceSendsNothing()
    {
        ControllerRig rig;
        // -q with no first instance running: there is nothing to send, so the start ends.
        QVERIFY(app().initialize({QStringLiteral("postura"), QStringLiteral("-q")}));
        QVERIFY(!app().otherInstanceRunning());
        gui::Controller_& controller = rig.make();
        QVERIFY(!controller.initialize(app()));
        QVERIFY(!controller.trayIcon());
        // This case called app().initialize itself, so the server is stopped again before the next
        // case.
        app().stopServer();
    }

    void inputOptionClearsBlockInput()
    {
        ControllerRig rig;
        ControllerRig::storeSettings(ControllerRig::configuredSettings());
        QVERIFY(app().parseCommandLine({QStringLiteral("postura"), QStringLiteral("--input")}));
        gui::Controller_& controller = rig.make();
        // --input sets blockInput; initialize() must clear it.
        QVERIFY(controller.blockInput());
        QVERIFY(controller.initialize(app()));
        QVERIFY(!controller.blockInput());
    }

    void legacyGoalsBecomeDurations_data()
    {
        QTest::addColumn<QByteArray>("goals");
        QTest::addColumn<uint>("sitting");
        QTest::addColumn<uint>("standing");
        // As the earlier version stored them: one-based indexes.
        QTest::newRow("20 minutes, 25 %") << QByteArray("12,5") << 15u << 5u;
        QTest::newRow("120 minutes, 90 %") << QByteArray("1,18") << 12u << 108u;
        // 65.55 and 3.45 minutes: both truncated.
        QTest::newRow("69 minutes, 5 %") << QByteArray("4,1") << 65u << 3u;
        // With no legacy goals the stored durations 33 and 22 are kept.
        QTest::newRow("none") << QByteArray() << 33u << 22u;
    }

    void legacyGoalsBecomeDurations()
    {
        QFETCH(QByteArray, goals);
        QFETCH(uint, sitting);
        QFETCH(uint, standing);
        ControllerRig rig;
        data::Settings settings = ControllerRig::configuredSettings();
        settings.setSittingDuration(33);
        settings.setStandingDuration(22);
        ControllerRig::storeSettings(settings);
        {
            QSettings ini(core::Environment_::instance().settingsFilePath(), QSettings::IniFormat);
            const QList<QByteArray> pair = goals.split(',');
            // Only a two-part value writes the legacy keys; the empty row writes nothing.
            if (pair.size() == 2) {
                ini.setValue(QStringLiteral("Settings/PosturaTimeGoal"), QString::fromLatin1(pair.at(0)));
                ini.setValue(QStringLiteral("Settings/StandPercentageGoal"), QString::fromLatin1(pair.at(1)));
            }
        }
        ControllerRig::reloadSettings();
        gui::Controller_& controller = rig.make();
        data::Settings loaded;
        // loadSettings both fills the local copy and changes the stored settings, and each is
        // checked.
        controller.loadSettings(loaded);
        // Waits for the settings write so the file checks read the converted values.
        ControllerRig::waitForSettingsFile();
        QCOMPARE(loaded.SittingDuration, sitting);
        QCOMPARE(loaded.StandingDuration, standing);
        QCOMPARE(data::settings().SittingDuration, sitting);
        // In the file already, in the same write that removed the old goals: a crash now loses nothing.
        const QSettings file(core::Environment_::instance().settingsFilePath(), QSettings::IniFormat);
        QVERIFY(!file.contains(QStringLiteral("Settings/PosturaTimeGoal")));
        QVERIFY(!file.contains(QStringLiteral("Settings/StandPercentageGoal")));
        QCOMPARE(file.value(QStringLiteral("Settings/SittingDuration")).toUInt(), sitting);
        QCOMPARE(file.value(QStringLiteral("Settings/StandingDuration")).toUInt(), standing);
    }

    void unitsComeFromTheInstallationUntilTheUserIsSetUp_data()
    {
        QTest::addColumn<bool>("newUser");
        QTest::addColumn<QByteArray>("installation"); // the configuration's DisplayUnit
        QTest::addColumn<bool>("locked");
        QTest::addColumn<uint>("displayUnit");
        QTest::addColumn<uint>("displayUnitDesk");
        // The configured user below chose inches and pounds, and calibrated an inch display.
        QTest::newRow("new user, metric installation") << true << QByteArray("0") << false << 0u << 0u;
        QTest::newRow("new user, imperial installation") << true << QByteArray("1") << false << 1u << 1u;
        QTest::newRow("configured user keeps the units") << false << QByteArray("0") << false << 1u << 1u;
        // The units are the user's own choice, also where the administrator locks the periods.
        QTest::newRow("locked settings keep the user's units") << false << QByteArray("0") << true << 1u << 1u;
        QTest::newRow("new user, locked imperial installation") << true << QByteArray("1") << true << 1u << 1u;
    }

    void unitsComeFromTheInstallationUntilTheUserIsSetUp()
    {
        QFETCH(bool, newUser);
        QFETCH(QByteArray, installation);
        QFETCH(bool, locked);
        QFETCH(uint, displayUnit);
        QFETCH(uint, displayUnitDesk);
        ControllerRig rig;
        // Replaces the configuration's DisplayUnit and SettingsLocked lines with the row's values
        // while the object lives.
        const ConfigurationChange change(
            {{"DisplayUnit=0", "DisplayUnit=" + installation},
             {"SettingsLocked=false", locked ? "SettingsLocked=true" : "SettingsLocked=false"}});
        data::Settings settings = ControllerRig::configuredSettings();
        // The configured user chose unit 1 for both display and desk.
        settings.setDisplayUnit(1);
        settings.setDisplayUnitDesk(1);
        ControllerRig::storeSettings(settings);
        // Removing the settings file makes a new user, whose units come from the installation.
        if (newUser) {
            QFile::remove(core::Environment_::instance().settingsFilePath());
            ControllerRig::reloadSettings();
        }
        gui::Controller_& controller = rig.make();
        data::Settings loaded;
        controller.loadSettings(loaded);
        QCOMPARE(loaded.DisplayUnit, displayUnit);
        QCOMPARE(loaded.DisplayUnitDesk, displayUnitDesk);
        QCOMPARE(data::settings().DisplayUnit, displayUnit);
        QCOMPARE(data::settings().DisplayUnitDesk, displayUnitDesk);
    }

    void reminderLevelChangeIsRecordedBeforeItIsStored()
    {
        ControllerRig rig;
        data::Settings settings = ControllerRig::configuredSettings();
        settings.setReminderLevel(0);
        ControllerRig::storeSettings(settings);
        gui::Controller_& controller = rig.make();
        // Level 0 rises to 1, and the call reports a change.
        QVERIFY(controller.updateReminderLevel());
        QCOMPARE(data::settings().ReminderLevel, 1u);
        // The change must be among the settings changes persisted for the analysis.
        rig.analysis->persist();
        QTRY_VERIFY_WITH_TIMEOUT(!rig.analysis->isPersisting(), 30000);
        QVERIFY(rig.analysis->hasSettingsChanges());
        // At level 1 a second call changes nothing and returns false.
        QVERIFY(!controller.updateReminderLevel());
    }

    void standbyEndsAtTheNextTwoOClock_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("end");
        const QDate day(2026, 3, 2);
        // Before 02:00 standby ends the same day; from 02:00:01 on, and at 23:00, it ends at 02:00
        // the next day.
        QTest::newRow("01:59:30") << QDateTime(day, QTime(1, 59, 30)) << QDateTime(day, QTime(2, 0));
        QTest::newRow("02:00:01") << QDateTime(day, QTime(2, 0, 1)) << QDateTime(day.addDays(1), QTime(2, 0));
        QTest::newRow("23:00") << QDateTime(day, QTime(23, 0)) << QDateTime(day.addDays(1), QTime(2, 0));
    }

    void standbyEndsAtTheNextTwoOClock()
    {
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, end);
        ControllerRig rig;
        QVERIFY(rig.start());
        gui::Controller_& controller = rig.controller();
        // Time as the controller sees it is the row's time until the clock is set or advanced.
        support::FakeClock clock(now);
        gui::triggerAction(gui::ActionStandby, true);
        QCOMPARE(controller.standbyEnd(), end);
        QVERIFY(rig.machine->isSuspended());
        QCOMPARE(gui::action(gui::ActionStandby)->text(), QStringLiteral("Resume"));
        QCOMPARE(controller.trayIcon()->toolTip(),
                 QStringLiteral("On standby. Right click and select Resume to continue."));
        // At exactly the end the machine stays suspended; one millisecond later the next pulse
        // resumes it.
        clock.set(end);
        rig.machine->onPulse();
        QVERIFY(rig.machine->isSuspended());
        clock.advanceMSecs(1);
        rig.machine->onPulse();
        QVERIFY(!rig.machine->isSuspended());
        QCOMPARE(gui::action(gui::ActionStandby)->text(), QStringLiteral("Standby"));
        QCOMPARE(controller.trayIcon()->toolTip(), QStringLiteral("Korvane Postura: Sitting"));
    }

    void configurationStateDisablesTheMenu()
    {
        ControllerRig rig;
        QVERIFY(rig.start());
        QVERIFY(gui::action(gui::ActionTake)->isEnabled());
        // In the desk-configuration state Exit is disabled too, along with the other listed
        // actions.
        rig.machine->doSwitchTo(STATE_DESK_CONFIGURATION);
        for (const gui::ActionId id :
             {gui::ActionTake, gui::ActionStandby, gui::ActionHistory, gui::ActionSettings, gui::ActionExit})
            QVERIFY2(!gui::action(id)->isEnabled(), qPrintable(QString::number(id)));
        // The status-panel and synchronize actions are hidden, not just disabled.
        QVERIFY(!gui::action(gui::ActionDisplayStatusPanel)->isVisible());
        QVERIFY(!gui::action(gui::ActionSynchronize)->isVisible());
    }

    void startPositionPresetNeverCountsABreak_data()
    {
        QTest::addColumn<uint>("timerMode");
        QTest::newRow("computer use") << 1u;
        QTest::newRow("elapsed time") << 0u;
    }

    void startPositionPresetNeverCountsABreak()
    {
        QFETCH(uint, timerMode);
        ControllerRig rig(true, 7200);
        data::Settings settings = ControllerRig::configuredSettings();
        // A standing start preset, checked with both timer modes.
        settings.setStartPosition(START_POSITION_STAND);
        settings.setTimerMode(timerMode);
        QVERIFY(rig.start(STATE_SITTING, settings));
        rig.takeDeskUse();
        // One pulse after the start must warn without recording code 158.
        rig.pulse(1, true);
        QCOMPARE(rig.state(), ushort(STATE_WARNING));
        QVERIFY(!rig.takeDeskUse().contains(158));
    }

    void wrongHeightIsTakenFromTheMidpoint_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<ushort>("posture");
        // 9100 is the last height read as sitting and 9101 the first read as standing, so the
        // split lies between them.
        QTest::newRow("9100 sitting") << 9100 << ushort(DESK_POSITION_SITTING);
        QTest::newRow("9101 standing") << 9101 << ushort(DESK_POSITION_STANDING);
    }

    void wrongHeightIsTakenFromTheMidpoint()
    {
        QFETCH(int, height);
        QFETCH(ushort, posture);
        ControllerRig rig(true, height);
        // Starting in STATE_WRONG opens the wrong-position dialog with the posture taken from the
        // height.
        QVERIFY(rig.start(STATE_WRONG));
        QCOMPARE(rig.machine->deskPosition(), posture);
        QVERIFY(rig.controller().dialogWrongPosition());
        QVERIFY(rig.controller().dialogWrongPosition()->isVisible());
    }

    void heightBetweenOpensTakingUnlessTrackingIsSuspended()
    {
        ControllerRig rig(true, 7200);
        QVERIFY(rig.start());
        gui::Controller_& controller = rig.controller();
        // A height of 9000 while tracking is suspended must leave the state at sitting; 100 ms
        // gives a reaction time to show.
        rig.cable->setHeight(9000);
        controller.suspendDeskTracking();
        QTest::qWait(100);
        QCOMPARE(rig.state(), ushort(STATE_SITTING));
        controller.resumeDeskTracking();
        // After resuming, a new height between the positions opens the taking state.
        rig.cable->setHeight(9050);
        QTRY_COMPARE(rig.state(), ushort(STATE_TAKING));
    }

    // Windows that delete themselves.

    void closingTheStatusPanelLeavesNoDanglingPointer_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("close") << "close";
        QTest::newRow("done") << "done";
        QTest::newRow("by the user") << "user";
        QTest::newRow("escape") << "escape";
    }

    void closingTheStatusPanelLeavesNoDanglingPointer()
    {
        QFETCH(QString, how);
        ControllerRig rig;
        QVERIFY(rig.start());
        gui::Controller_& controller = rig.controller();
        // QPointer turns null when the panel is deleted, which is what the case checks.
        QPointer<gui::dialog::StatusPanel> panel = controller.statusPanel();
        QVERIFY(panel);
        QVERIFY(panel->isVisible());
        if (how == QLatin1String("close"))
            panel->close();
        else if (how == QLatin1String("done"))
            panel->done(QDialog::Rejected);
        else if (how == QLatin1String("user"))
            support::closeByUser(panel);
        else
            QTest::keyClick(panel, Qt::Key_Escape);
        // Deferred deletes are flushed, so a panel closed for deletion is really gone before the
        // checks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Only the program's own closes delete it; the user's close and Escape keep it.
        const bool deleted = how == QLatin1String("close") || how == QLatin1String("done");
        QCOMPARE(panel.isNull(), deleted);
        QCOMPARE(controller.statusPanel() == nullptr, deleted);

        // The reactions that reach the panel, after it is gone.
        rig.machine->doSwitchTo(STATE_STANDING);
        controller.onStandbyResume();
        controller.onStandbyResume();
        controller.showDialogMain(0);
        controller.hideDialogMain();
        rig.pulse(2, true);
        // A panel the user closed shows again at the next state change; a deleted one offers the action.
        QCOMPARE(gui::action(gui::ActionDisplayStatusPanel)->isVisible(), deleted);

        // The tray action shows a panel again, a new one if need be.
        gui::triggerAction(gui::ActionDisplayStatusPanel, true);
        QVERIFY(controller.statusPanel());
        QVERIFY(controller.statusPanel()->isVisible());
        QVERIFY(data::settings().DisplayStatusPanel);
        // Emitting aboutToQuit by name must clear the controller's panel pointer.
        QMetaObject::invokeMethod(qApp, "aboutToQuit");
        QVERIFY(!controller.statusPanel());
    }

    void theStatusPanelCloseButtonAndTheTrayAction()
    {
        ControllerRig rig;
        QVERIFY(rig.start());
        gui::Controller_& controller = rig.controller();
        gui::dialog::StatusPanel* panel = controller.statusPanel();
        QVERIFY(!gui::action(gui::ActionDisplayStatusPanel)->isVisible());
        // The close button hides the panel without deleting it, shows the tray action and stores
        // the panel as not shown.
        QTest::mouseClick(panel->closeButton(), Qt::LeftButton);
        QVERIFY(!panel->isVisible());
        QVERIFY(gui::action(gui::ActionDisplayStatusPanel)->isVisible());
        QVERIFY(!data::settings(true).DisplayStatusPanel);
        // A state change does not reshow a panel closed this way.
        rig.machine->doSwitchTo(STATE_STANDING);
        QVERIFY(!panel->isVisible());
        gui::triggerAction(gui::ActionDisplayStatusPanel, true);
        // The same panel object comes back when the action is triggered.
        QCOMPARE(controller.statusPanel(), panel);
        QVERIFY(panel->isVisible());
        QVERIFY(!gui::action(gui::ActionDisplayStatusPanel)->isVisible());
        QVERIFY(data::settings().DisplayStatusPanel);
    }

    void closingTheGameLeavesThePanelWhole()
    {
        // The game below runs its own modal loop, which an earlier quit would end at once.
        allowModalLoops();
        ControllerRig rig;
        QVERIFY(rig.start());
        gui::Controller_& controller = rig.controller();
        gui::dialog::StatusPanel* panel = controller.statusPanel();
        QPointer<gui::dialog::EasterEgg> game;
        // Queued before the keys, this runs inside the game's modal loop and ends it.
        QTimer::singleShot(0, panel, [&] {
            game = qobject_cast<gui::dialog::EasterEgg*>(QApplication::activeModalWidget());
            QVERIFY(game);
            game->done(QDialog::Accepted);
        });
        // This key sequence typed into the panel opens the game modally; the last key returns
        // after the game closes.
        for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Down, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right,
                                  Qt::Key_Left, Qt::Key_Right, Qt::Key_B, Qt::Key_A})
            QTest::keyClick(panel, key);
        // The game is deleted when closed, and the panel no longer refers to it.
        QVERIFY(game.isNull());
        QVERIFY(!panel->game());
        rig.machine->doSwitchTo(STATE_STANDING);
        // The panel stays the same, visible one after the game.
        rig.pulse(2, true);
        QCOMPARE(controller.statusPanel(), panel);
        QVERIFY(panel->isVisible());
    }

    void eachAboutIsANewBoxThatIsGoneAfterItCloses_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Ok") << "ok";
        QTest::newRow("done") << "done";
        QTest::newRow("by the user") << "user";
    }

    void eachAboutIsANewBoxThatIsGoneAfterItCloses()
    {
        allowModalLoops();
        QFETCH(QString, how);
        ControllerRig rig;
        QVERIFY(rig.start());
        gui::Controller_& controller = rig.controller();
        QList<QPointer<gui::dialog::About>> shown;
        for (int run = 0; run < 2; ++run) {
            // Queued before each trigger, so it runs inside that About box's modal loop and closes
            // it the row's way.
            QTimer::singleShot(0, &controller, [&] {
                auto* about = qobject_cast<gui::dialog::About*>(QApplication::activeModalWidget());
                QVERIFY(about);
                shown << about;
                if (how == QLatin1String("ok"))
                    QTest::mouseClick(about->okButton(), Qt::LeftButton);
                else if (how == QLatin1String("done"))
                    about->done(QDialog::Accepted);
                else
                    support::closeByUser(about);
            });
            gui::triggerAction(gui::ActionAbout, true);
            QCOMPARE(shown.size(), run + 1);
            // Each box is gone as soon as the trigger returns, whichever way it was closed.
            QVERIFY(shown.last().isNull());
            // A state change between runs shows that a second About is a new box.
            rig.machine->doSwitchTo(run == 0 ? STATE_STANDING : STATE_SITTING);
        }
        // After flushing deferred deletes no About window remains.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget* window : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<gui::dialog::About*>(window));
    }

    // Opened from the main window's toolbar, the about box opens over the main window's centre.
    void aboutOpensOverTheMainWindow()
    {
        allowModalLoops();
        ControllerRig rig;
        QVERIFY(rig.start());
        gui::Controller_& controller = rig.controller();
        controller.showDialogMain(0);
        QWidget* main = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() == QLatin1String("DialogMain") && window->isVisible())
                main = window;
        }
        QVERIFY(main);
        const QRect area = main->screen()->availableGeometry();
        // Moved 10 pixels from the screen's top-left so the about box cannot line up with the main
        // window merely by being centred on the screen.
        main->move(area.topLeft() + QPoint(10, 10));
        QCoreApplication::processEvents();
        QPoint aboutCentre;
        // Queued before the trigger, this reads the about box's centre inside its modal loop and
        // closes it.
        QTimer::singleShot(0, &controller, [&] {
            auto* about = qobject_cast<gui::dialog::About*>(QApplication::activeModalWidget());
            QVERIFY(about);
            aboutCentre = about->frameGeometry().center();
            about->done(QDialog::Accepted);
        });
        gui::triggerAction(gui::ActionAbout, true);
        const QPoint mainCentre = main->frameGeometry().center();
        // The two centres may differ by at most 2 pixels in total across x and y.
        QVERIFY2((aboutCentre - mainCentre).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("about at %1,%2, main window at %3,%4")
                                .arg(aboutCentre.x())
                                .arg(aboutCentre.y())
                                .arg(mainCentre.x())
                                .arg(mainCentre.y())));
    }

    void toolbarStaysWhenStandbyBecomesResume()
    {
        ControllerRig rig;
        QVERIFY(rig.start());
        rig.controller().showDialogMain(0);
        QToolBar* toolBar = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() == QLatin1String("DialogMain") && window->isVisible())
                toolBar = window->findChild<QToolBar*>();
        }
        QVERIFY(toolBar);
        // The Feedback button's place shows whether the toolbar shifted when the Standby text
        // changed.
        QWidget* feedback = toolBar->widgetForAction(gui::action(gui::ActionFeedback));
        QVERIFY(feedback);
        const QPoint before = feedback->pos();
        gui::triggerAction(gui::ActionStandby, true);
        QCOMPARE(gui::action(gui::ActionStandby)->text(), QStringLiteral("Resume"));
        QCoreApplication::processEvents();
        // The text change to Resume must not move the Feedback button.
        QCOMPARE(feedback->pos(), before);
        rig.controller().hideDialogMain();
    }

    void feedbackWithoutBrowserSaysSo()
    {
        ControllerRig rig;
        QVERIFY(rig.start());
        support::RecordingDesktop desktop;
        // The recorded desktop refuses to open URLs, so the program must say that no browser
        // started.
        desktop.opens = false;
        support::MessageBoxRecorder boxes;
        gui::triggerAction(gui::ActionFeedback, true);
        QCOMPARE(desktop.openedUrls, QList<QUrl>{QUrl(QStringLiteral("https://www.korvane.com/postura/feedback"))});
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("No web browser could be started to open "
                                                           "https://www.korvane.com/postura/feedback.")});
    }

    // The prompts of the error and wrong states.

    void deskErrorFix_data()
    {
        QTest::addColumn<uint>("standingPosition");
        QTest::addColumn<bool>("wizardAccepts");
        QTest::addColumn<ushort>("state");
        // A standing position of 0 means no calibration, so the wizard runs and its answer decides
        // the outcome; with a calibrated position no wizard runs and the desk coming back ends the
        // error.
        QTest::newRow("first-run wizard done, desk back") << 0u << true << ushort(STATE_SITTING);
        QTest::newRow("first-run wizard cancelled") << 0u << false << ushort(STATE_ERROR_STANDBY);
        QTest::newRow("desk-error wizard, desk back") << 11000u << false << ushort(STATE_SITTING);
    }

    void deskErrorFix()
    {
        // The wizard and dialogs may run modal loops that an earlier quit would end at once.
        allowModalLoops();
        QFETCH(uint, standingPosition);
        QFETCH(bool, wizardAccepts);
        QFETCH(ushort, state);
        ControllerRig rig;
        QVERIFY(rig.start());
        gui::Controller_& controller = rig.controller();
        rig.machine->doSwitchTo(STATE_ERROR);
        gui::dialog::DeskError* dialog = controller.dialogDeskError();
        QVERIFY(dialog && dialog->isVisible());
        data::Settings settings = data::settings();
        settings.setStandingPosition(standingPosition);
        data::setSettings(settings, true);
        rig.seams->wizardAccepts = wizardAccepts;
        rig.calls.clear();
        QList<ushort> states;
        // Every state after the click is recorded, so a return to STATE_ERROR shows up.
        connect(rig.machine.get(), &state::postura::Machine::stateChanged, this,
                [&] { states << rig.machine->currentState(); });
        QTest::mouseClick(dialog->fixButton(), Qt::LeftButton);
        QCOMPARE(rig.state(), state);
        // A mend that worked never goes back to the error, so its prompt does not come back.
        if (state == STATE_SITTING)
            QVERIFY2(!states.contains(STATE_ERROR), qPrintable(QString::number(states.size())));
        QVERIFY(!dialog->isVisible());
        QCOMPARE(rig.calls, standingPosition == 0 ? QStringList{"configurationWizard"} : QStringList{});
        // The lambda captures locals of this case, so it is disconnected before they go.
        disconnect(rig.machine.get(), nullptr, this, nullptr);
    }

    void deskErrorIgnoreForGood()
    {
        ControllerRig rig;
        QVERIFY(rig.start());
        gui::Controller_& controller = rig.controller();
        rig.machine->doSwitchTo(STATE_ERROR);
        gui::dialog::DeskError* dialog = controller.dialogDeskError();
        // Ticking always-ignore before Ignore stores the choice and moves the machine to
        // STATE_ERROR_STANDBY.
        dialog->alwaysIgnoreBox()->setChecked(true);
        QTest::mouseClick(dialog->ignoreButton(), Qt::LeftButton);
        QCOMPARE(rig.state(), ushort(STATE_ERROR_STANDBY));
        QVERIFY(!controller.statusPanel()->isVisible());
        QVERIFY(data::settings().AlwaysIgnoreDeskError);
        // A later error goes straight to STATE_ERROR_STANDBY without showing the dialog.
        rig.machine->doSwitchTo(STATE_ERROR);
        QCOMPARE(rig.state(), ushort(STATE_ERROR_STANDBY));
        QVERIFY(!dialog->isVisible());
    }

    void theNoticeIsKeptAndAnswersTheAdjustDialog()
    {
        // The notice runs modally, which an earlier quit would end at once.
        allowModalLoops();
        ControllerRig rig;
        QVERIFY(rig.start());
        gui::Controller_& controller = rig.controller();
        QList<int> results;
        for (const bool ok : {true, false}) {
            // Queued before each showDialogDeskAutoAdjustNotice call, this runs inside its modal
            // loop and presses OK on the first pass and Cancel on the second.
            QTimer::singleShot(0, &controller, [&controller, ok] {
                gui::dialog::DeskAutoAdjustNotice* notice = controller.dialogDeskAutoAdjustNotice();
                QVERIFY(notice && notice->isVisible());
                QTest::mouseClick(ok ? notice->okButton() : notice->cancelButton(), Qt::LeftButton);
            });
            results << controller.showDialogDeskAutoAdjustNotice();
        }
        // OK gives 1 and Cancel gives 0.
        QCOMPARE(results, (QList<int>{1, 0}));
    }

    void exitWithAServerAccountQuits_data()
    {
        QTest::addColumn<bool>("exit");
        QTest::newRow("Exit") << true;
        QTest::newRow("end of the session") << false;
    }
    void exitWithAServerAccountQuits()
    {
        QFETCH(bool, exit);
        ControllerRig rig;
        // Server addresses that make synchronisation configured for the case's duration.
        const ConfigurationChange server({{"VantorSyncUrl=", "VantorSyncUrl=https://127.0.0.1:9/sync/"},
                                          {"VantorPortalUrl=", "VantorPortalUrl=https://127.0.0.1:9/portal/"}});
        QVERIFY(data::configuration().isSynchronizeConfigured());
        {
            const std::shared_ptr<data::Database> database = data::Database::openDataFile();
            QVERIFY(database);
            // A stored account with a token is what makes the quit wait for an upload.
            QVERIFY(database->insertUserInformation({data::settings().UserId, QStringLiteral("Jane"),
                                                     QStringLiteral("jane@example.org"), QStringLiteral("token-1")}));
        }
        QVERIFY(rig.start());
        gui::Controller_& controller = rig.controller();
        rig.takeDeskUse();
        // Nothing reports the end of the last upload here: the bound ends the wait.
        controller.setQuitSynchronizationWait(300);

        // Inside the application's own loop, as in the program: the quit ends it.
        QTimer quitting;
        quitting.setSingleShot(true);
        // Runs once the application's loop is going: either the Exit action or the environment's
        // shutdown signal.
        connect(&quitting, &QTimer::timeout, &controller, [&] {
            if (exit)
                gui::triggerAction(gui::ActionExit, true);
            else
                emit core::Environment_::instance().shutdown();
        });
        quitting.start(0);
        QCOMPARE(ControllerRig::runUntilQuit(3000), 0);
        QVERIFY(controller.isQuitting());
        // Only the quit code 100 is recorded, whichever way the quit came.
        QCOMPARE(rig.takeDeskUse(), QList<int>{100});
        QVERIFY(!controller.trayIcon());

        {
            const std::shared_ptr<data::Database> database = data::Database::openDataFile();
            // An empty record clears the account so later cases start without a token.
            QVERIFY(database && database->insertUserInformation({}));
        }
    }

    // With the server configured and a token stored, Exit waits for the last upload, but only so long:
    // here no synchronisation ever reports its end.
    void exitWaitsForTheLastUploadWithinItsBound()
    {
        ControllerRig rig;
        QVERIFY(rig.start());
        // Applied after the start, so the server is configured at the quit only.
        const ConfigurationChange server({{"VantorSyncUrl=", "VantorSyncUrl=https://vantor.example/api/"},
                                          {"VantorPortalUrl=", "VantorPortalUrl=https://vantor.example/portal/"}});
        {
            const std::shared_ptr<data::Database> database = data::Database::openDataFile();
            QVERIFY(database->insertUserInformation({QString(), QString(), QString(), QStringLiteral("token")}));
        }
        gui::Controller_& controller = rig.controller();
        // The wait for the last upload is bounded at 300 ms, as no synchronisation reports its
        // end.
        controller.setQuitSynchronizationWait(300);
        rig.calls.clear();
        QElapsedTimer waited;
        waited.start();
        QTimer::singleShot(0, &controller, SLOT(onQuit()));
        QCOMPARE(ControllerRig::runUntilQuit(5000), 0);
        // The quit took at least the 300 ms bound and ended well within the 5-second limit.
        QVERIFY2(waited.elapsed() >= 300, qPrintable(QString::number(waited.elapsed())));
        QVERIFY(waited.elapsed() < 5000);
        // Both seams are reached, quitAfterSync first and then synchronize.
        QCOMPARE(rig.calls, (QStringList{"quitAfterSync", "synchronize"}));
        {
            const std::shared_ptr<data::Database> database = data::Database::openDataFile();
            QVERIFY(database->insertUserInformation({}));
        }
    }

    // The running instance quits only once the new one has started: after a failed start the
    // user is told and keeps a running program.
    void restartQuitsOnlyAfterTheNewInstanceStarted_data()
    {
        QTest::addColumn<bool>("starts");
        QTest::newRow("new instance starts") << true;
        QTest::newRow("new instance fails to start") << false;
    }
    void restartQuitsOnlyAfterTheNewInstanceStarted()
    {
        QFETCH(bool, starts);
        ControllerRig rig;
        QVERIFY(rig.start());
        gui::Controller_& controller = rig.controller();
        // The true program starts and exits at once; a path in a missing folder cannot start.
        const QString program = starts ? QStandardPaths::findExecutable(QStringLiteral("true"))
                                       : rig.install().filePath(QStringLiteral("missing/postura"));
        // Where no true program is on the path the starting row fails here.
        QVERIFY(!program.isEmpty());
        controller.setRestartProgram(program);

        if (!starts) {
            controller.onRestart();
            // Long enough for the queued Exit and quit that a wrong restart would have asked for.
            QTest::qWait(100);
            QVERIFY(!controller.isQuitting());
            QVERIFY(controller.trayIcon());
            // The failed restart is told in one warning box, and the program keeps its tray.
            QCOMPARE(rig.boxes.shown().size(), 1);
            QCOMPARE(rig.boxes.shown().first().icon, QMessageBox::Warning);
            return;
        }
        // Inside the application's own loop, as in the program: the quit ends it.
        QTimer::singleShot(0, &controller, SLOT(onRestart()));
        QCOMPARE(ControllerRig::runUntilQuit(3000), 0);
        QVERIFY(controller.isQuitting());
        QVERIFY(!controller.trayIcon());
        QVERIFY(rig.boxes.shown().isEmpty());
    }

    void quitRunsTheShutdownInOrder_data()
    {
        QTest::addColumn<bool>("exit");
        QTest::addColumn<int>("event");
        // Exit records code 100 and a quit message records 101.
        QTest::newRow("Exit") << true << 100;
        QTest::newRow("quit message") << false << 101;
    }

    void quitRunsTheShutdownInOrder()
    {
        QFETCH(bool, exit);
        QFETCH(int, event);
        ControllerRig rig;
        QVERIFY(rig.start());
        gui::Controller_& controller = rig.controller();
        rig.takeDeskUse();
        // The stored machine state is cleared so its presence at the tray's removal shows that the
        // quit stored it.
        data::SettingsDataStore_::instance().setStateMachineState(QByteArray());
        if (exit)
            controller.onQuit();
        else
            controller.onApplicationMessageReceived(gui::Application::MessageQuit);
        // Only Exit marks the controller as quitting before aboutToQuit arrives.
        QCOMPARE(controller.isQuitting(), exit);

        // The order is read from what each step has left when the tray and then the desk go.
        struct Seen
        {
            bool machineEnabled = true;
            bool stateStored = false;
            int lastStoredEvent = 0;
            bool deskHasDriver = false;
            bool trayIcon = true;
            // A window still there when the desk goes is reloaded by the driver change.
            bool mainWindow = true;
        };
        Seen atTray, atDesk;
        const auto look = [&](Seen& seen) {
            seen.machineEnabled = rig.machine->isEnabled();
            seen.stateStored = !data::SettingsDataStore_::instance().stateMachineState().isEmpty();
            QVector<data::record::DeskUse> rows;
            if (data::Database::openDataFile()->selectDeskUse(QDate::currentDate(), rows) && !rows.isEmpty())
                seen.lastStoredEvent = int(rows.last().EventType);
            seen.deskHasDriver = rig.desk->hasDriver();
            seen.trayIcon = controller.trayIcon();
            const QWidgetList windows = QApplication::topLevelWidgets();
            seen.mainWindow = std::any_of(windows.cbegin(), windows.cend(),
                                          [](QWidget* w) { return qobject_cast<gui::dialog::Main*>(w); });
        };
        // Snapshots are taken when the tray icon is destroyed and when the desk's driver changes,
        // which gives the order of the shutdown steps.
        connect(controller.trayIcon(), &QObject::destroyed, this, [&] { look(atTray); });
        connect(rig.desk, &desk::Controller_::driverChanged, this, [&] { look(atDesk); });
        QMetaObject::invokeMethod(qApp, "aboutToQuit");
        // The lambda captures locals, so it is disconnected before they go out of scope.
        disconnect(rig.desk, &desk::Controller_::driverChanged, this, nullptr);
        QCOMPARE(rig.takeDeskUse(), QList<int>{event});
        // The quit was written and the machine saved and stopped before the tray went; the desk
        // went last.
        QCOMPARE(atTray.lastStoredEvent, event);
        QVERIFY(atTray.stateStored);
        QVERIFY(!atTray.machineEnabled);
        QVERIFY(atTray.deskHasDriver);
        QVERIFY(!atDesk.trayIcon);
        QVERIFY(!atTray.mainWindow);
        QVERIFY(!atDesk.deskHasDriver);
        QVERIFY(!rig.machine->isEnabled());
        QVERIFY(!controller.trayIcon());
        QVERIFY(!rig.desk->hasDriver());
        QVERIFY(!data::SettingsDataStore_::instance().stateMachineState().isEmpty());
        // Pending events are delivered before the next case's rig is made.
        QCoreApplication::processEvents();
    }

    // The settings and the data location held both, as one share that stops answering holds
    // them: the quit hands each its writes, ends while both are still held, and the log names
    // what could not be written and the location that did not answer.
    void quitEndsWhileEveryLocationIsHeld()
    {
        ControllerRig rig;
        QVERIFY(rig.start());
        data::Settings settings = data::settings();
        // Switching between 99 and 98 makes sure the weight really changes, so there is something
        // to write.
        settings.setUserWeight(settings.UserWeight == 99 ? 98 : 99);
        data::setSettings(settings, false);
        rig.log.clear();
        QSemaphore held;
        // Let go, and done with, before the rig goes: the calls behind the holds use its services.
        const auto release = qScopeGuard([&held]() {
            held.release(2);
            core::waitForAll(120000);
        });
        // Each location's queue is blocked by a task waiting on the semaphore, so every write
        // queued after it waits too.
        core::run(core::Location::Settings, [&held]() { held.acquire(); });
        core::run(core::Location::Data, [&held]() { held.acquire(); });

        // aboutToQuit must return with both locations still held, logging what could not be
        // written.
        QMetaObject::invokeMethod(qApp, "aboutToQuit");
        const QStringList said = rig.log.messages();
        const QString text = said.join(QLatin1Char('\n'));
        const QStringList unwritten =
            said.filter(QStringLiteral("data.SettingsDataStore: The settings file %1 does not answer at the quit; the "
                                       "settings, ")
                            .arg(data::SettingsDataStore_::instance().filePath()));
        QVERIFY2(unwritten.size() == 1 && unwritten.first().contains(QStringLiteral("State/StateMachine")),
                 qPrintable(text));
        QVERIFY2(said.filter(QStringLiteral("for the data location, which has not answered")).size() == 1,
                 qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("for the settings location")), qPrintable(text));
        QVERIFY(!rig.machine->isEnabled());
        QVERIFY(!rig.controller().trayIcon());
    }
};

// The moc include below supplies the meta-object code that lets Qt Test find TestController's
// slots.
POSTURA_TEST_APP_MAIN(TestController)
#include "test_controller.moc"
