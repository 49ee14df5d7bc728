// A server answer far past any real size (300 MiB and 3 GiB, streamed by the fake reporting server
// on loopback, its length not declared): how much the process's peak memory grows while one request
// takes it, and how long the request lasts. The iteration time is the request's.
#include "support/TestHome.h"
#include "support/sync/FakeReportingServer.h"
#include "sync/WebApi.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkProxy>

#include <benchmark/benchmark.h>

namespace {

// A figure of /proc/self/status in MB: "VmHWM" the peak resident memory, "VmRSS" the present.
double memoryMb(const QByteArray& name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

// The peak starts again from the present (Linux: "5" to clear_refs).
void resetPeakMemory()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

void BM_OversizedAnswer(benchmark::State& state)
{
    const qint64 size = state.range(0) << 20;
    resetPeakMemory();
    const double before = memoryMb("VmRSS");
    int status = 0;
    for (auto _ : state) {
        support::sync::FakeReportingServer server;
        support::sync::Reply reply = support::sync::Reply::json(0, {{QStringLiteral("SyncToken"), "t"}});
        reply.padding = size;
        reply.declaresLength = false;
        server.script(QStringLiteral("Hello"), reply);
        sync::WebApi api;
        QElapsedTimer elapsed;
        elapsed.start();
        benchmark::DoNotOptimize(api.post(server.baseUrl() + QStringLiteral("Hello"), {}));
        state.SetIterationTime(elapsed.nsecsElapsed() / 1e9);
        status = api.status();
    }
    state.counters["peak_growth_mb"] = memoryMb("VmHWM") - before;
    state.counters["status"] = status;
}
BENCHMARK(BM_OversizedAnswer)
    ->ArgName("MiB")
    ->Arg(300)
    ->Arg(3072)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    support::TestHome home;
    QCoreApplication app(argc, argv);
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
