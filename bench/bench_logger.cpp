// Cost of one log call on the GUI thread, for entries the filter drops and entries it keeps.
#include "core/Environment.h"
#include "core/Log.h"
#include "core/Logger.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {
// Set by main to its temporary folder before configureLogger and the benchmarks run;
// configureLogger writes both the log and its configuration there.
QTemporaryDir* g_dir = nullptr;

// Writes a configuration with level SYSTEM and only the "desk" feature, then points the logger at
// it, so the three benchmarks each hit one filter outcome.
void configureLogger()
{
    const QString log = g_dir->filePath(QStringLiteral("bench.log"));
    const QString xml = g_dir->filePath(QStringLiteral("ptalog.xml"));
    QFile file(xml);
    file.open(QIODevice::WriteOnly);
    file.write(
        QStringLiteral("<c><logging filename=\"%1\" level=\"SYSTEM\"/><feature name=\"desk\"/></c>").arg(log).toUtf8());
    file.close();
    core::Logger_::instance().setConfigurationFilePath(xml);
    core::Logger_::instance().configure();
}

// Its category starts with "desk", the configured feature, so trace is dropped by level and system
// is kept.
const core::Log deskLog("desk.Controller");
// Its "state" category is not in the configuration, so even a system entry is dropped.
const core::Log stateLog("state.postura.Machine");

void BM_FilteredOutByLevel(benchmark::State& state)
{
    for (auto _ : state)
        deskLog.trace("Entering onTimerTimeout.");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FilteredOutByLevel)->Iterations(100000);

void BM_FilteredOutByCategory(benchmark::State& state)
{
    for (auto _ : state)
        stateLog.system("Pulse %1.", 42);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FilteredOutByCategory)->Iterations(100000);

void BM_Accepted(benchmark::State& state)
{
    for (auto _ : state)
        deskLog.system("Height %1 reached.", 7250);
    // Sits after the loop, where the library has stopped timing, so the write-out of the kept
    // entries is not part of the per-call cost.
    core::Logger_::instance().flush();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Accepted)->Iterations(100000);
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    g_dir = &dir;
    core::Environment_::instance().initialize({}, dir.path());
    configureLogger();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Writes whatever the last benchmark left buffered before the temporary folder is removed.
    core::Logger_::instance().flush();
    return 0;
}
