// CPU cost of the desk's periodic work on the GUI thread: one 20 ms poll of the Linak driver
// against the simulated cable, and one 50 ms tick of the controller, with a Linak desk loaded and
// with the manual driver loaded (which looks for a device on every tick). And the longest time the
// GUI thread does not come round while the controller finds and reads a desk whose cable takes
// seconds over each status read, as one that does not answer takes the kernel's timeout.
#include "common/StallMeter.h"
#include "desk/Controller.h"
#include "desk/driver/Linak.h"
#include "desk/driver/Manual.h"
#include "support/desk/SimulatedCable.h"
#include "support/desk/SimulatedHidBus.h"
#include "support/desk/SimulatedSpatialSensor.h"

#include <QCoreApplication>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {
const QString kCablePath = QStringLiteral("/dev/hidraw3");

struct Desk
{
    std::shared_ptr<support::desk::SimulatedHidBus> bus = std::make_shared<support::desk::SimulatedHidBus>();
    std::shared_ptr<support::desk::SimulatedCable> cable = std::make_shared<support::desk::SimulatedCable>(7000);
    std::shared_ptr<desk::driver::Linak> linak = std::make_shared<desk::driver::Linak>(nullptr, bus);

    explicit Desk(bool plugged)
    {
        if (plugged)
            bus->addCable(kCablePath, cable);
        // A few other devices on the bus, as on any desktop.
        bus->addDevice(0x046D, 0xC52B, QStringLiteral("/dev/hidraw0"));
        bus->addDevice(0x046D, 0xC534, QStringLiteral("/dev/hidraw1"));
        bus->addDevice(0x1050, 0x0407, QStringLiteral("/dev/hidraw2"));
    }
};

void BM_LinakPoll(benchmark::State& state)
{
    Desk desk(true);
    desk.linak->open(kCablePath);
    for (auto _ : state) {
        desk.linak->onTimerQueryTimeout();
        // The log of every report would grow without end.
        desk.cable->clearLog();
    }
    benchmark::DoNotOptimize(desk.linak->position());
}
BENCHMARK(BM_LinakPoll);

void controllerTick(benchmark::State& state, bool plugged)
{
    Desk desk(plugged);
    desk::Controller_ controller(desk.bus, std::make_shared<support::desk::SimulatedSpatialSensor>());
    controller.addDriver(0, std::make_shared<desk::driver::Manual>());
    controller.addDriver(1, desk.linak);
    QMetaObject::invokeMethod(&controller, "onTimerQueryTimeout");
    for (auto _ : state) {
        QMetaObject::invokeMethod(&controller, "onTimerQueryTimeout");
        desk.cable->clearLog();
    }
    benchmark::DoNotOptimize(controller.driverType());
}

void BM_ControllerTickLinakLoaded(benchmark::State& state)
{
    controllerTick(state, true);
}
BENCHMARK(BM_ControllerTickLinakLoaded);

void BM_ControllerTickManualLoaded(benchmark::State& state)
{
    controllerTick(state, false);
}
BENCHMARK(BM_ControllerTickManualLoaded);
// Arguments: the time each status read takes (ms), and whether the reads then answer (1) or fail (0).
// Reported: the longest GUI-thread stall over the first seconds after the controller starts, which
// take in the cable's discovery, opening, first reads and a stop sent while reads are slow.
void BM_SlowCableStall(benchmark::State& state)
{
    const int delay = static_cast<int>(state.range(0));
    const bool answers = state.range(1) != 0;
    constexpr int kWindowMs = 12000;
    for (auto _ : state) {
        Desk desk(true);
        desk.bus->setAnswersAtOnce(false);
        desk.cable->setGetDelay(delay);
        if (!answers)
            desk.cable->failNextGets(1 << 30);
        desk::Controller_ controller(desk.bus, std::make_shared<support::desk::SimulatedSpatialSensor>(),
                                     desk.bus->createWatch(true));
        controller.setManualFallback(false);
        controller.addDriver(0, std::make_shared<desk::driver::Manual>());
        controller.addDriver(1, desk.linak);
        const double stall = bench::longestStallMs(
            [&] {
                controller.activate();
                QTimer::singleShot(kWindowMs / 2, &controller, [&] { controller.stop(); });
            },
            kWindowMs);
        state.counters["longest_gui_stall_ms"] = stall;
        state.counters["desk_found"] = controller.driverType() == 1 ? 1 : 0;
        controller.deactivate();
        desk.cable->setGetDelay(0);
    }
}
BENCHMARK(BM_SlowCableStall)->Args({5000, 1})->Args({5000, 0})->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
