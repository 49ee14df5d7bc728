// The controller on the roads off the main one: the desk going and coming back, a remote session,
// another desk driver, the ways back from standby, the end of the baseline period and a restart.

#include "ControllerRig.h"

#include "analysis/Types.h"
#include "core/Environment.h"
#include "data/ConfigurationDataStore.h"
#include "data/SettingsDataStore.h"
#include "gui/Actions.h"
#include "gui/Application.h"
#include "gui/SystemTrayIcon.h"
#include "gui/dialog/DeskError.h"
#include "gui/dialog/Main.h"
#include "gui/dialog/Taking.h"
#include "gui/dialog/Warning.h"
#include "gui/dialog/WrongPosition.h"
#include "gui/wizard/Base.h"
#include "platform/session/RemoteSession.h"
#include "state/postura/StateHost.h"
#include "state/postura/Types.h"
#include "support/FakeClock.h"
#include "support/Fakes.h"
#include "support/gui/AppTestMain.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QHash>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include <initializer_list>
#include <memory>

using namespace state::postura;
using analysis::DeskEvent;
using support::gui::ConfigurationChange;
using support::gui::ControllerRig;

namespace {
// The tooltip with the desk connected names the state.
const QString kSitting = QStringLiteral("Korvane Postura: Sitting");
// Shown once the desk reports the standing height, as the table in cableUnpluggedAndPluggedInAgain
// maps STATE_STANDING to it.
const QString kStanding = QStringLiteral("Korvane Postura: Standing");
// Shown in STATE_WRONG, when the desk height matches neither stored posture.
const QString kWrongHeight = QStringLiteral("Korvane Postura: The desk is at neither height");
// The warning state and the taking state share this tooltip, so a test cannot tell them apart by
// the tooltip alone.
const QString kChange = QStringLiteral("Korvane Postura: Time to change your posture");
// Shown while the desk is unplugged, in STATE_ERROR; remoteDesktopAndBack also expects it after
// coming back to a desk that was unplugged meanwhile.
const QString kNoDesk = QStringLiteral("Korvane Postura: No desk connection");
// Compared as text against rig.cable->sets(): it is the only set the cable log records when the
// session turns remote.
const QString kStop = QStringLiteral("05 01 80");

// Turns desk events into their integer codes in the given order, so the result compares directly
// with rig.takeDeskUse() and deskUse->codes; an empty list gives an empty list.
QList<int> events(std::initializer_list<DeskEvent> list)
{
    QList<int> codes;
    for (const DeskEvent event : list)
        codes << static_cast<int>(event);
    return codes;
}

// The prompt dialogs on screen, by name.
QStringList visibleDialogs(const gui::Controller_& controller)
{
    // The order of these checks fixes the order of names in the result (warning, taking, wrong
    // position, desk error), and tests compare whole lists. A dialog not yet created counts as not
    // shown.
    QStringList shown;
    if (controller.dialogWarning() && controller.dialogWarning()->isVisible())
        shown << QStringLiteral("warning");
    if (controller.dialogTaking() && controller.dialogTaking()->isVisible())
        shown << QStringLiteral("taking");
    if (controller.dialogWrongPosition() && controller.dialogWrongPosition()->isVisible())
        shown << QStringLiteral("wrong position");
    if (controller.dialogDeskError() && controller.dialogDeskError()->isVisible())
        shown << QStringLiteral("desk error");
    return shown;
}

// Looks the action up by id in the global action table each time, so it reflects the state at the
// moment of the call.
bool enabled(gui::ActionId id)
{
    return gui::action(id)->isEnabled();
}

// The user answers the adjust-workstation dialog of a manual desk: sitting, or standing.
bool answer(ControllerRig& rig, ushort posture = STATE_SITTING)
{
    // Returns false without clicking if the dialog was never made or the button is missing or
    // hidden. Any posture other than STATE_STANDING picks the sitting button. After the click it
    // waits, with qWaitFor's default timeout, for the machine to reach that posture.
    gui::dialog::Taking* dialog = rig.controller().dialogTaking();
    const QString name = posture == STATE_STANDING ? QStringLiteral("standingButton") : QStringLiteral("sittingButton");
    auto* button = dialog ? dialog->findChild<QPushButton*>(name) : nullptr;
    if (!button || !button->isVisible())
        return false;
    button->click();
    return QTest::qWaitFor([&] { return rig.state() == posture; });
}

// What the program stores at quit after its machine went along the road of states, the first
// posture's period 20 active seconds on, written secondsAgo; nothing for an empty road.
struct Stored
{
    // The serialized machine, as written to the settings store by
    // manualDeskRestartKeepsTheStoredPosture.
    QByteArray bytes;
    // The timer value of the first sitting or standing state after its 20 pulses. It stays 0 when
    // the road holds no posture state.
    quint32 period = 0;
    // The machine's state at the end of the road, or 0 for an empty road. The test checks it
    // against road.last().
    ushort state = 0;
};

// An empty road returns a default Stored with empty bytes, which the test then stores to leave
// nothing saved.
Stored storedMachine(const QList<ushort>& road, int secondsAgo)
{
    if (road.isEmpty())
        return {};
    // The shifted clock lives until this function returns, so the machine runs and serializes with
    // the clock moved secondsAgo into the past.
    support::FakeClock clock(QDateTime::currentDateTime().addSecs(-secondsAgo));
    Machine machine;
    machine.doInitialize(new StateHost(&machine));
    // Timer mode and durations are set before doStart, so the machine starts with them.
    machine.setTimerMode(TIMER_MODE_COMPUTER_USE);
    machine.setSittingDuration(60);
    machine.setStandingDuration(60);
    machine.setEnabled(true);
    machine.doStart();
    Stored stored;
    for (const ushort state : road) {
        machine.doSwitchTo(state);
        // Only the first posture state on the road gets pulses. For {SITTING, WARNING}, the period
        // is read in sitting, and the machine is then only switched to warning.
        if (stored.period == 0 && (state == STATE_SITTING || state == STATE_STANDING)) {
            // Each round reports activity before the pulse, so the pulse counts as active time.
            // Twenty rounds give the 20 active seconds.
            for (int i = 0; i < 20; ++i) {
                machine.onActivity();
                machine.onPulse();
            }
            stored.period = machine.timerValue(state == STATE_SITTING ? TIMER_SITTING : TIMER_STANDING);
        }
    }
    // The state and bytes are taken after the whole road, so a road ending in STATE_ERROR_STANDBY
    // stores that state with the earlier period.
    stored.state = machine.currentState();
    stored.bytes = machine.toByteArray();
    return stored;
}

// For the life of the object the session is a local one, and the next look at it says so, as
// the first look of a real start does.
class LocalDesktopAhead
{
public:
    // The fake probe shares m_remote, which starts true. The environment polls it once while it
    // still reports remote. The flag is then cleared, so the next poll finds the session changed
    // to local.
    LocalDesktopAhead()
    {
        core::Environment_& environment = core::Environment_::instance();
        environment.setRemoteSessionProbe(std::make_unique<support::FakeRemoteSession>(m_remote));
        environment.onTimerTimeout();
        *m_remote = false;
    }
    // Puts the platform's own probe back, so later tests see the real session again.
    ~LocalDesktopAhead() { core::Environment_::instance().setRemoteSessionProbe(platform::createRemoteSessionProbe()); }
    // Copying is deleted because each instance swaps the one global probe in and out exactly once.
    LocalDesktopAhead(const LocalDesktopAhead&) = delete;
    LocalDesktopAhead& operator=(const LocalDesktopAhead&) = delete;

private:
    // Shared with the fake probe, so writing through it here changes what the probe reports.
    std::shared_ptr<bool> m_remote = std::make_shared<bool>(true);
};

// Counts the show events of the windows of one object name, wherever they are made.
class ShowCounter : public QObject
{
public:
    // The filter is installed on the application, so show events of every widget pass through it,
    // including widgets created after the counter.
    explicit ShowCounter(const QString& objectName)
        : m_objectName(objectName)
    {
        qApp->installEventFilter(this);
    }
    // Removing the filter on destruction stops events from reaching a destroyed object.
    ~ShowCounter() override { qApp->removeEventFilter(this); }

