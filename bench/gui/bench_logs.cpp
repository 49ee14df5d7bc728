// The logs page on a 300 MiB log: "Open" (a copy for the editor) and "Send to support" (the
// message file, no mail program). Each iteration's time is the press; the counter peak_MiB is how
// far the resident memory rose above what it was before the press.
#include "common/ProgramMain.h"

#include "core/Logger.h"
#include "gui/widget/Logs.h"
#include "support/RecordingDesktop.h"
#include "support/TempInstall.h"

#include <QFile>
#include <QMetaObject>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr qint64 kLogBytes = qint64(300) << 20;

// A line of the resident-memory figures in /proc/self/status, in KiB.
qint64 statusKiB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

// Forgets the peak so far, so that VmHWM tells the peak from now on.
void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

struct Page
{
    Page()
    {
        core::Logger_::instance().setConfigurationFilePath(install.filePath(QStringLiteral("ptalog.xml")));
        core::Logger_::instance().configure();
        QFile log(core::Logger_::instance().logFilePath());
        if (log.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            QByteArray chunk;
            for (int n = 0; chunk.size() < (1 << 20); ++n)
                chunk +=
                    QByteArray("2026-06-15T10:00:00 [DEBUG] desk.Controller: position ") + QByteArray::number(n) + '\n';
            for (qint64 written = 0; written < kLogBytes; written += chunk.size())
                log.write(chunk);
        }
    }
    support::TempInstall install;
    support::RecordingDesktop desktop;
    gui::widget::Logs logs;
};

Page& page()
{
    static Page instance;
    return instance;
}

void press(benchmark::State& state, const char* slot)
{
    Page& p = page();
    qint64 peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        gui::widget::Logs::removeTemporaryFiles();
        const qint64 before = statusKiB("VmRSS:");
        resetPeak();
        state.ResumeTiming();
        QMetaObject::invokeMethod(&p.logs, slot);
        state.PauseTiming();
        peak = qMax(peak, statusKiB("VmHWM:") - before);
        state.ResumeTiming();
    }
    state.counters["peak_MiB"] = double(peak) / 1024.0;
}

void BM_LogsOpen(benchmark::State& state)
{
    press(state, "onButtonOpenLogsClicked");
}
BENCHMARK(BM_LogsOpen)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LogsSendToSupport(benchmark::State& state)
{
    press(state, "onButtonSendLogsClicked");
}
BENCHMARK(BM_LogsSendToSupport)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return bench::runProgramBenchmarks(argc, argv);
}
