// The built program as it runs in a Wayland session: its windows on a private X server (XWayland's
// place), the session's activity told only by the desktop's idle monitor on a private session bus.
// Beside a headless GNOME compositor fed input through its remote-desktop interface, beside an
// idle-time service of the test's own (as KDE Plasma offers it), and with neither on the bus.
#include "program_rig.h"
#include "support/PrivateSessionBus.h"
#include "support/ProgramHome.h"
#include "support/TestMain.h"
#include "support/data/Inspector.h"
#include "support/recorder/FakeMutterIdleMonitor.h"
#include "support/recorder/PrivateDisplay.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>

#include <memory>
#include <unistd.h>

namespace {

constexpr int kPhaseSeconds = 45;
// Longer than the idle gap that closes a period of computer use.
constexpr int kPauseSeconds = 35;
constexpr int kAgainSeconds = 20;
// The program's figures are written this often, so each phase can be read from the data file.
constexpr int kPersistMs = 10000;
constexpr int kTimerSitting = 2;
constexpr int kTimerStanding = 4;

const QString kMutterService = QStringLiteral("org.gnome.Mutter.RemoteDesktop");
const QString kMutterIdleService = QStringLiteral("org.gnome.Mutter.IdleMonitor");
const QString kScreenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");

enum class Desktop
{
    Gnome,
    ScreenSaver,
    Neither
};

// A private session bus; it ends with the object.
class SessionBus
{
public:
    ~SessionBus()
    {
        if (!m_connectionName.isEmpty())
            QDBusConnection::disconnectFromBus(m_connectionName);
    }

    bool start()
    {
        if (!m_daemon.start(apptest::kStepMs))
            return false;
        m_connectionName = QStringLiteral("wayland-activity-test");
        return QDBusConnection::connectToBus(address(), m_connectionName).isConnected();
    }

    QString address() const { return m_daemon.address(); }
    // The test's own connection: the compositor's input session lasts as long as it does.
    QDBusConnection connection() const { return QDBusConnection(m_connectionName); }

    bool hasOwner(const QString& name) const
    {
        return connection().interface() && connection().interface()->isServiceRegistered(name).value();
    }

private:
    support::PrivateSessionBus m_daemon;
    QString m_connectionName;
};

// The desktop's idle time as KDE Plasma's screen saver service tells it: the time since the input
// the test last made.
class IdleTimeService : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    IdleTimeService() { m_sinceInput.start(); }
    void input() { m_sinceInput.restart(); }

public slots:
    Q_SCRIPTABLE uint GetSessionIdleTime() { return uint(m_sinceInput.elapsed()); }

private:
    QElapsedTimer m_sinceInput;
};

// A headless GNOME compositor on the bus, and an input session of it held by the test's connection.
class Compositor
{
public:
    explicit Compositor(QDBusConnection bus)
        : m_bus(bus)
    {
    }

    ~Compositor()
    {
        if (!m_session.isEmpty())
            call(m_session, QStringLiteral("Stop"), {});
        m_process.terminate();
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished(2000);
        }
    }

    // Empty when it runs and takes input; otherwise what went wrong.
    QString start(QProcessEnvironment environment, const SessionBus& bus)
    {
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral("mutter"),
                        {QStringLiteral("--headless"), QStringLiteral("--wayland"), QStringLiteral("--no-x11"),
                         QStringLiteral("--virtual-monitor"), QStringLiteral("1024x768")});
        if (!m_process.waitForStarted(apptest::kStepMs))
            return QStringLiteral("mutter did not start");
        if (!QTest::qWaitFor([&] { return bus.hasOwner(kMutterService) && bus.hasOwner(kMutterIdleService); },
                             apptest::kStepMs))
            return QStringLiteral("mutter's interfaces did not come on the bus");
        const QDBusMessage created =
            m_bus.call(QDBusMessage::createMethodCall(kMutterService, QStringLiteral("/org/gnome/Mutter/RemoteDesktop"),
                                                      QStringLiteral("org.gnome.Mutter.RemoteDesktop"),
                                                      QStringLiteral("CreateSession")),
                       QDBus::Block, apptest::kStepMs);
        if (created.type() != QDBusMessage::ReplyMessage || created.arguments().isEmpty())
            return QStringLiteral("CreateSession: %1").arg(created.errorMessage());
        m_session = qdbus_cast<QDBusObjectPath>(created.arguments().first()).path();
        const QDBusMessage started = call(m_session, QStringLiteral("Start"), {});
        if (started.type() != QDBusMessage::ReplyMessage)
            return QStringLiteral("Start: %1").arg(started.errorMessage());
        return QString();
    }

    // A small pointer move, and now and then a press and release of a shift key.
    bool input(int step)
    {
        const double dx = step % 2 == 0 ? 4.0 : -4.0;
        bool sent = call(m_session, QStringLiteral("NotifyPointerMotionRelative"), {dx, 0.0}).type() ==
                    QDBusMessage::ReplyMessage;
        if (step % 10 == 0) {
            const uint leftShift = 42;
            for (bool down : {true, false})
                sent = sent && call(m_session, QStringLiteral("NotifyKeyboardKeycode"), {leftShift, down}).type() ==
                                   QDBusMessage::ReplyMessage;
        }
        return sent;
    }

