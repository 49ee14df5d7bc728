// Idle CPU, wakeups and memory of the running program over a quiet minute (POSTURA_BENCH_SECONDS
// overrides the length): the built program with the manual driver, offscreen and on a private X
// server as in an X11 session and as in a GNOME Wayland session (a headless compositor's idle
// monitor on a private session bus), and the controller in this process with the Linak driver on
// the simulated cable. At idle the Wayland session should cost no more wakeups than the X11 one.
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

// A private home whose settings file is that of a configured user, in the program's environment.
QProcessEnvironment programHome(const QTemporaryDir& home, const QString& platform)
{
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
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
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
void measureIdle(benchmark::State& state, const QProcessEnvironment& environment)
{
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

void BM_ProgramIdleManualDriver(benchmark::State& state)
{
    for (auto _ : state) {
        QTemporaryDir home;
        measureIdle(state, programHome(home, QStringLiteral("offscreen")));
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

void BM_ProgramIdleSession(benchmark::State& state, bool wayland)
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
        measureIdle(state, environment);
    }
}

BENCHMARK(BM_ProgramIdleManualDriver)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_ProgramIdleSession, X11, false)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_ProgramIdleSession, WaylandGnome, true)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ControllerIdleSimulatedCable)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runProgramBenchmarks(argc, argv);
}
