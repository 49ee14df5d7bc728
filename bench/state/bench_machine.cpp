// Cost of one pulse of the sit-stand machine with its rules, the user active every third second.
#include "state/postura/Machine.h"
#include "state/postura/StateHost.h"
#include "state/postura/Types.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

using namespace state::postura;

namespace {

void BM_SitStandPulse(benchmark::State& state)
{
    Machine machine;
    machine.doInitialize(new StateHost(&machine));
    machine.setTimerMode(TIMER_MODE_COMPUTER_USE);
    machine.setSittingDuration(2700);
    machine.setStandingDuration(900);
    machine.setPostponeDuration(300);
    machine.setPostpones(2);
    machine.setEnabled(true);
    machine.doSwitchTo(STATE_SITTING);
    qint64 pulse = 0;
    qint64 reminders = 0;
    for (auto _ : state) {
        if (pulse++ % 3 == 0)
            machine.onActivity();
        machine.onPulse();
        // Answer each reminder by starting the period again, as a user who ignores it would.
        if (machine.isPrompting()) {
            ++reminders;
            machine.ignore();
        }
    }
    state.counters["reminders"] = static_cast<double>(reminders);
}
BENCHMARK(BM_SitStandPulse)->Iterations(1000000);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