private:
    QDBusMessage call(const QString& path, const QString& method, const QVariantList& arguments)
    {
        QDBusMessage message = QDBusMessage::createMethodCall(
            kMutterService, path, QStringLiteral("org.gnome.Mutter.RemoteDesktop.Session"), method);
        message.setArguments(arguments);
        return m_bus.call(message, QDBus::Block, apptest::kStepMs);
    }

    QDBusConnection m_bus;
    QProcess m_process;
    QString m_session;
};

struct Period
{
    QDateTime start;
    QDateTime stop;
};

QVector<Period> computerUse(const QString& dataFile)
{
    QVector<Period> periods;
    const QStringList rows =
        support::data::inspectRows(dataFile, QStringLiteral("SELECT DateStart, DateStop FROM ComputerUse ORDER BY "
                                                            "DateStart"));
    support::data::closeInspector(dataFile);
    for (const QString& row : rows) {
        const QStringList fields = row.split(QLatin1Char('|'));
        if (fields.size() == 2)
            periods.append({QDateTime::fromString(fields.at(0), Qt::ISODateWithMs),
                            QDateTime::fromString(fields.at(1), Qt::ISODateWithMs)});
    }
    return periods;
}

// Seconds of computer use between the two times.
double usedBetween(const QVector<Period>& periods, const QDateTime& from, const QDateTime& to)
{
    qint64 ms = 0;
    for (const Period& period : periods) {
        const QDateTime start = qMax(period.start, from);
        const QDateTime stop = qMin(period.stop, to);
        if (start < stop)
            ms += start.msecsTo(stop);
    }
    return ms / 1000.0;
}

bool periodStartsBetween(const QVector<Period>& periods, const QDateTime& from, const QDateTime& to)
{
    for (const Period& period : periods) {
        if (period.start >= from && period.start <= to)
            return true;
    }
    return false;
}

QString describe(const QVector<Period>& periods)
{
    QStringList lines;
    for (const Period& period : periods)
        lines << period.start.toString(Qt::ISODateWithMs) + QStringLiteral(" - ") +
                     period.stop.toString(Qt::ISODateWithMs);
    return lines.join(QLatin1Char('\n'));
}

// A stored state of a user who has just begun to sit (the manual desk then asks nothing at the start).
void storeSittingJustBegun(const QString& settingsFile)
{
    QList<QByteArray> fields{QDateTime::currentDateTime().toString(Qt::ISODate).toLatin1(), "3", "0", "0", "1"};
    for (int timer : {1, 2, 3, 4, 5, 6, 7, 20, 21, 30, 31}) {
        const QByteArray active = timer == kTimerSitting ? "1" : "0";
        const QByteArray limit = timer == kTimerSitting ? "2400" : timer == 3 ? "1200" : "0";
        fields << ("{" + QByteArray::number(timer) + "," + active + ",0," + limit + "}").toBase64();
    }
    QSettings settings(settingsFile, QSettings::IniFormat);
    settings.setValue(QStringLiteral("State/StateMachine"), fields.join(',').toBase64());
}

// The seconds the current posture's period has counted, from the state the program stored at its
// end; -1 when it was in no posture.
int postureSeconds(const QString& settingsFile)
{
    const QSettings settings(settingsFile, QSettings::IniFormat);
    const QList<QByteArray> fields =
        QByteArray::fromBase64(settings.value(QStringLiteral("State/StateMachine")).toByteArray()).split(',');
    if (fields.size() < 5)
        return -1;
    const int state = fields.at(1).toInt();
    const int timer = state == 3 ? kTimerSitting : state == 4 ? kTimerStanding : 0;
    for (int i = 5; i < fields.size(); ++i) {
        QByteArray entry = QByteArray::fromBase64(fields.at(i));
        entry = entry.mid(1, entry.size() - 2);
        const QList<QByteArray> values = entry.split(',');
        if (values.size() == 4 && values.at(0).toInt() == timer)
            return values.at(2).toInt();
    }
    return -1;
}

