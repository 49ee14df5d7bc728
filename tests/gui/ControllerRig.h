#pragma once

#include "analysis/Listener.h"
#include "analysis/handler/DeskUse.h"
#include "data/Settings.h"
#include "desk/Controller.h"
#include "desk/driver/Linak.h"
#include "desk/driver/Manual.h"
#include "gui/Controller.h"
#include "gui/ControllerSeams.h"
#include "recorder/Listener.h"
#include "state/postura/Machine.h"
#include "state/postura/Types.h"
#include "support/FakeNotificationArea.h"
#include "support/LogCapture.h"
#include "support/TempInstall.h"
#include "support/desk/SimulatedCable.h"
#include "support/desk/SimulatedHidBus.h"
#include "support/gui/MessageBoxRecorder.h"
#include "support/recorder/FakeInputSource.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QStringList>

#include <memory>

namespace support::gui {

// Seams that remember what the controller asked of the parts that are not built yet, and answer
// the wizards as the test says.
class RecordingSeams : public ::gui::ControllerSeams
{
public:
    QStringList* calls = nullptr;
    bool wizardAccepts = false;
    // The real configuration wizard runs instead of the scripted answer.
    bool realWizards = false;
    // Stored by an accepted configuration wizard, as its last page would.
    unsigned int wizardProgress = 100;

    bool runConfigurationWizard() override;
    // The mending wizards are cancelled at once unless the real ones run.
    bool runDeskAutoAdjustWizard() override { return realWizards && ::gui::ControllerSeams::runDeskAutoAdjustWizard(); }
    bool runDeskErrorWizard() override { return realWizards && ::gui::ControllerSeams::runDeskErrorWizard(); }
    void synchronizeWithServer() override { note(QStringLiteral("synchronize")); }
    void quitAfterServerSynchronization(QObject*) override { note(QStringLiteral("quitAfterSync")); }

private:
    void note(const QString& call)
    {
        if (calls)
            *calls << call;
    }
};

// The program's desk-use handler that also keeps the code of every event.
class DeskUseSpy : public ::analysis::handler::DeskUse
{
public:
    void handle(const ::analysis::EventPtr& event) override;
    QList<int> codes;
};

// A controller on services of its own: a simulated desk cable (or none), a scripted input source,
// a fresh state machine and analysis listener, an installation folder and a message-box recorder.
// The controller is made by make(), after the test has written the settings it wants.
class ControllerRig
{
public:
    explicit ControllerRig(bool cablePlugged = true, int height = 7200);
    ~ControllerRig();

    // Stores a fresh settings record: configured with a connected desk at 7200/11000 unless changed.
    static data::Settings configuredSettings();
    static void storeSettings(const data::Settings& settings);
    // Reads settings.ini again as the program does, and waits for the settings location's answer.
    static void reloadSettings();
    // Waits until the settings location has written what was handed to it.
    static void waitForSettingsFile();

    ::gui::Controller_& make();
    // Stores the settings, makes and initialises the controller, lets the desk be found and waits for the
    // machine to settle in its first state.
    bool start(ushort firstState = ::state::postura::STATE_SITTING,
               const data::Settings& settings = configuredSettings());
    // Runs the application's own loop, as the program does, until something quits it: 0, or 1 when nothing
    // did within the guard.
    static int runUntilQuit(int guardMs);
    // The cable leaves the bus and stops answering; plugged in again it reports the given height.
    void unplugCable();
    void plugCable(int height);
    ::gui::Controller_& controller() { return *m_controller; }
    // Loads the driver that fits the bus now, as the first poll does.
    void pollDesk();
    void pulse(int n, bool active);
    // The desk-use codes recorded since the last call.
    QList<int> takeDeskUse();
    ushort state() const { return machine->currentState(); }

    support::LogCapture log;
    // One installation for the whole test process: the configuration store keeps the path it
    // was made with.
    static support::TempInstall& install();
    support::MessageBoxRecorder boxes;
    std::shared_ptr<support::desk::SimulatedHidBus> bus = std::make_shared<support::desk::SimulatedHidBus>();
    std::shared_ptr<support::desk::SimulatedCable> cable;
    std::shared_ptr<::desk::driver::Manual> manual = std::make_shared<::desk::driver::Manual>();
    std::shared_ptr<::desk::driver::Linak> linak;
    std::unique_ptr<::desk::Controller_> ownDesk;
    ::desk::Controller_* desk = nullptr;
    support::FakeInputSource* input = nullptr;
    // An XEmbed area holds the icon unless a test changes it.
    support::FakeNotificationArea notificationArea;
    std::unique_ptr<::recorder::Listener_> recorder;
    std::unique_ptr<::state::postura::Machine> machine;
    std::unique_ptr<::analysis::Listener_> analysis;
    std::shared_ptr<DeskUseSpy> deskUse;
    RecordingSeams* seams = nullptr;
    QStringList calls;

private:
    std::unique_ptr<::gui::Controller_> m_controller;
};

// configuration.ini of the rig's installation changed for the life of the object, and read again.
class ConfigurationChange
{
public:
    // Whole lines of the file replaced ("ReminderLevel=1" by "ReminderLevel=0").
    explicit ConfigurationChange(const QList<QPair<QByteArray, QByteArray>>& lines);
    // The whole file replaced.
    explicit ConfigurationChange(const QByteArray& text);
    ~ConfigurationChange();
    ConfigurationChange(const ConfigurationChange&) = delete;
    ConfigurationChange& operator=(const ConfigurationChange&) = delete;

private:
    QByteArray m_original;
};

} // namespace support::gui
