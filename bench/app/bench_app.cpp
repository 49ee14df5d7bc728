// Idle CPU, wakeups and memory of the running program over a quiet minute after its start has
// settled (POSTURA_BENCH_SECONDS and POSTURA_BENCH_SETTLE_SECONDS override the 60 and 10 s): the
// program with the manual driver, offscreen and on a private X server as in an X11 session and as
// in a GNOME Wayland session (a headless compositor's idle monitor on a private session bus), the
// program with a Linak desk at rest behind the tests' hidapi shim, and the controller in this
// process with the Linak driver on the simulated cable. Wakeups are the context switches of all the
// program's threads. At idle the Wayland session should cost no more wakeups than the X11 one.
//
// --program=PATH (given once or more) names the programs to measure side by side in one run, each
// under its file name and the name of its folder's parent (e.g. before/postura); without it the
// built program is measured.
#include "ControllerRig.h"
#include "common/ProgramMain.h"

#include "data/SettingsDataStore.h"
#include "gui/Application.h"
#include "support/recorder/PrivateDisplay.h"

#include <benchmark/benchmark.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <memory>
#include <unistd.h>

namespace {

struct Sample
{
    double cpuSeconds = 0;
    long long switches = 0;
    long long mainThreadSwitches = 0;
    long long rssKb = 0;
};

void addSwitches(const QString& statusPath, long long* switches, long long* rssKb)
{
    QFile status(statusPath);
    if (!status.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray& line : status.readAll().split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() < 2)
            continue;
        if (parts[0] == "voluntary_ctxt_switches:" || parts[0] == "nonvoluntary_ctxt_switches:")
            *switches += parts[1].toLongLong();
        else if (rssKb && parts[0] == "VmRSS:")
            *rssKb = parts[1].toLongLong();
    }
}

// Reads the process's CPU time and the context switches of all its threads, the wakeups it caused.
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
    long long mainThread = 0;
    addSwitches(QStringLiteral("/proc/%1/status").arg(pid), &mainThread, &result.rssKb);
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        addSwitches(tasks + QLatin1Char('/') + task + QStringLiteral("/status"), &result.switches, nullptr);
    result.mainThreadSwitches = mainThread;
    return result;
}

int seconds()
{
    const int configured = qEnvironmentVariableIntValue("POSTURA_BENCH_SECONDS");
    return configured > 0 ? configured : 60;
}

int settleSeconds()
{
    const int configured = qEnvironmentVariableIntValue("POSTURA_BENCH_SETTLE_SECONDS");
    return configured > 0 ? configured : 10;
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
    state.counters["main_thread_wakeups_per_s"] = double(after.mainThreadSwitches - before.mainThreadSwitches) / length;
    state.counters["rss_MiB"] = double(after.rssKb) / 1024.0;
}

enum class Desk
{
    Manual,
    UsbAtRest
};

// A private home whose settings file is that of a configured user, in the program's environment.
// With a USB desk the tests' hidapi shim stands in for the cable, a desk at rest at 72 cm.
QProcessEnvironment programHome(const QTemporaryDir& home, const QString& platform, Desk desk = Desk::Manual)
{
    const QString data = home.path() + QStringLiteral("/.local/share/Korvane/Postura");
    QDir().mkpath(data);
    QFile settings(data + QStringLiteral("/settings.ini"));
    settings.open(QIODevice::WriteOnly);
    settings.write("[State]\nConfigurationProgress=100\nConfigurationVersion=2\n");
    if (desk == Desk::UsbAtRest)
        settings.write("[Settings]\nDeskControllerId=1\nConnectedDesk=true\nSittingPosition=7200\n"
                       "StandingPosition=11000\n");
    settings.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/.local/share"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    if (desk == Desk::UsbAtRest) {
        const QString answers = home.path() + QStringLiteral("/desk-height");
        QFile height(answers);
        height.open(QIODevice::WriteOnly);
        height.write("7200");
        environment.insert(QStringLiteral("POSTURA_TEST_CABLE"), answers);
        environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(POSTURA_HIDAPI_SHIM));
    }
    return environment;
}

void stopProcess(QProcess& process)
{
    process.terminate();
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
    }
}

// A private X server and session bus, and for a Wayland session a headless GNOME compositor on the
// bus; everything ends with the object. An empty reason from start() means it runs.
class Session
{
public:
    ~Session()
    {
        stopProcess(m_compositor);
        QDBusConnection::disconnectFromBus(QStringLiteral("bench-session"));
        stopProcess(m_bus);
    }