// The CPU time the process has used so far, in seconds.
double cpuSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // The fields after the command's closing parenthesis: utime and stime are the 12th and 13th.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return (fields.at(11).toLongLong() + fields.at(12).toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

} // namespace

Q_DECLARE_METATYPE(Desktop)

class TestWaylandActivity : public QObject
{
    Q_OBJECT

private slots:
    // A Wayland session where Qt's Wayland platform is installed (KDE Plasma brings it, and any Qt
    // program may bring it onto GNOME), the platform not named: the program's windows are X11
    // windows on the session's X server (XWayland's place), and nothing is said of Wayland.
    void windowsAreOnTheXServer_data()
    {
        QTest::addColumn<QString>("desktop");
        QTest::newRow("windows on KDE") << QStringLiteral("KDE");
        QTest::newRow("windows on GNOME") << QStringLiteral("GNOME");
    }

    void windowsAreOnTheXServer()
    {
        QFETCH(QString, desktop);
        for (const char* tool : {"Xvfb", "dbus-daemon", "mutter", "xdotool"}) {
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 is needed (scripts/deps.sh installs it).").arg(tool)));
        }
        support::PrivateDisplay display;
        QString reason;
        QVERIFY2(display.start(&reason), qPrintable(reason));
        SessionBus bus;
        QVERIFY(bus.start());
        support::ProgramHome home;
        QProcessEnvironment environment = home.environment();
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.remove(QStringLiteral("QT_LOGGING_RULES"));
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display.name()));
        environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
        environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), desktop);
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-0"));
        Compositor compositor(bus.connection());
        const QString failure = compositor.start(environment, bus);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(QFileInfo::exists(home.path() + QStringLiteral("/wayland-0")));

        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(POSTURA_EXECUTABLE), QStringList());
        QVERIFY(program.waitForStarted(apptest::kStepMs));
        QProcessEnvironment onDisplay = QProcessEnvironment::systemEnvironment();
        onDisplay.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display.name()));
        const auto windows = [&] {
            QProcess tool;
            tool.setProcessEnvironment(onDisplay);
            tool.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                   QStringLiteral("--pid"), QString::number(program.processId())});
            tool.waitForFinished(apptest::kStepMs);
            return QString::fromLatin1(tool.readAllStandardOutput()).trimmed();
        };
        // The status panel shows at the start.
        QTRY_VERIFY_WITH_TIMEOUT(!windows().isEmpty() || program.state() == QProcess::NotRunning, apptest::kStepMs);
        QVERIFY2(!windows().isEmpty(), program.readAllStandardError().constData());
        apptest::quit(environment, program);
        const QByteArray errors = program.readAllStandardError();
        QVERIFY2(!errors.toLower().contains("wayland"), errors.constData());
    }

    // Idle, then input, a pause longer than the idle gap, and input again, in one program start:
    // the computer use and the posture period follow the session's input as they follow X11 input.
    void activityFollowsTheSession_data()
    {
        QTest::addColumn<Desktop>("desktop");
        QTest::addColumn<bool>("followed");
        QTest::newRow("GNOME idle monitor") << Desktop::Gnome << true;
        QTest::newRow("screen saver idle time") << Desktop::ScreenSaver << true;
        QTest::newRow("neither on the bus") << Desktop::Neither << false;
    }

    void activityFollowsTheSession()
    {
        QFETCH(Desktop, desktop);
        QFETCH(bool, followed);
        for (const char* tool : {"Xvfb", "dbus-daemon", "mutter"}) {
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 is needed (scripts/deps.sh installs it).").arg(tool)));
        }
        support::PrivateDisplay display;
        QString reason;
        QVERIFY2(display.start(&reason), qPrintable(reason));
        SessionBus bus;
        QVERIFY(bus.start());
        support::ProgramHome home(QStringLiteral("xcb"));
        home.setEnvironmentValue(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        home.setEnvironmentValue(QStringLiteral("DISPLAY"), QString::fromLatin1(display.name()));
        home.setEnvironmentValue(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
        // The compositor makes its socket in the home's runtime folder.
        home.setEnvironmentValue(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-0"));
        home.setEnvironmentValue(QStringLiteral("POSTURA_TEST_PERSIST_MS"), QString::number(kPersistMs));
        storeSittingJustBegun(home.settingsFilePath());

        std::unique_ptr<Compositor> compositor;
        IdleTimeService idleTime;
        QTimer idleTimeInput;
        QObject::connect(&idleTimeInput, &QTimer::timeout, &idleTime, &IdleTimeService::input);
        if (desktop == Desktop::Gnome) {
            compositor = std::make_unique<Compositor>(bus.connection());
            const QString failure = compositor->start(home.environment(), bus);
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
        } else if (desktop == Desktop::ScreenSaver) {
            QVERIFY(bus.connection().registerObject(QStringLiteral("/ScreenSaver"), &idleTime,
                                                    QDBusConnection::ExportScriptableSlots));
            QVERIFY(bus.connection().registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &idleTime,
                                                    QDBusConnection::ExportScriptableSlots));
            QVERIFY(bus.connection().registerService(kScreenSaverService));
        }
        // The input of one phase: through the compositor, or as the idle-time service counts it.
        const auto inputFor = [&](int seconds) {
            QElapsedTimer phase;
            phase.start();
            if (desktop == Desktop::ScreenSaver) {
                idleTime.input();
                idleTimeInput.start(100);
            }
            int step = 0;
            bool sent = true;
            while (phase.elapsed() < seconds * 1000) {
                if (compositor)
                    sent = compositor->input(step++) && sent;
                QTest::qWait(100);
            }
            idleTimeInput.stop();
            return sent;
        };
        const auto idleFor = [](int seconds) { QTest::qWait(seconds * 1000); };

        QProcess program;
        program.setProcessEnvironment(home.environment());
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QStringLiteral(POSTURA_EXECUTABLE), QStringList());
        QVERIFY(program.waitForStarted(apptest::kStepMs));
        // Settled once the start-up has written its first figures.
        QVERIFY(QTest::qWaitFor(
            [&] {
                const QStringList starts = support::data::inspectRows(
                    home.dataFilePath(), QStringLiteral("SELECT COUNT(*) FROM DeskUse WHERE EventType IN (130, 131)"));
                support::data::closeInspector(home.dataFilePath());
                return starts == QStringList{QStringLiteral("1")};
            },
            apptest::kStepMs));

        const QDateTime idleStart = QDateTime::currentDateTime();
        idleFor(kPhaseSeconds);
        const QDateTime inputStart = QDateTime::currentDateTime();
        QVERIFY(inputFor(kPhaseSeconds));
        const QDateTime pauseStart = QDateTime::currentDateTime();
        idleFor(kPauseSeconds);
        const QDateTime againStart = QDateTime::currentDateTime();
        QVERIFY(inputFor(kAgainSeconds));
        const QDateTime againEnd = QDateTime::currentDateTime();
        // The quit writes the open period.
        apptest::quit(home.environment(), program);

        const QVector<Period> periods = computerUse(home.dataFilePath());
        const QString shown = describe(periods);
        // Nothing while idle once the idle gap after the start's last input has passed (a persist
        // in between does not end that period early), and only a moment of the start of the input later.
        QVERIFY2(usedBetween(periods, idleStart.addSecs(31), inputStart) < 2, qPrintable(shown));
        const double used = usedBetween(periods, inputStart, pauseStart.addSecs(5));
        // The pause counts from the end of the idle gap after the last input.
        const double pause = usedBetween(periods, pauseStart.addSecs(31), againStart);
        const double again = usedBetween(periods, againStart, againEnd.addSecs(5));
        const int posture = postureSeconds(home.settingsFilePath());
        if (followed) {
            QVERIFY2(used >= kPhaseSeconds - 5 && used <= kPhaseSeconds + 5, qPrintable(shown));
            QVERIFY2(pause < 1, qPrintable(shown));
            QVERIFY2(periodStartsBetween(periods, againStart, againStart.addSecs(5)), qPrintable(shown));
            QVERIFY2(again >= kAgainSeconds - 5, qPrintable(shown));
            // The period counted the input and the first idle seconds of each spell, not the whole spells.
            QVERIFY2(posture >= kPhaseSeconds + kAgainSeconds - 5, qPrintable(QString::number(posture)));
            QVERIFY2(posture < kPhaseSeconds + kAgainSeconds + 40, qPrintable(QString::number(posture)));
        } else {
            // As with no X11 input: no computer use, and the period stops after its first idle seconds.
            QVERIFY2(periods.isEmpty(), qPrintable(shown));
            QVERIFY2(posture >= 0 && posture < 20, qPrintable(QString::number(posture)));
        }
    }

    // Beside a GNOME idle monitor that answers every call 10 s late (a loaded compositor): the
    // session's input counts as computer use. Beside one that fires the program's watches two
    // thousand times a second: the program's CPU stays near what it uses while the monitor is quiet
    // (its own CPU time over the flood against the same time without it).
    void slowOrNoisyMonitor_data()
    {
        QTest::addColumn<bool>("late");
        QTest::newRow("answers 10 s late") << true;
        QTest::newRow("floods its watches") << false;
    }

    void slowOrNoisyMonitor()
    {
        QFETCH(bool, late);
        for (const char* tool : {"Xvfb", "dbus-daemon"}) {
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 is needed (scripts/deps.sh installs it).").arg(tool)));
        }
        support::PrivateDisplay display;
        QString reason;
        QVERIFY2(display.start(&reason), qPrintable(reason));
        SessionBus bus;
        QVERIFY(bus.start());
        support::FakeMutterIdleMonitor monitor(bus.address());
        if (late)
            monitor.setAnswerDelay(10000);
        QVERIFY(monitor.appear());
        support::ProgramHome home(QStringLiteral("xcb"));
        home.setEnvironmentValue(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        home.setEnvironmentValue(QStringLiteral("DISPLAY"), QString::fromLatin1(display.name()));
        home.setEnvironmentValue(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
        home.setEnvironmentValue(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-0"));
        home.setEnvironmentValue(QStringLiteral("POSTURA_TEST_PERSIST_MS"), QString::number(kPersistMs));
        storeSittingJustBegun(home.settingsFilePath());

        QProcess program;
        program.setProcessEnvironment(home.environment());
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QStringLiteral(POSTURA_EXECUTABLE), QStringList());
        QVERIFY(program.waitForStarted(apptest::kStepMs));
        QVERIFY(QTest::qWaitFor(
            [&] {
                const QStringList starts = support::data::inspectRows(
                    home.dataFilePath(), QStringLiteral("SELECT COUNT(*) FROM DeskUse WHERE EventType IN (130, 131)"));
                support::data::closeInspector(home.dataFilePath());
                return starts == QStringList{QStringLiteral("1")};
            },
            apptest::kStepMs));
        // The program follows the monitor: it waits for the user with a watch.
        QVERIFY(QTest::qWaitFor([&] { return monitor.calls().contains(QStringLiteral("AddUserActiveWatch")); },
                                apptest::kStepMs));

        if (late) {
            constexpr int kInputSeconds = 40;
            const QDateTime inputStart = QDateTime::currentDateTime();
            QElapsedTimer phase;
            phase.start();
            while (phase.elapsed() < kInputSeconds * 1000) {
                monitor.input();
                QTest::qWait(100);
            }
            const QDateTime inputEnd = QDateTime::currentDateTime();
            // The compositor tells of the input 10 s late, and answers the questions about it as late.
            QTest::qWait(25000);
            apptest::quit(home.environment(), program);
            const QVector<Period> periods = computerUse(home.dataFilePath());
            const double used = usedBetween(periods, inputStart, inputEnd.addSecs(25));
            // What the compositor took to tell of the input's start is lost, the rest counts.
            QVERIFY2(used >= kInputSeconds / 2,
                     qPrintable(describe(periods) + QLatin1Char('\n') +
                                home.logLines().filter(QStringLiteral("idle monitor")).join(QLatin1Char('\n'))));
            return;
        }

        // The user works throughout: first the quiet monitor's figure, then the flood's.
        constexpr int kMeasureMs = 10000;
        const auto workFor = [&monitor](int ms) {
            QElapsedTimer phase;
            phase.start();
            while (phase.elapsed() < ms) {
                monitor.input();
                QTest::qWait(100);
            }
        };
        workFor(2000);
        const double quietStart = cpuSeconds(program.processId());
        workFor(kMeasureMs);
        const double quiet = cpuSeconds(program.processId()) - quietStart;
        monitor.setWatchFlood(2000);
        const double floodStart = cpuSeconds(program.processId());
        workFor(kMeasureMs);
        const double flooded = cpuSeconds(program.processId()) - floodStart;
        monitor.setWatchFlood(0);
        apptest::quit(home.environment(), program);
        QVERIFY(quiet >= 0 && flooded >= 0);
        qInfo("CPU over %d s: quiet %.2f s, flooded %.2f s", kMeasureMs / 1000, quiet, flooded);
        // Two hundredths of a CPU above the quiet figure: taking each signal costs some twenty.
        QVERIFY2(flooded <= quiet + 0.02 * kMeasureMs / 1000,
                 qPrintable(QStringLiteral("quiet %1 s, flooded %2 s").arg(quiet).arg(flooded)));
    }
};

POSTURA_TEST_MAIN(TestWaylandActivity)
#include "test_wayland_activity.moc"