    // Read directly by the test after the start; it counts every show, so a dialog shown twice
    // counts 2.
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The name is checked when the event arrives, so a window named after construction is
        // still counted.
        if (event->type() == QEvent::Show && watched->objectName() == m_objectName)
            ++count;
        // Returning false lets every event go on to its widget; the counter only observes.
        return false;
    }

private:
    QString m_objectName;
};
} // namespace

class TestControllerPaths : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function. It resets the application's command line to just the program
    // name and stops its server, so no test inherits either from the one before.
    void init()
    {
        QVERIFY(gui::Application::current()->parseCommandLine({QStringLiteral("postura")}));
        gui::Application::current()->stopServer();
    }

    // Each row unplugs the cable of a desk started sitting at 7200 and plugs it back at
    // heightBack. The columns hold the state and prompts expected after each step.
    void cableUnpluggedAndPluggedInAgain_data()
    {
        QTest::addColumn<bool>("alwaysIgnore");
        QTest::addColumn<int>("heightBack");
        QTest::addColumn<ushort>("stateUnplugged");
        QTest::addColumn<QStringList>("dialogsUnplugged");
        QTest::addColumn<ushort>("stateBack");
        QTest::addColumn<QStringList>("dialogsBack");
        const QStringList none;
        const QStringList error{"desk error"};
        // 7200 is the start height, so the desk comes back where it left and the machine returns
        // to sitting with no prompt.
        QTest::newRow("back at the sitting height")
            << false << 7200 << ushort(STATE_ERROR) << error << ushort(STATE_SITTING) << none;
        // At 11000 the machine follows the desk to standing rather than to the posture it had
        // before the unplug.
        QTest::newRow("back at the standing height")
            << false << 11000 << ushort(STATE_ERROR) << error << ushort(STATE_STANDING) << none;
        // 9000 lies between the two heights, so the machine asks which posture the user takes and
        // shows the taking prompt.
        QTest::newRow("back between the heights")
            << false << 9000 << ushort(STATE_ERROR) << error << ushort(STATE_TAKING) << QStringList{"taking"};
        // With desk errors always ignored, the unplug leads to STATE_ERROR_STANDBY instead of
        // STATE_ERROR, and nothing is shown.
        QTest::newRow("desk errors ignored for good")
            << true << 11000 << ushort(STATE_ERROR_STANDBY) << none << ushort(STATE_STANDING) << none;
    }

    void cableUnpluggedAndPluggedInAgain()
    {
        QFETCH(bool, alwaysIgnore);
        QFETCH(int, heightBack);
        QFETCH(ushort, stateUnplugged);
        QFETCH(QStringList, dialogsUnplugged);
        QFETCH(ushort, stateBack);
        QFETCH(QStringList, dialogsBack);
        // The cable is plugged at the start, at 7200.
        ControllerRig rig(true, 7200);
        data::Settings settings = ControllerRig::configuredSettings();
        settings.setAlwaysIgnoreDeskError(alwaysIgnore);
        QVERIFY(rig.start(STATE_SITTING, settings));
        gui::Controller_& controller = rig.controller();
        // Waiting for the start to complete before draining the desk-use log means the later
        // takeDeskUse calls see only the events of this test's own steps.
        QTRY_VERIFY(rig.deskUse->codes.contains(int(DeskEvent::StartCompleteDesk)));
        rig.takeDeskUse();

        rig.unplugCable();
        QTRY_COMPARE(rig.state(), stateUnplugged);
        // Exactly one event is expected, so a duplicate disconnect report would fail here.
        QCOMPARE(rig.takeDeskUse(), events({DeskEvent::DeskDisconnected}));
        QCOMPARE(visibleDialogs(controller), dialogsUnplugged);
        // Ignored for good: the error prompt is not even made.
        QCOMPARE(controller.dialogDeskError() != nullptr, !alwaysIgnore);
        QCOMPARE(controller.trayIcon()->toolTip(), kNoDesk);
        // With no desk, neither taking a posture nor standby is offered.
        QVERIFY(!enabled(gui::ActionTake));
        QVERIFY(!enabled(gui::ActionStandby));

        rig.plugCable(heightBack);
        QTRY_COMPARE(rig.state(), stateBack);
        QCOMPARE(rig.takeDeskUse(), events({DeskEvent::DeskConnected}));
        QCOMPARE(visibleDialogs(controller), dialogsBack);
        // toolTips.value returns an empty QString for any state not listed, so an unexpected
        // stateBack fails the comparison instead of passing by default.
        const QHash<ushort, QString> toolTips{{STATE_SITTING, kSitting},
                                              {STATE_STANDING, kStanding},
                                              {STATE_WRONG, kWrongHeight},
                                              {STATE_WARNING, kChange},
                                              {STATE_TAKING, kChange}};
        QCOMPARE(controller.trayIcon()->toolTip(), toolTips.value(stateBack));
        // Standby is offered again once the desk is back; take is not checked here, because it may
        // depend on stateBack.
        QVERIFY(enabled(gui::ActionStandby));
    }

    // Each row changes the desk during a remote session in a different way. The state, events and
    // tooltip expected are the ones after the session turns local again.
    void remoteDesktopAndBack_data()
    {
        QTest::addColumn<bool>("unplugMeanwhile");
        QTest::addColumn<int>("heightMeanwhile");
        QTest::addColumn<ushort>("stateBack");
        QTest::addColumn<QList<int>>("eventsBack");
        QTest::addColumn<QString>("toolTipBack");
        QTest::newRow("desk untouched") << false << 7200 << ushort(STATE_SITTING) << events({DeskEvent::DesktopLocal})
                                        << kSitting;
        QTest::newRow("desk raised meanwhile")
            << false << 11000 << ushort(STATE_STANDING) << events({DeskEvent::DesktopLocal}) << kStanding;
        // The machine stays remote while unplugged. The disconnect event is only logged after
        // DesktopLocal, once the machine looks at the desk again.
        QTest::newRow("desk unplugged meanwhile")
            << true << 7200 << ushort(STATE_ERROR) << events({DeskEvent::DesktopLocal, DeskEvent::DeskDisconnected})
            << kNoDesk;
    }

    void remoteDesktopAndBack()
    {
        QFETCH(bool, unplugMeanwhile);
        QFETCH(int, heightMeanwhile);
        QFETCH(ushort, stateBack);
        QFETCH(QList<int>, eventsBack);
        QFETCH(QString, toolTipBack);
        // Plugged at 7200 and started sitting.
        ControllerRig rig(true, 7200);
        QVERIFY(rig.start());
        gui::Controller_& controller = rig.controller();
        QTRY_VERIFY(rig.deskUse->codes.contains(int(DeskEvent::StartCompleteDesk)));
        rig.takeDeskUse();
        core::Environment_& environment = core::Environment_::instance();

        // Clearing the log makes sets() show only what the remote switch sends to the cable.
        rig.cable->clearLog();
        // The signal is emitted directly on the environment, with no probe involved, and handled
        // before emit returns, which is why the following checks are immediate.
        emit environment.desktopRemote();
        QCOMPARE(rig.cable->sets(), QStringList{kStop});
        QCOMPARE(rig.state(), ushort(STATE_REMOTE_DESKTOP));
        QCOMPARE(rig.takeDeskUse(), events({DeskEvent::DesktopRemote}));
        QCOMPARE(controller.trayIcon()->toolTip(),
                 QStringLiteral("On standby because this is a remote desktop connection"));
        QVERIFY(!enabled(gui::ActionTake));
        QVERIFY(!enabled(gui::ActionStandby));
        // The status panel entry is hidden during the remote session, not just disabled.
        QVERIFY(!gui::action(gui::ActionDisplayStatusPanel)->isVisible());

        // What the desk does during the remote session changes nothing until the user is back.
        if (unplugMeanwhile) {
            // The test waits on the desk's own signal rather than on the machine, because the
            // machine is expected to stay in STATE_REMOTE_DESKTOP.
            QSignalSpy disconnected(rig.desk, SIGNAL(disconnected()));
            rig.unplugCable();
            QTRY_COMPARE(disconnected.count(), 1);
        } else {
            // Waiting for the driver to report the new height proves the change reached the
            // program before the checks below say it was ignored.
            rig.cable->setHeight(heightMeanwhile);
            QTRY_COMPARE(rig.desk->position(), heightMeanwhile);
        }
        QCOMPARE(rig.state(), ushort(STATE_REMOTE_DESKTOP));
        // Nothing reaches the desk-use log while the session is remote.
        QVERIFY(rig.takeDeskUse().isEmpty());
        QVERIFY(visibleDialogs(controller).isEmpty());

        // Turning local makes the machine follow the desk as it is now: sitting at 7200, standing
        // at 11000, or STATE_ERROR when unplugged.
        emit environment.desktopLocal();
        QCOMPARE(rig.state(), stateBack);
        QCOMPARE(rig.takeDeskUse(), eventsBack);
        QVERIFY(!controller.isRemoteDesktop());
        QCOMPARE(controller.trayIcon()->toolTip(), toolTipBack);
        QCOMPARE(visibleDialogs(controller), unplugMeanwhile ? QStringList{"desk error"} : QStringList{});
        // Standby stays disabled only in the row where the desk is gone.
        QCOMPARE(enabled(gui::ActionStandby), !unplugMeanwhile);
    }

    // Each row swaps the desk driver by plugging or unplugging the cable. The columns give the
    // machine state, the driver kind and the heights afterwards, plus the rig calls the swap
    // makes.
    void deskDriverChange_data()
    {
        QTest::addColumn<bool>("connectedDesk");
        QTest::addColumn<bool>("pluggedAtStart");
        QTest::addColumn<uint>("standingPosition");
        QTest::addColumn<ushort>("firstState");
        QTest::addColumn<ushort>("stateAfter");
        QTest::addColumn<bool>("manualAfter");
        QTest::addColumn<int>("sittingAfter");
        QTest::addColumn<int>("standingAfter");
        QTest::addColumn<QStringList>("calls");
        // The manual desk's heights are the postures themselves: 1 and 2.
        QTest::newRow("cable gone, the manual desk takes over")
            << false << true << 11000u << ushort(STATE_SITTING) << ushort(STATE_TAKING) << true << 1 << 2
            << QStringList{};
        // Started without the cable, the manual desk runs and asks. Plugging at 7200 with 11000
        // stored as the standing height brings the connected driver back at sitting.
        QTest::newRow("cable comes, heights stored")
            << false << false << 11000u << ushort(STATE_TAKING) << ushort(STATE_SITTING) << false << 7200 << 11000
            << QStringList{};
        // A stored standing height of 0 makes the swap ask for the configuration wizard, recorded
        // in rig.calls.
        QTest::newRow("cable comes, no heights yet")
            << false << false << 0u << ushort(STATE_TAKING) << ushort(STATE_SITTING) << false << 7200 << 0
            << QStringList{"configurationWizard"};
        // With a connected desk in the settings and no cable, the start ends in STATE_ERROR and
        // logs StartCompleteNoDesk. Here the plug gives sitting without a wizard call, even with
        // no standing height.
        QTest::newRow("cable comes in the error state, no heights yet")
            << true << false << 0u << ushort(STATE_ERROR) << ushort(STATE_SITTING) << false << 7200 << 0
            << QStringList{};
    }

    void deskDriverChange()
    {
        QFETCH(bool, connectedDesk);
        QFETCH(bool, pluggedAtStart);
        QFETCH(uint, standingPosition);
        QFETCH(ushort, firstState);
        QFETCH(ushort, stateAfter);
        QFETCH(bool, manualAfter);
        QFETCH(int, sittingAfter);
        QFETCH(int, standingAfter);
        QFETCH(QStringList, calls);
        // pluggedAtStart decides whether the cable is attached, at 7200, when the rig starts.
        ControllerRig rig(pluggedAtStart, 7200);
        data::Settings settings = ControllerRig::configuredSettings();
        settings.setConnectedDesk(connectedDesk);
        settings.setStandingPosition(standingPosition);
        QVERIFY(rig.start(firstState, settings));
        // Without the cable the manual desk stands in, unless the user works with a connected desk.
        const DeskEvent completion =
            pluggedAtStart || !connectedDesk ? DeskEvent::StartCompleteDesk : DeskEvent::StartCompleteNoDesk;
        QTRY_VERIFY(rig.deskUse->codes.contains(int(completion)));
        // Rows that start by asking get a sitting answer first, so the manual desk holds a posture
        // before the swap.
        if (firstState == STATE_TAKING)
            QVERIFY(answer(rig));
        // Clearing here leaves only the calls the driver swap itself makes for the comparison
        // below.
        rig.calls.clear();

        if (pluggedAtStart)
            rig.unplugCable();
        else
            rig.plugCable(7200);
        // The driver swap takes several turns of the event loop, so the test waits until the desk
        // reports both connected and the expected kind.
        QTRY_VERIFY(rig.desk->isConnected() && rig.desk->isManual() == manualAfter);
        QTRY_COMPARE(rig.state(), stateAfter);
        QCOMPARE(rig.calls, calls);
        // After a plug at 7200 the connected driver reports 7200 as its sitting height, while the
        // standing height is whatever the settings held (11000 or 0).
        QCOMPARE(rig.desk->sittingPosition(), sittingAfter);
        QCOMPARE(rig.desk->standingPosition(), standingAfter);
        // Only a manual desk's TAKING state leaves the taking prompt on screen; every other state
        // shows nothing.
        QCOMPARE(visibleDialogs(rig.controller()), stateAfter == STATE_TAKING ? QStringList{"taking"} : QStringList{});
    }

    // Each row changes the desk while a configuration wizard is open. It checks the state during
    // the wizard and the state after it ends.
    void deskEventsDuringARunningWizard_data()
    {
        QTest::addColumn<bool>("fromSettings");
        QTest::addColumn<bool>("plugBack");
        QTest::addColumn<ushort>("stateAfter");
        QTest::addColumn<QStringList>("dialogsAfter");
        // Unplugged during the wizard, the machine reaches STATE_ERROR only after the wizard is
        // rejected, and then shows the desk error prompt.
        QTest::newRow("desk disconnects") << false << false << ushort(STATE_ERROR) << QStringList{"desk error"};
        // Back without heights: the driver change asks for the setup, which is already open.
        QTest::newRow("desk disconnects and connects again, its driver reloaded")
            << false << true << ushort(STATE_SITTING) << QStringList{};
        // The same unplug while the wizard was opened from the settings dialog's sitting-height
        // request, not from the controller.
        QTest::newRow("desk disconnects during the settings' sitting-height wizard")
            << true << false << ushort(STATE_ERROR) << QStringList{"desk error"};
    }

    void deskEventsDuringARunningWizard()
    {
        QFETCH(bool, fromSettings);
        QFETCH(bool, plugBack);
        QFETCH(ushort, stateAfter);
        QFETCH(QStringList, dialogsAfter);
        // Plugged at 7200 and started in the default state.
        ControllerRig rig(true, 7200);
        QVERIFY(rig.start());
        gui::Controller_& controller = rig.controller();
        QTRY_VERIFY(rig.deskUse->codes.contains(int(DeskEvent::StartCompleteDesk)));
        // A standing height of 0 is stored, so a reconnected desk has no heights and its driver
        // change wants the wizard.
        data::Settings settings = data::settings();
        settings.setStandingPosition(0);
        ControllerRig::storeSettings(settings);
        // Real wizards are run instead of recorded as calls, so one is actually open while the
        // desk events arrive.
        rig.seams->realWizards = true;
        rig.calls.clear();

        // Filled inside the timer callback while the wizard is open and checked after it closes.
        // The defaults (state 0, tracking true, deskAsWanted false) make the checks fail if the
        // callback never ran.
        struct During
        {
            ushort state = 0;
            bool tracking = true;
            QStringList dialogs;
            bool stillOpen = false;
            bool deskAsWanted = false;
        } during;
        // The opening calls below return only after the wizard closes, so this zero-delay timer
        // runs inside the wizard's event loop; it ends the wizard itself by rejecting it.
        QTimer::singleShot(0, [&] {
            // The running wizard is taken before the desk events, so stillOpen can check that this
            // same wizard survived them.
            gui::wizard::Base* wizard = gui::wizard::Base::running();
            QSignalSpy disconnected(rig.desk, SIGNAL(disconnected()));
            QSignalSpy connected(rig.desk, SIGNAL(connected()));
            rig.unplugCable();
            // Each wait gives up after qWaitFor's default timeout, and a timeout leaves
            // deskAsWanted false.
            during.deskAsWanted = QTest::qWaitFor([&] { return disconnected.count() == 1; });
            if (plugBack) {
                rig.plugCable(7200);
                during.deskAsWanted = during.deskAsWanted && QTest::qWaitFor([&] { return connected.count() == 1; });
            }
            // The driver change's reactions run through the event loop.
            QTest::qWait(20);
            during.state = rig.state();
            during.tracking = controller.isDeskTracking();
            during.dialogs = visibleDialogs(controller);
            // True only if the very wizard seen at the start is still the running one and still on
            // screen.
            during.stillOpen = wizard && gui::wizard::Base::running() == wizard && wizard->isVisible();
            if (wizard)
                static_cast<QDialog*>(wizard)->done(QDialog::Rejected);
        });
        if (fromSettings) {
            // Looks for the settings dialog among the top-level widgets; if several match, the
            // last one wins.
            QWidget* main = nullptr;
            for (QWidget* window : QApplication::topLevelWidgets())
                main = qobject_cast<gui::dialog::Main*>(window) ? window : main;
            QVERIFY(main);
            // invokeMethod finds the slot by name through the meta-object and returns false if
            // none matches. It opens the sitting-height wizard the way the settings dialog would.
            QVERIFY(QMetaObject::invokeMethod(main, "onSittingPositionChangeRequest"));
        } else {
            // The wizard was rejected in the timer callback, so the call reports false.
            QVERIFY(!controller.showConfigurationWizard());
        }

        QVERIFY(during.deskAsWanted);
        QVERIFY(during.stillOpen);
        // While a wizard runs, the machine holds STATE_DESK_CONFIGURATION, stops following the
        // desk and shows no prompt, whatever the desk does.
        QCOMPARE(during.state, ushort(STATE_DESK_CONFIGURATION));
        QVERIFY(!during.tracking);
        QCOMPARE(during.dialogs, QStringList{});
        // Once the wizard has ended, the machine follows the desk as it is now.
        QTRY_COMPARE(rig.state(), stateAfter);
        QVERIFY(controller.isDeskTracking());
        QCOMPARE(visibleDialogs(controller), dialogsAfter);
    }

    // Each row enters standby, lets something happen or forces a state, and then resumes. It
    // checks which prompt and tooltip resuming brings back.
    void resumeShowsWhatStandbyHeldBack_data()
    {
        QTest::addColumn<bool>("manualDesk");
        QTest::addColumn<int>("height");
        QTest::addColumn<ushort>("firstState");
        QTest::addColumn<bool>("unplugOnStandby");
        QTest::addColumn<ushort>("stateOnStandby");
        QTest::addColumn<ushort>("stateAfter");
        QTest::addColumn<QStringList>("dialogsAfter");
        QTest::addColumn<QString>("toolTipAfter");
        QTest::newRow("desk gone, in the error state")
            << false << 7200 << ushort(STATE_SITTING) << true << ushort(STATE_ERROR) << ushort(STATE_ERROR)
            << QStringList{"desk error"} << kNoDesk;
        // Forced into sitting during standby with the desk unplugged, the machine still comes back
        // in STATE_ERROR, because it looks at the desk on resume.
        QTest::newRow("desk gone, in a posture state")
            << false << 7200 << ushort(STATE_SITTING) << true << ushort(STATE_SITTING) << ushort(STATE_ERROR)
            << QStringList{"desk error"} << kNoDesk;
        // For the manual desk the forced wrong state is dropped on resume and the answered sitting
        // posture comes back, with no prompt.
        QTest::newRow("manual desk, wrong position")
            << true << 7200 << ushort(STATE_TAKING) << false << ushort(STATE_WRONG) << ushort(STATE_SITTING)
            << QStringList{} << kSitting;
        // At 9000 the desk starts between heights in STATE_WRONG, and the wrong-position prompt
        // shows again after standby.
        QTest::newRow("wrong position") << false << 9000 << ushort(STATE_WRONG) << false << ushort(STATE_WRONG)
                                        << ushort(STATE_WRONG) << QStringList{"wrong position"} << kWrongHeight;
        QTest::newRow("a reminder pending") << false << 7200 << ushort(STATE_SITTING) << false << ushort(STATE_WARNING)
                                            << ushort(STATE_WARNING) << QStringList{"warning"} << kChange;
        // Standing forced while the desk is at 7200 resumes as sitting: the desk height wins over
        // the stored state.
        QTest::newRow("posture other than the desk's")
            << false << 7200 << ushort(STATE_SITTING) << false << ushort(STATE_STANDING) << ushort(STATE_SITTING)
            << QStringList{} << kSitting;
    }

    void resumeShowsWhatStandbyHeldBack()
    {
        QFETCH(bool, manualDesk);
        QFETCH(int, height);
        QFETCH(ushort, firstState);
        QFETCH(bool, unplugOnStandby);
        QFETCH(ushort, stateOnStandby);
        QFETCH(ushort, stateAfter);
        QFETCH(QStringList, dialogsAfter);
        QFETCH(QString, toolTipAfter);
        // A manual desk means no cable plugged; otherwise the cable sits at the row's height.
        ControllerRig rig(!manualDesk, height);
        data::Settings settings = ControllerRig::configuredSettings();
        settings.setConnectedDesk(!manualDesk);
        QVERIFY(rig.start(firstState, settings));
        gui::Controller_& controller = rig.controller();
        QTRY_VERIFY(rig.deskUse->codes.contains(int(DeskEvent::StartCompleteDesk)));
        // The manual desk starts by asking, so it is answered sitting before standby.
        if (manualDesk)
            QVERIFY(answer(rig));

        // Triggering the same action again further down ends standby, as the isSuspended checks on
        // both sides show.
        gui::triggerAction(gui::ActionStandby, true);
        QVERIFY(rig.machine->isSuspended());
        if (unplugOnStandby) {
            rig.unplugCable();
            QTRY_COMPARE(rig.state(), ushort(STATE_ERROR));
        }
        // The state is forced only when neither the unplug nor the start already led to it.
        if (rig.state() != stateOnStandby)
            rig.machine->doSwitchTo(stateOnStandby);
        QCOMPARE(rig.state(), stateOnStandby);
        // Standby holds every prompt back.
        QVERIFY(visibleDialogs(controller).isEmpty());

        gui::triggerAction(gui::ActionStandby, true);
        QVERIFY(!rig.machine->isSuspended());
        QCOMPARE(rig.state(), stateAfter);
        QCOMPARE(visibleDialogs(controller), dialogsAfter);
        QCOMPARE(controller.trayIcon()->toolTip(), toolTipAfter);
        // The action's text reads Standby again after resuming.
        QCOMPARE(gui::action(gui::ActionStandby)->text(), QStringLiteral("Standby"));
    }

    // The baseline period ended while the program was not running: the next start says that reminders
    // begin now, stores the new reminder level and restarts the program.
    void endOfTheBaselinePeriodRestarts()
    {
        // For the object's lifetime the configuration holds reminder level 0 and a monitor-only
        // end date already past. The next two checks confirm the change took effect before the rig
        // starts.
        ConfigurationChange baseline(
            {{"ReminderLevel=1", "ReminderLevel=0"}, {"MonitorOnlyEndDate=", "MonitorOnlyEndDate=2020-01-31"}});
        QCOMPARE(data::configuration().ReminderLevel, 0u);
        QVERIFY(data::configuration().MonitorOnlyEndDate.isValid());
        ControllerRig rig;
        // The script below writes this marker file, so its presence proves the restart ran and its
        // content shows the arguments passed.
        const QString restarted = rig.install().filePath(QStringLiteral("restarted"));
        const QString program = rig.install().filePath(QStringLiteral("restart.sh"));
        QFile::remove(restarted);
        // The script echoes its arguments into the marker file, so the test reads back what the
        // restart passed.
        rig.install().writeFile(QStringLiteral("restart.sh"),
                                QByteArray("#!/bin/sh\necho \"$@\" > '") + restarted.toUtf8() + "'\n");
        // The script must be executable by its owner, or the restart cannot run it.
        QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        data::Settings settings = ControllerRig::configuredSettings();
        settings.setReminderLevel(0);
        // The expected message names 20 and 50 minutes, which match the standing duration of 20
        // and the sitting-plus-standing cycle of 30 + 20 = 50.
        settings.setSittingDuration(30);
        settings.setStandingDuration(20);
        ControllerRig::storeSettings(settings);
        // make() builds the controller without initializing it. The restart program must be set
        // before initialize, because initialize is where the restart happens.
        gui::Controller_& controller = rig.make();
        controller.setRestartProgram(program);
        QVERIFY(controller.initialize(*gui::Application::current()));
        rig.pollDesk();

        // The restart's quit ends the application's loop.
        QCOMPARE(ControllerRig::runUntilQuit(5000), 0);

        QCOMPARE(rig.boxes.texts(),
                 QStringList{"Korvane Postura will now begin reminding you to sit and stand at regular intervals. By "
                             "default you'll be prompted to stand for around 20 minutes every 50 minutes, which is "
                             "the level recommended by experts. However, you can adjust your sitting and standing "
                             "time if you wish in the software's settings."});
        // After the restart the stored reminder level is 1, so reminders begin.
        QCOMPARE(data::settings(true).ReminderLevel, 1u);
        QVERIFY(controller.isQuitting());
        QTRY_VERIFY(QFile::exists(restarted));
        QFile file(restarted);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // trimmed() drops the newline echo adds, leaving the single argument -m.
        QCOMPARE(file.readAll().trimmed(), QByteArray("-m"));
    }

    // While the baseline period runs the program only records: no reminder, and the menu offers no
    // posture change.
    void duringTheBaselinePeriodNothingReminds()
    {
        // For the object's lifetime the configuration holds reminder level 0 and an end date far
        // ahead, so the baseline period is still running.
        ConfigurationChange baseline(
            {{"ReminderLevel=1", "ReminderLevel=0"}, {"MonitorOnlyEndDate=", "MonitorOnlyEndDate=2999-12-31"}});
        ControllerRig rig(true, 7200);
        data::Settings settings = ControllerRig::configuredSettings();
        settings.setReminderLevel(0);
        ControllerRig::storeSettings(settings);
        // Built and initialized by hand, like the previous test, but with no restart program set.
        gui::Controller_& controller = rig.make();
        QVERIFY(controller.initialize(*gui::Application::current()));
        rig.pollDesk();
        QTRY_VERIFY(rig.deskUse->codes.contains(int(DeskEvent::StartCompleteDesk)));
        QVERIFY(rig.boxes.shown().isEmpty());
        QCOMPARE(data::settings().ReminderLevel, 0u);
        // During the baseline period the machine is disabled, and only history and exit remain
        // usable in the menu.
        QVERIFY(!rig.machine->isEnabled());
        QVERIFY(!enabled(gui::ActionTake));
        QVERIFY(!enabled(gui::ActionStandby));
        QVERIFY(!enabled(gui::ActionSettings));
        QVERIFY(enabled(gui::ActionHistory));
        QVERIFY(enabled(gui::ActionExit));
        QVERIFY(!gui::action(gui::ActionDisplayStatusPanel)->isVisible());

        // A full period at the desk prompts nothing.
        rig.pulse(61, true);
        QVERIFY(rig.state() != STATE_WARNING);
        QVERIFY(visibleDialogs(controller).isEmpty());

        // A desk that moved and then stood still counts as a posture change of the user's own.
        rig.takeDeskUse();
        rig.cable->setHeight(11000);
        // Raising the desk to 11000 is logged once as a voluntary change.
        QTRY_VERIFY(rig.deskUse->codes.contains(int(DeskEvent::ChangeVoluntary)));
        QCOMPARE(rig.takeDeskUse(), events({DeskEvent::ChangeVoluntary}));
        // The disabled machine does not follow the desk into standing.
        QVERIFY(rig.state() != STATE_STANDING);
        QVERIFY(visibleDialogs(controller).isEmpty());
    }

    // Each row stores the state of a rig that stood for 20 pulses and restarts with the desk at
    // heightAtRestart. It checks the state and timers after the restart.
    void restartRestoresTheSavedMachineState_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::addColumn<int>("heightAtRestart");
        QTest::addColumn<ushort>("stateAfter");
        QTest::newRow("desk where it was") << true << 11000 << ushort(STATE_STANDING);
        QTest::newRow("desk lowered meanwhile") << true << 7200 << ushort(STATE_SITTING);
        // With nothing saved, the restart at 11000 still stands, but every timer starts from 0.
        QTest::newRow("nothing saved") << false << 11000 << ushort(STATE_STANDING);
    }

    void restartRestoresTheSavedMachineState()
    {
        QFETCH(bool, saved);
        QFETCH(int, heightAtRestart);
        QFETCH(ushort, stateAfter);
        quint32 stood = 0;
        {
            ControllerRig first(true, 7200);
            QVERIFY(first.start());
            first.cable->setHeight(11000);
            QTRY_COMPARE(first.state(), ushort(STATE_STANDING));
            // 20 active pulses while standing give a standing timer that must be above 0.
            first.pulse(20, true);
            stood = first.machine->timerValue(TIMER_STANDING);
            QVERIFY(stood > 0);
            // Emits the application's aboutToQuit signal, so the first rig stores its machine
            // state as it would at a real quit.
            QMetaObject::invokeMethod(qApp, "aboutToQuit");
        }
        if (!saved)
            data::SettingsDataStore_::instance().setStateMachineState(QByteArray());

        ControllerRig second(true, heightAtRestart);
        QVERIFY(second.start(stateAfter));
        QTRY_VERIFY(second.deskUse->codes.contains(int(DeskEvent::StartCompleteDesk)));
        QCOMPARE(second.state(), stateAfter);
        // TIMER_RESTORED reads 1 only when a saved state was loaded.
        QCOMPARE(second.machine->timerValue(TIMER_RESTORED), saved ? 1u : 0u);
        if (stateAfter == STATE_STANDING)
            QCOMPARE(second.machine->timerValue(TIMER_STANDING), saved ? stood : 0u);
        QVERIFY(visibleDialogs(second.controller()).isEmpty());
    }

    // Each row stores a machine that went along the road secondsAgo, then starts a manual desk and
    // checks whether the stored posture is kept or the user is asked again.
    void manualDeskRestartKeepsTheStoredPosture_data()
    {
        QTest::addColumn<QList<ushort>>("road");
        QTest::addColumn<int>("secondsAgo");
        QTest::addColumn<ushort>("stateAfter");
        // STATE_TAKING stands for asking the user, the expected start when nothing usable was
        // stored.
        const ushort question = STATE_TAKING;
        // The road the machine went before the quit; none: nothing stored. The periods are a minute each.
        QTest::newRow("nothing stored") << QList<ushort>{} << 0 << question;
        QTest::newRow("sitting, a moment ago") << QList<ushort>{STATE_SITTING} << 0 << ushort(STATE_SITTING);
        QTest::newRow("standing, a moment ago") << QList<ushort>{STATE_STANDING} << 0 << ushort(STATE_STANDING);
        QTest::newRow("question open, a moment ago") << QList<ushort>{STATE_TAKING} << 0 << question;
        // A road ending in the warning or the error standby state gives no posture to keep, so the
        // user is asked.
        QTest::newRow("reminder showing, a moment ago") << QList<ushort>{STATE_SITTING, STATE_WARNING} << 0 << question;
        QTest::newRow("standby after a desk error, a moment ago")
            << QList<ushort>{STATE_SITTING, STATE_ERROR, STATE_ERROR_STANDBY} << 0 << question;
        // Stored 120 seconds ago, past the one-minute period, the standing posture is not kept.
        QTest::newRow("standing, too long ago") << QList<ushort>{STATE_STANDING} << 120 << question;
    }

    void manualDeskRestartKeepsTheStoredPosture()
    {
        QFETCH(QList<ushort>, road);
        QFETCH(int, secondsAgo);
        QFETCH(ushort, stateAfter);
        data::Settings settings = ControllerRig::configuredSettings();
        settings.setConnectedDesk(false);
        // The state check confirms the helper ended where the road did before its bytes are
        // stored.
        const Stored stored = storedMachine(road, secondsAgo);
        QCOMPARE(stored.state, road.isEmpty() ? ushort(0) : road.last());
        data::SettingsDataStore_::instance().setStateMachineState(stored.bytes);

        // The guard is made before the rig, so its start sees a local session.
        const LocalDesktopAhead local;
        // The counter exists before the rig, so the first show of the taking dialog is counted
        // too.
        ShowCounter shows(QStringLiteral("DialogTaking"));
        // Started without the cable, with the manual desk.
        ControllerRig rig(false);
        QVERIFY(rig.start(stateAfter, settings));
        QTRY_VERIFY(rig.deskUse->codes.contains(int(DeskEvent::StartCompleteDesk)));
        // Lets posted events, such as pending shows, run before the state and the show count are
        // read.
        QCoreApplication::processEvents();
        QCOMPARE(rig.state(), stateAfter);
        const bool asked = stateAfter == STATE_TAKING;
        QCOMPARE(visibleDialogs(rig.controller()), asked ? QStringList{"taking"} : QStringList{});
        // A restored start decides before anything is shown: the question never flashes up.
        QCOMPARE(shows.count, asked ? 1 : 0);
        if (!asked) {
            // The period goes on where it was, and the manual desk stands where the user left it.
            const bool sitting = stateAfter == STATE_SITTING;
            // The restored period carries the timer value the helper recorded after its 20 active
            // pulses.
            QCOMPARE(rig.machine->timerValue(sitting ? TIMER_SITTING : TIMER_STANDING), stored.period);
            // The manual desk reports 1 for sitting and 2 for standing.
            QCOMPARE(rig.desk->position(), sitting ? 1 : 2);
        }
    }

    // Each row postpones the reminder once, works a minute, quits and restarts secondsOff later.
    // The postponed period must carry on across the restart.
    void postponedPeriodGoesOnAfterARestart_data()
    {
        QTest::addColumn<ushort>("posture");
        QTest::addColumn<int>("secondsOff");
        // The reminder is put off for 5 minutes and the program quits one working minute later, with
        // 4 minutes of the postponement left; it starts again before or after those would have run out.
        QTest::newRow("sitting, back before the postponement ends") << ushort(STATE_SITTING) << 120;
        // 600 seconds off is past the 4 minutes of postponement left, yet the period still goes
        // on.
        QTest::newRow("sitting, back after the postponement ends") << ushort(STATE_SITTING) << 600;
        QTest::newRow("standing, back before the postponement ends") << ushort(STATE_STANDING) << 120;
        QTest::newRow("standing, back after the postponement ends") << ushort(STATE_STANDING) << 600;
    }

    void postponedPeriodGoesOnAfterARestart()
    {
        QFETCH(ushort, posture);
        QFETCH(int, secondsOff);
        // Durations are in minutes: 40 sitting, 5 standing, 5 postponement.
        data::Settings settings = ControllerRig::configuredSettings();
        settings.setConnectedDesk(false);
        settings.setSittingDuration(40);
        settings.setStandingDuration(5);
        settings.setPostponeDuration(5);
        // Nothing is stored before the first rig, so it starts by asking.
        data::SettingsDataStore_::instance().setStateMachineState(QByteArray());
        const ushort timer = posture == STATE_SITTING ? TIMER_SITTING : TIMER_STANDING;
        // The limit is the period plus the postponement in seconds: sitting 40 × 60 + 300 = 2700,
        // standing 5 × 60 + 300 = 600.
        const quint32 postponedLimit = (posture == STATE_SITTING ? 40u : 5u) * 60 + 300;
        quint32 countAtQuit = 0;
        {
            const LocalDesktopAhead local;
            ControllerRig first(false);
            QVERIFY(first.start(STATE_TAKING, settings));
            QVERIFY(answer(first, posture));
            // Pulses one at a time, at most 3000, more than the 2400 seconds of the sitting
            // period, until the reminder comes.
            for (int i = 0; i < 3000 && first.state() != STATE_WARNING; ++i)
                first.pulse(1, true);
            QCOMPARE(first.state(), ushort(STATE_WARNING));
            QTRY_VERIFY(first.controller().dialogWarning() && first.controller().dialogWarning()->isVisible());
            gui::dialog::Warning* reminder = first.controller().dialogWarning();
            auto* close = reminder->findChild<QWidget*>(QStringLiteral("closeButton"));
            QVERIFY(close);
            // Its buttons show once it has come to rest, and work while the mouse is over it.
            QTRY_VERIFY_WITH_TIMEOUT(close->isVisible(), 30000);
            // The Enter event stands for the mouse arriving over the reminder, so the click below
            // is taken.
            QEvent enter(QEvent::Enter);
            QCoreApplication::sendEvent(reminder, &enter);
            QTest::mouseClick(close, Qt::LeftButton);
            // Closing the reminder postpones it and returns to the posture the user answered.
            QTRY_COMPARE(first.state(), posture);
            QCOMPARE(first.machine->timerLimit(timer), postponedLimit);
            // One working minute passes before the quit.
            first.pulse(60, true);
            countAtQuit = first.machine->timerValue(timer);
            QVERIFY(countAtQuit < postponedLimit);
            // The quit happened secondsOff ago.
            const support::FakeClock clock(QDateTime::currentDateTime().addSecs(-secondsOff));
            QMetaObject::invokeMethod(qApp, "aboutToQuit");
        }

        const LocalDesktopAhead local;
        ControllerRig second(false);
        QVERIFY(second.start(posture, settings));
        QTRY_VERIFY(second.deskUse->codes.contains(int(DeskEvent::StartCompleteDesk)));
        QCoreApplication::processEvents();
        // The restart keeps the posture without asking and shows no reminder.
        QCOMPARE(second.state(), posture);
        QVERIFY(visibleDialogs(second.controller()).isEmpty());
        // The postponed period goes on from where it was when the program ended.
        QCOMPARE(second.machine->timerLimit(timer), postponedLimit);
        QCOMPARE(second.machine->postponeCount(), ushort(1));
        // The timer must not start below its value at the quit; the message prints both values if
        // it does.
        QVERIFY2(second.machine->timerValue(timer) >= countAtQuit,
                 qPrintable(QStringLiteral("%1 < %2").arg(second.machine->timerValue(timer)).arg(countAtQuit)));
        int worked = 0;
        // The loop stops at the warning, or after postponedLimit + 1 pulses, so a reminder that
        // never comes fails the check below.
        while (worked <= int(postponedLimit) && second.state() == posture) {
            second.pulse(1, true);
            ++worked;
        }
        QCOMPARE(second.state(), ushort(STATE_WARNING));
        // The reminder is back after what was left of the postponement, not after a whole period.
        QVERIFY2(worked <= int(postponedLimit - countAtQuit) + 1,
                 qPrintable(QStringLiteral("back after %1 s of work").arg(worked)));
    }
};

// The moc include after this line is needed because TestControllerPaths, a Q_OBJECT class, is
// declared in this source file.
POSTURA_TEST_APP_MAIN(TestControllerPaths)
#include "test_controller_paths.moc"