    QString start(QProcessEnvironment& environment, bool wayland)
    {
        QString reason;
        if (!m_display.start(&reason))
            return reason;
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_display.name()));
        m_bus.start(QStringLiteral("dbus-daemon"),
                    {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        QByteArray address;
        while (!address.contains('\n')) {
            if (!m_bus.waitForReadyRead(60000))
                return QStringLiteral("dbus-daemon did not start");
            address += m_bus.readAllStandardOutput();
        }
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromUtf8(address.trimmed()));
        if (!wayland)
            return QString();
        QProcessEnvironment compositor = environment;
        compositor.remove(QStringLiteral("DISPLAY"));
        m_compositor.setProcessEnvironment(compositor);
        m_compositor.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        m_compositor.setStandardErrorFile(QProcess::nullDevice());
        m_compositor.start(QStringLiteral("mutter"),
                           {QStringLiteral("--headless"), QStringLiteral("--wayland"), QStringLiteral("--no-x11"),
                            QStringLiteral("--virtual-monitor"), QStringLiteral("1024x768")});
        const QDBusConnection bus =
            QDBusConnection::connectToBus(QString::fromUtf8(address.trimmed()), QStringLiteral("bench-session"));
        QElapsedTimer waited;
        waited.start();
        while (!(bus.interface() &&
                 bus.interface()->isServiceRegistered(QStringLiteral("org.gnome.Mutter.IdleMonitor")).value())) {
            if (waited.elapsed() > 60000)
                return QStringLiteral("mutter's idle monitor did not come on the bus");
            QThread::msleep(100);
        }
        environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-0"));
        return QString();
    }

private:
    support::PrivateDisplay m_display;
    QProcess m_bus;
    QProcess m_compositor;
};

// The program left alone: its cost over the quiet time after a settling start.
void measureIdle(benchmark::State& state, const QString& executable, const QProcessEnvironment& environment)
{
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(executable, QStringList());
    if (!program.waitForStarted()) {
        state.SkipWithError("the program did not start");
        return;
    }
    QThread::sleep(settleSeconds());
    const Sample before = sample(program.processId());
    QThread::sleep(seconds());
    const Sample after = sample(program.processId());
    const bool ran = program.state() == QProcess::Running;
    stopProcess(program);
    if (!ran) {
        state.SkipWithError("the program ended before the measurement did");
        return;
    }
    report(state, before, after, seconds());
}

void BM_ProgramIdle(benchmark::State& state, const QString& executable, Desk desk)
{
    for (auto _ : state) {
        QTemporaryDir home;
        measureIdle(state, executable, programHome(home, QStringLiteral("offscreen"), desk));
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

void BM_ProgramIdleSession(benchmark::State& state, const QString& executable, bool wayland)
{
    for (auto _ : state) {
        QTemporaryDir home;
        QProcessEnvironment environment = programHome(home, QStringLiteral("xcb"));
        environment.remove(QStringLiteral("XDG_SESSION_TYPE"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        Session session;
        const QString failure = session.start(environment, wayland);
        if (!failure.isEmpty()) {
            state.SkipWithError(failure.toLocal8Bit().constData());
            return;
        }
        measureIdle(state, executable, environment);
    }
}

// "before/postura" for /work/before/build/bin/postura: enough to tell two builds apart.
std::string programLabel(const QString& executable)
{
    const QFileInfo file(executable);
    QDir folder = file.absoluteDir();
    folder.cdUp();
    folder.cdUp();
    return (folder.dirName() + QLatin1Char('/') + file.fileName()).toStdString();
}

// Takes the --program options out of the arguments, for the benchmark library's parser.
QStringList takePrograms(int& argc, char** argv)
{
    QStringList programs;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument.startsWith(QLatin1String("--program=")))
            programs << argument.mid(int(qstrlen("--program=")));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    if (programs.isEmpty())
        programs << QStringLiteral(POSTURA_EXECUTABLE);
    return programs;
}

void registerBenchmarks(const QStringList& programs)
{
    const auto configure = [](benchmark::internal::Benchmark* benchmark) {
        benchmark->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
    };
    for (const QString& program : programs) {
        const std::string label = programLabel(program);
        configure(benchmark::RegisterBenchmark(("ProgramIdle/ManualDesk/" + label).c_str(), BM_ProgramIdle, program,
                                               Desk::Manual));
        configure(benchmark::RegisterBenchmark(("ProgramIdle/UsbDeskAtRest/" + label).c_str(), BM_ProgramIdle, program,
                                               Desk::UsbAtRest));
        configure(benchmark::RegisterBenchmark(("ProgramIdleSession/X11/" + label).c_str(), BM_ProgramIdleSession,
                                               program, false));
        configure(benchmark::RegisterBenchmark(("ProgramIdleSession/WaylandGnome/" + label).c_str(),
                                               BM_ProgramIdleSession, program, true));
    }
    configure(benchmark::RegisterBenchmark("ControllerIdleSimulatedCable", BM_ControllerIdleSimulatedCable));
}

} // namespace

int main(int argc, char** argv)
{
    registerBenchmarks(takePrograms(argc, argv));
    return bench::runProgramBenchmarks(argc, argv);
}
