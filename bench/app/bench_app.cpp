// Idle CPU, wakeups and memory of the running program over a quiet minute (POSTURA_BENCH_SECONDS
// overrides the length): the built program with the manual driver, and the controller in this
// process with the Linak driver on the simulated cable.
#include "ControllerRig.h"
#include "common/ProgramMain.h"

#include "data/SettingsDataStore.h"
#include "gui/Application.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <unistd.h>

namespace {

struct Sample
{
    double cpuSeconds = 0;
    long long switches = 0;
    long long rssKb = 0;
};

// Reads the process's CPU time and its main thread's context switches, the wakeups it caused.
Sample sample(qint64 pid)
{
    Sample result;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (stat.open(QIODevice::ReadOnly)) {
        const QString text = QString::fromLatin1(stat.readAll());
        const QStringList fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        const double ticks = double(sysconf(_SC_CLK_TCK));
        result.cpuSeconds = (fields.value(11).toDouble() + fields.value(12).toDouble()) / ticks;
    }
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            const QList<QByteArray> parts = line.simplified().split(' ');
            if (parts.size() < 2)
                continue;
            if (parts[0] == "voluntary_ctxt_switches:" || parts[0] == "nonvoluntary_ctxt_switches:")
                result.switches += parts[1].toLongLong();
            else if (parts[0] == "VmRSS:")
                result.rssKb = parts[1].toLongLong();
        }
    }
    return result;
}

int seconds()
{
    const int configured = qEnvironmentVariableIntValue("POSTURA_BENCH_SECONDS");
    return configured > 0 ? configured : 60;
}

void wait(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

void report(benchmark::State& state, const Sample& before, const Sample& after, int length)
{
    state.SetIterationTime(length);
    state.counters["cpu_percent"] = 100.0 * (after.cpuSeconds - before.cpuSeconds) / length;
    state.counters["wakeups_per_s"] = double(after.switches - before.switches) / length;
    state.counters["rss_MiB"] = double(after.rssKb) / 1024.0;
}

void BM_ProgramIdleManualDriver(benchmark::State& state)
{
    for (auto _ : state) {
        QTemporaryDir home;
        const QString data = home.path() + QStringLiteral("/.local/share/Korvane/Postura");
        QDir().mkpath(data);
        QFile settings(data + QStringLiteral("/settings.ini"));
        settings.open(QIODevice::WriteOnly);
        settings.write("[State]\nConfigurationProgress=100\nConfigurationVersion=2\n");
        settings.close();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/.local/share"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/.config"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(POSTURA_EXECUTABLE), QStringList());
        program.waitForStarted();
        QThread::sleep(3);
        const Sample before = sample(program.processId());
        QThread::sleep(seconds());
        const Sample after = sample(program.processId());
        program.terminate();
        program.waitForFinished();
        report(state, before, after, seconds());
    }
}

void BM_ControllerIdleSimulatedCable(benchmark::State& state)
{
    for (auto _ : state) {
        support::gui::ControllerRig rig;
        support::gui::ControllerRig::storeSettings(support::gui::ControllerRig::configuredSettings());
        gui::Controller_& controller = rig.make();
        controller.initialize(*gui::Application::current());
        wait(3000);
        const Sample before = sample(QCoreApplication::applicationPid());
        wait(seconds() * 1000);
        const Sample after = sample(QCoreApplication::applicationPid());
        report(state, before, after, seconds());
    }
}

BENCHMARK(BM_ProgramIdleManualDriver)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ControllerIdleSimulatedCable)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runProgramBenchmarks(argc, argv);
}
