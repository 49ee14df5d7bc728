// Cold start of the built program to its tray icon on a display, and its resident memory once
// started. A private Xvfb serves as the display and this benchmark as its notification area: the
// time is taken from the start of the process to the icon's request to be docked.
#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <spawn.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

// The longest wait for the dock request is 20 s; after that, the run counts as failed.
constexpr int kDockTimeoutMs = 20000;
// This is the system tray protocol's opcode for a dock request, compared with data.l[1] of each
// _NET_SYSTEM_TRAY_OPCODE message.
constexpr long kSystemTrayRequestDock = 0;

// The argv and envp arrays point into the callers' strings and end with a null; posix_spawn does
// not search PATH, so arguments[0] must be a full path. It returns -1 if the spawn fails.
pid_t spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
            posix_spawn_file_actions_t* actions = nullptr)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& entry : environment)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    pid_t pid = -1;
    // An empty environment gives the child no variables at all, which is how Xvfb is started.
    if (posix_spawn(&pid, argv[0], actions, nullptr, argv.data(), envp.data()) != 0)
        return -1;
    return pid;
}

void stop(pid_t pid)
{
    // A pid of zero or less is ignored, so the -1 from a failed spawn can be passed here.
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    int status = 0;
    // The process gets up to 100 × 50 ms = 5 s to exit after SIGTERM, and SIGKILL is sent in
    // either case.
    for (int i = 0; i < 100 && ::waitpid(pid, &status, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, WNOHANG);
}

long residentKilobytes(pid_t pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// A private X server with this process as the owner of the notification area.
class Display
{
public:
    Display()
    {
        int pipeFds[2];
        if (::pipe(pipeFds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Xvfb writes the display number it chose to fd 3, which this action maps onto the pipe's
        // write end.
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 3);
        m_server = spawn({"/usr/bin/Xvfb", "-displayfd", "3", "-screen", "0", "1920x1080x24", "-nolisten", "tcp"}, {},
                         &actions);
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeFds[1]);
        char number[16] = {};
        // The read blocks until Xvfb writes its number or exits. The buffer is zeroed and leaves
        // room for a terminator, so "1\n" becomes ":1" once trimmed below.
        const ssize_t read = ::read(pipeFds[0], number, sizeof(number) - 1);
        ::close(pipeFds[0]);
        if (read <= 0)
            return;
        m_name = ":" + std::string(number, static_cast<size_t>(read));
        while (!m_name.empty() && (m_name.back() == '\n' || m_name.back() == ' '))
            m_name.pop_back();
        m_display = XOpenDisplay(m_name.c_str());
        if (!m_display)
            return;

        const Window root = DefaultRootWindow(m_display);
        // A 1×1 window owning _NET_SYSTEM_TRAY_S0 makes this process the tray manager of screen 0,
        // and the MANAGER message announces it on the root window.
        m_tray = XCreateSimpleWindow(m_display, root, 0, 0, 1, 1, 0, 0, 0);
        m_opcode = XInternAtom(m_display, "_NET_SYSTEM_TRAY_OPCODE", False);
        const Atom selection = XInternAtom(m_display, "_NET_SYSTEM_TRAY_S0", False);
        XSetSelectionOwner(m_display, selection, m_tray, CurrentTime);
        XClientMessageEvent announce = {};
        announce.type = ClientMessage;
        announce.window = root;
        announce.message_type = XInternAtom(m_display, "MANAGER", False);
        announce.format = 32;
        // The MANAGER message carries the timestamp, the selection atom and the owner window in
        // data.l[0] to data.l[2].
        announce.data.l[0] = CurrentTime;
        announce.data.l[1] = static_cast<long>(selection);
        announce.data.l[2] = static_cast<long>(m_tray);
        XSendEvent(m_display, root, False, StructureNotifyMask, reinterpret_cast<XEvent*>(&announce));
        // Flushing sends the ownership and the announcement to the server before any program is
        // spawned.
        XFlush(m_display);
    }

    ~Display()
    {
        if (m_display)
            XCloseDisplay(m_display);
        stop(m_server);
    }

    bool ok() const { return m_display != nullptr; }
    const std::string& name() const { return m_name; }

    // Waits for a tray icon's dock request; false after the timeout.
    bool waitForDockRequest(int timeoutMs)
    {
        QElapsedTimer timer;
        timer.start();
        // Each pass drains every queued event and returns on the first dock request; otherwise
        // select waits up to 10 ms for more input on the connection, so the timeout is checked
        // about every 10 ms.
        while (timer.elapsed() < timeoutMs) {
            while (XPending(m_display)) {
                XEvent event;
                XNextEvent(m_display, &event);
                if (event.type == ClientMessage && event.xclient.message_type == m_opcode &&
                    event.xclient.data.l[1] == kSystemTrayRequestDock)
                    return true;
            }
            fd_set fds;
            FD_ZERO(&fds);
            FD_SET(ConnectionNumber(m_display), &fds);
            timeval wait = {0, 10000};
            ::select(ConnectionNumber(m_display) + 1, &fds, nullptr, nullptr, &wait);
        }
        return false;
    }

private:
    pid_t m_server = -1;
    std::string m_name;
    ::Display* m_display = nullptr;
    Window m_tray = 0;
    // The opcode atom is interned in the constructor so that dock messages can be recognised.
    Atom m_opcode = 0;
};

// A configured user's home, so that the program starts to the tray rather than into setup.
std::vector<std::string> userEnvironment(const QTemporaryDir& home, const std::string& display)
{
    const QString data = home.path() + QStringLiteral("/.local/share");
    QDir().mkpath(data + QStringLiteral("/Korvane/Postura"));
    QFile settings(data + QStringLiteral("/Korvane/Postura/settings.ini"));
    // The settings file under XDG_DATA_HOME marks the configuration as complete, and the program
    // reads it at start.
    if (settings.open(QIODevice::WriteOnly))
        settings.write("[Settings]\nDeskControllerId=1\n[State]\nConfigurationProgress=100\nConfigurationVersion=2\n");
    settings.close();
    const QString runtime = home.path() + QStringLiteral("/runtime");
    QDir().mkpath(runtime);
    // The runtime directory is made owner-only, as the XDG base directory rules require of
    // XDG_RUNTIME_DIR.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const auto entry = [](const char* name, const QString& value) {
        return std::string(name) + "=" + value.toStdString();
    };
    // This list is the child's entire environment, so nothing from the benchmark's own environment
    // reaches the program.
    return {entry("HOME", home.path()),
            entry("XDG_DATA_HOME", data),
            entry("XDG_CONFIG_HOME", home.path() + QStringLiteral("/.config")),
            entry("XDG_RUNTIME_DIR", runtime),
            "DISPLAY=" + display,
            "QT_QPA_PLATFORM=xcb",
            "LANG=C.UTF-8",
            "PATH=/usr/bin:/bin"};
}

void BM_ColdStartToTray(benchmark::State& state)
{
    // One X server and tray serve every iteration.
    Display display;
    if (!display.ok()) {
        state.SkipWithError("no private X display");
        return;
    }
    long rssAtTray = 0;
    long rssSettled = 0;
    int runs = 0;
    for (auto _ : state) {
        // Each iteration gets a new empty home, so no run finds files left by an earlier one.
        QTemporaryDir home;
        const std::vector<std::string> environment = userEnvironment(home, display.name());
        // The clock starts before the spawn, so process creation counts toward the time.
        const auto started = std::chrono::steady_clock::now();
        const pid_t program = spawn({POSTURA_EXECUTABLE}, environment);
        // When the spawn fails, the wait is skipped and the run counts as not docked.
        const bool docked = program > 0 && display.waitForDockRequest(kDockTimeoutMs);
        const auto elapsed = std::chrono::steady_clock::now() - started;
        // One failed start stops the program and ends the whole benchmark.
        if (!docked) {
            stop(program);
            state.SkipWithError("the program showed no tray icon");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
        // Memory is sampled once at the dock request and again after 2 s; -1 is added if the
        // process has already gone.
        rssAtTray += residentKilobytes(program);
        std::this_thread::sleep_for(std::chrono::seconds(2));
        rssSettled += residentKilobytes(program);
        ++runs;
        stop(program);
    }
    // Both figures are averages over the runs that docked.
    state.counters["rss_at_tray_kB"] = static_cast<double>(rssAtTray) / runs;
    state.counters["rss_after_2s_kB"] = static_cast<double>(rssSettled) / runs;
}
BENCHMARK(BM_ColdStartToTray)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

// BENCHMARK_MAIN provides main, which runs every benchmark registered above.
BENCHMARK_MAIN();
