/*
 * Builds a GUI controller on test-owned services: a simulated HID bus and cable behind a desk
 * controller, a fake input source feeding a recorder, a fresh state machine, and an analysis
 * listener whose desk-use handler is a spy. Every rig shares one temporary installation for the
 * whole process. A test constructs the rig, stores settings, and then calls make() or start();
 * start() also polls the desk and waits for the machine's first state. The destructor drops the
 * controller before clearing the global producer sources. ConfigurationChange rewrites
 * configuration.ini, reloads it, and puts the text it read back on destruction.
 */
#include "ControllerRig.h"

#include "analysis/Analysis.h"
#include "analysis/Producers.h"
#include "analysis/event/DeskUse.h"
#include "analysis/event/Type.h"
#include "data/ConfigurationDataStore.h"
#include "data/SettingsDataStore.h"
#include "gui/Actions.h"
#include "gui/Application.h"
#include "gui/Resources.h"
#include "state/postura/StateHost.h"
#include "state/postura/Types.h"
#include "support/LocationWait.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>
#include <QTimer>

namespace support::gui {

namespace {
// The same key is used to add and remove the cable on the bus, so unplugCable and plugCable act on
// one device.
const QString kCablePath = QStringLiteral("/dev/hidraw3");

QByteArray configurationText()
{
    QFile file(ControllerRig::install().filePath(QStringLiteral("configuration.ini")));
    // An unreadable file yields an empty array, and ConfigurationChange would later write that
    // empty text back.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeConfiguration(const QByteArray& text)
{
    ControllerRig::install().writeFile(QStringLiteral("configuration.ini"), text);
    data::configuration(true);
}
} // namespace

// The call is recorded before either branch, so it is logged whether the real wizard or the
// scripted answer runs.
bool RecordingSeams::runConfigurationWizard()
{
    note(QStringLiteral("configurationWizard"));
    if (realWizards)
        return ::gui::ControllerSeams::runConfigurationWizard();
    if (wizardAccepts) {
        data::Settings settings = data::settings();
        settings.setConfigurationProgress(wizardProgress);
        data::setSettings(settings, false);
    }
    return wizardAccepts;
}

void DeskUseSpy::handle(const ::analysis::EventPtr& event)
{
    // Only DeskUse events have their code recorded, but every event still reaches the program's
    // handler below.
    if (event->type() == static_cast<int>(analysis::event::Type::DeskUse))
        codes << static_cast<const analysis::event::DeskUse&>(*event).eventType();
    ::analysis::handler::DeskUse::handle(event);
}

support::TempInstall& ControllerRig::install()
{
    // This is a function-local static, so it is built on the first call and shared by every rig.
    static support::TempInstall installation;
    return installation;
}

ControllerRig::ControllerRig(bool cablePlugged, int height)
    : cable(std::make_shared<support::desk::SimulatedCable>(height))
    , linak(std::make_shared<::desk::driver::Linak>(nullptr, bus))
{
    install();
    ::gui::initializeResources();
    // With no cable plugged in, the bus starts empty and the Linak driver has no device to find.
    if (cablePlugged)
        bus->addCable(kCablePath, cable);
    cable->setSpeed(40000);
    linak->setRetryPause(0);
    ownDesk = std::make_unique<::desk::Controller_>(bus, nullptr, bus->createWatch(true));
    desk = ownDesk.get();
    desk->setConnectionSignalDelay(0);
    // The Linak driver sits at index 1, which matches setDeskControllerId(1) in
    // configuredSettings.
    desk->addDriver(0, manual);
    desk->addDriver(1, linak);

    auto source = std::make_unique<support::FakeInputSource>();
    // The raw pointer is kept before ownership moves into the recorder, and it stays valid while
    // the recorder lives.
    input = source.get();
    recorder = std::make_unique<recorder::Listener_>(std::move(source));
    recorder->start();

    machine = std::make_unique<state::postura::Machine>();
    machine->doInitialize(new state::postura::StateHost(machine.get()));
    machine->setTimerMode(state::postura::TIMER_MODE_COMPUTER_USE);

    analysis = std::make_unique<analysis::Listener_>();
    analysis::initialize(*analysis);
    const int deskUseType = static_cast<int>(analysis::event::Type::DeskUse);
    deskUse = std::make_shared<DeskUseSpy>();
    analysis->setHandler(deskUseType, deskUse);
    analysis::ProducerSources sources;
    // The producer sources are global, which is why the destructor resets them.
    sources.desk = desk;
    sources.listener = analysis.get();
    analysis::setProducerSources(sources);
}

ControllerRig::~ControllerRig()
{
    // The controller goes first, while the producer sources still point at this rig's desk and
    // listener.
    m_controller.reset();
    analysis::setProducerSources(analysis::ProducerSources());
}

data::Settings ControllerRig::configuredSettings()
{
    data::Settings settings;
    // The current UserId is carried over so that the fresh record keeps the same user.
    settings.UserId = data::settings().UserId;
    settings.setDeskControllerId(1);
    settings.setConnectedDesk(true);
    settings.setSittingPosition(7200);
    settings.setStandingPosition(11000);
    settings.setSittingDuration(1);
    settings.setStandingDuration(1);
    settings.setConfigurationProgress(100);
    settings.setConfigurationVersion(2);
    return settings;
}

void ControllerRig::storeSettings(const data::Settings& settings)
{
    data::setSettings(settings, true);
    reloadSettings();
}

void ControllerRig::reloadSettings()
{
    data::settings(true);
    // The read runs on the settings location's executor; the start reads what it found.
    waitForSettingsFile();
}

void ControllerRig::waitForSettingsFile()
{
    QVERIFY(support::waitForLocation(core::Location::Settings));
}

::gui::Controller_& ControllerRig::make()
{
    auto recording = std::make_unique<RecordingSeams>();
    seams = recording.get();
    seams->calls = &calls;
    ::gui::Controller_::Services services;
    services.machine = machine.get();
    services.desk = desk;
    services.recorder = recorder.get();
    services.analysis = analysis.get();
    services.notificationArea = &notificationArea;
    m_controller = std::make_unique<::gui::Controller_>(services, std::move(recording));
    ::gui::initializeActions(*m_controller);
    return *m_controller;
}

bool ControllerRig::start(ushort firstState, const data::Settings& settings)
{
    storeSettings(settings);
    // If initialisation fails, the desk is never polled and the state is never checked.
    if (!make().initialize(*::gui::Application::current()))
        return false;
    pollDesk();
    if (QTest::qWaitFor([&] { return state() == firstState; }))
        return true;
    // After the wait times out, qCompare reads state() once more and reports a mismatch as a test
    // failure; it returns true if the state arrived in between.
    return QTest::qCompare(state(), firstState, "state()", "firstState", __FILE__, __LINE__);
}

int ControllerRig::runUntilQuit(int guardMs)
{
    QTimer guard;
    guard.setSingleShot(true);
    // When nothing quits the loop within guardMs, the guard ends it with code 1; the timer dies
    // with this frame.
    QObject::connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    guard.start(guardMs);
    return QCoreApplication::exec();
}

void ControllerRig::unplugCable()
{
    bus->removeDevice(kCablePath);
    // The cable leaves the bus before it is unplugged, and plugCable does the reverse: it sets the
    // height, plugs in, then adds the cable back.
    cable->unplug();
}

void ControllerRig::plugCable(int height)
{
    cable->setHeight(height);
    cable->plug();
    bus->addCable(kCablePath, cable);
}

void ControllerRig::pollDesk()
{
    // This calls the desk's query slot by name, as its timer would, then runs pending events once.
    QMetaObject::invokeMethod(desk, "onTimerQueryTimeout");
    QCoreApplication::processEvents();
}

void ControllerRig::pulse(int n, bool active)
{
    for (int i = 0; i < n; ++i) {
        if (active) {
            // A press and release is fed to the recorder before each pulse only when active is
            // true.
            input->key(0x20, true);
            input->key(0x20, false);
        }
        machine->onPulse();
    }
}

QList<int> ControllerRig::takeDeskUse()
{
    // The list is copied and then cleared, so each call returns only the codes recorded since the
    // last one.
    const QList<int> result = deskUse->codes;
    deskUse->codes.clear();
    return result;
}

ConfigurationChange::ConfigurationChange(const QList<QPair<QByteArray, QByteArray>>& lines)
    : m_original(configurationText())
{
    QByteArray text = m_original;
    for (const auto& [from, to] : lines)
        text.replace('\n' + from + '\n', '\n' + to + '\n');
    writeConfiguration(text);
}

ConfigurationChange::ConfigurationChange(const QByteArray& text)
    : m_original(configurationText())
{
    writeConfiguration(text);
}

ConfigurationChange::~ConfigurationChange()
{
    // This writes back the text read at construction and reloads the configuration.
    writeConfiguration(m_original);
}

} // namespace support::gui
