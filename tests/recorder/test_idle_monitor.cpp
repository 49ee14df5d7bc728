// The desktop's idle monitor as the Wayland input source reads it, against a GNOME idle monitor of
// the test's own on a private session bus: activity while the user works and none once they stop,
// also when the compositor ignores one kind of watch; one note when there is no monitor, and one
// when it goes away, after which it is used again as soon as it is back. A monitor busy at login is
// asked until it answers; answers that come late or hold no idle time are not read as input.
#include "platform/input/IdleMonitor.h"
#include "support/PrivateSessionBus.h"
#include "support/TestMain.h"
#include "support/recorder/FakeMutterIdleMonitor.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>

#include <memory>

namespace {

constexpr int kBoundMs = 60000;

// A private session bus; it ends with the object.
class SessionBus
{
public:
    ~SessionBus() { QDBusConnection::disconnectFromBus(QStringLiteral("idle-monitor-client")); }

    bool start() { return m_daemon.start(kBoundMs) && client().isConnected(); }

    QString address() const { return m_daemon.address(); }
    // The connection the program's side uses.
    QDBusConnection client() const
    {
        return QDBusConnection::connectToBus(address(), QStringLiteral("idle-monitor-client"));
    }

private:
    support::PrivateSessionBus m_daemon;
};

const QString kNoMonitor = QStringLiteral(
    "No idle monitor of the desktop on the session bus: keyboard and mouse activity is seen only in X11 programs.");
const QString kUsed = QStringLiteral(
    "Keyboard and mouse activity is read from the desktop's idle monitor (org.gnome.Mutter.IdleMonitor).");
const QString kGone = QStringLiteral("The desktop's idle monitor went away: keyboard and mouse activity is seen only "
                                     "in X11 programs until it is back.");
const QString kBusy = QStringLiteral("The desktop's idle monitor does not answer yet; it is asked again every 0.5 s.");
const QString kUsedScreenSaver = QStringLiteral(
    "Keyboard and mouse activity is read from the desktop's idle monitor (org.freedesktop.ScreenSaver).");

// The screen saver's idle time (as KDE Plasma offers it), for a user who never comes: the first
// answer at once, every later one measured when asked but sent only seconds later, as the answers
// reach a program whose event loop was busy.
class LateScreenSaver : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    static constexpr int kLateMs = 3000;

    explicit LateScreenSaver(const QString& busAddress)
        : m_bus(QDBusConnection::connectToBus(busAddress, QStringLiteral("late-screen-saver")))
    {
        m_sinceInput.start();
    }
    ~LateScreenSaver() override { QDBusConnection::disconnectFromBus(QStringLiteral("late-screen-saver")); }

    bool appear()
    {
        return m_bus.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), this,
                                    QDBusConnection::ExportScriptableSlots) &&
               m_bus.registerService(QStringLiteral("org.freedesktop.ScreenSaver"));
    }
    int answers() const { return m_answers; }

public slots:
    Q_SCRIPTABLE uint GetSessionIdleTime()
    {
        const uint idle = uint(60000 + m_sinceInput.elapsed());
        if (m_asked++ == 0) {
            ++m_answers;
            return idle;
        }
        setDelayedReply(true);
        const QDBusMessage reply = message().createReply(idle);
        QTimer::singleShot(kLateMs, this, [this, reply] {
            m_bus.send(reply);
            ++m_answers;
        });
        return 0;
    }

private:
    QDBusConnection m_bus;
    QElapsedTimer m_sinceInput;
    int m_asked = 0;
    int m_answers = 0;
};

QStringList notes(const QSignalSpy& spy)
{
    QStringList texts;
    for (const QList<QVariant>& arguments : spy)
        texts << arguments.first().toString();
    return texts;
}

// Input every tenth of a second for the time.
void inputFor(support::FakeMutterIdleMonitor& monitor, int ms)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < ms) {
        monitor.input();
        QTest::qWait(100);
    }
}

} // namespace

class TestIdleMonitor : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            QSKIP("dbus-daemon is needed (scripts/deps.sh installs it).");
    }

    // Input, then a stop: activity comes while the input lasts and ends once the user is idle,
    // whichever watch the compositor leaves unfired.
    void activityFollowsTheInput_data()
    {
        QTest::addColumn<bool>("firesActive");
        QTest::addColumn<bool>("firesIdle");
        QTest::newRow("both watches fire") << true << true;
        QTest::newRow("idle watch never fires") << true << false;
        QTest::newRow("user-active watch never fires") << false << true;
    }

    void activityFollowsTheInput()
    {
        QFETCH(bool, firesActive);
        QFETCH(bool, firesIdle);
        SessionBus bus;
        QVERIFY(bus.start());
        support::FakeMutterIdleMonitor fake(bus.address());
        fake.setFiresActiveWatches(firesActive);
        fake.setFiresIdleWatches(firesIdle);
        QVERIFY(fake.appear());
        platform::IdleMonitor monitor(bus.client());
        QSignalSpy activity(&monitor, &platform::IdleMonitor::activity);
        QSignalSpy noted(&monitor, &platform::IdleMonitor::note);
        monitor.start();
        // Long idle at the start: it waits for the user.
        QTRY_VERIFY_WITH_TIMEOUT(fake.calls().contains(QStringLiteral("AddUserActiveWatch")), kBoundMs);
        QCOMPARE(notes(noted), QStringList{kUsed});
        QCOMPARE(activity.count(), 0);

        const int watchesBefore = fake.calls().count(QStringLiteral("AddUserActiveWatch"));
        inputFor(fake, 4000);
        // Without the user-active watch, the input is seen at the first pause after it.
        QTRY_VERIFY_WITH_TIMEOUT(activity.count() > 0, kBoundMs);
        if (firesActive)
            QVERIFY2(activity.count() >= 2, qPrintable(QString::number(activity.count())));

        // Idle again: waiting for the user once more, then nothing.
        QTRY_VERIFY_WITH_TIMEOUT(fake.calls().count(QStringLiteral("AddUserActiveWatch")) > watchesBefore, kBoundMs);
        // Watches that fire together are taken together a moment later: the look that follows the
        // change to idle is part of it, not of the idle spell.
        QTest::qWait(1000);
        const int atIdle = activity.count();
        const int callsAtIdle = fake.calls().size();
        QTest::qWait(3000);
        QCOMPARE(activity.count(), atIdle);
        // Idle costs no call to the monitor.
        QCOMPARE(fake.calls().size(), callsAtIdle);
    }

    // What the monitor's coming and going does: one note each time, no activity while it is away,
    // and activity again once it is back.
    void monitorChangesAreSaidOnce_data()
    {
        QTest::addColumn<bool>("present");
        QTest::newRow("no monitor on the bus") << false;
        QTest::newRow("monitor goes away and comes back") << true;
    }

    void monitorChangesAreSaidOnce()
    {
        QFETCH(bool, present);
        SessionBus bus;
        QVERIFY(bus.start());
        auto fake = std::make_unique<support::FakeMutterIdleMonitor>(bus.address());
        if (present)
            QVERIFY(fake->appear());
        platform::IdleMonitor monitor(bus.client());
        QSignalSpy activity(&monitor, &platform::IdleMonitor::activity);
        QSignalSpy noted(&monitor, &platform::IdleMonitor::note);
        monitor.start();
        QTRY_VERIFY_WITH_TIMEOUT(noted.count() > 0, kBoundMs);
        if (!present) {
            QTest::qWait(1000);
            QCOMPARE(notes(noted), QStringList{kNoMonitor});
            QCOMPARE(monitor.kind(), platform::IdleMonitor::Kind::None);
            return;
        }
        QCOMPARE(notes(noted), QStringList{kUsed});
        QTRY_VERIFY_WITH_TIMEOUT(fake->calls().contains(QStringLiteral("AddUserActiveWatch")), kBoundMs);

        // The compositor restarts: its service ends, and a new one comes later.
        fake.reset();
        QTRY_COMPARE_WITH_TIMEOUT(notes(noted), (QStringList{kUsed, kGone}), kBoundMs);
        QCOMPARE(monitor.kind(), platform::IdleMonitor::Kind::None);
        fake = std::make_unique<support::FakeMutterIdleMonitor>(bus.address());
        QVERIFY(fake->appear());
        QTRY_COMPARE_WITH_TIMEOUT(notes(noted), (QStringList{kUsed, kGone, kUsed}), kBoundMs);
        QTRY_VERIFY_WITH_TIMEOUT(fake->calls().contains(QStringLiteral("AddUserActiveWatch")), kBoundMs);
        QCOMPARE(activity.count(), 0);
        inputFor(*fake, 1000);
        QTRY_VERIFY_WITH_TIMEOUT(activity.count() > 0, kBoundMs);
    }

    // A compositor busy at login answers its first question only after the call has timed out: it
    // is asked again until it answers, and the user's input then counts.
    void aMonitorBusyAtLoginIsAskedAgain()
    {
        SessionBus bus;
        QVERIFY(bus.start());
        support::FakeMutterIdleMonitor fake(bus.address());
        fake.setBusyAtFirst(15000);
        QVERIFY(fake.appear());
        platform::IdleMonitor monitor(bus.client());
        monitor.setRetryInterval(500);
        // The first question times out before the compositor answers.
        monitor.setCallTimeout(10000);
        QSignalSpy activity(&monitor, &platform::IdleMonitor::activity);
        QSignalSpy noted(&monitor, &platform::IdleMonitor::note);
        monitor.start();
        QTRY_VERIFY_WITH_TIMEOUT(fake.calls().contains(QStringLiteral("AddUserActiveWatch")), kBoundMs);
        QCOMPARE(notes(noted), (QStringList{kBusy, kUsed}));
        QCOMPARE(activity.count(), 0);
        inputFor(fake, 2000);
        QTRY_VERIFY_WITH_TIMEOUT(activity.count() > 0, kBoundMs);
    }

    // Answers that reach the program seconds after they were given, while nobody is at the
    // keyboard: none of them is input.
    void lateAnswersAreNoInput()
    {
        SessionBus bus;
        QVERIFY(bus.start());
        LateScreenSaver screenSaver(bus.address());
        QVERIFY(screenSaver.appear());
        platform::IdleMonitor monitor(bus.client());
        QSignalSpy activity(&monitor, &platform::IdleMonitor::activity);
        QSignalSpy noted(&monitor, &platform::IdleMonitor::note);
        monitor.start();
        QTRY_VERIFY_WITH_TIMEOUT(screenSaver.answers() >= 5, kBoundMs);
        QCOMPARE(notes(noted), QStringList{kUsedScreenSaver});
        QCOMPARE(activity.count(), 0);
    }

    // After a good first answer the monitor answers with something that is no idle time: one line
    // says so, and it is not read as input, so one input is one spell of activity.
    void answersOfAnotherTypeAreNoIdleTime_data()
    {
        QTest::addColumn<QVariant>("answer");
        QTest::addColumn<QString>("signature");
        QTest::newRow("text") << QVariant(QStringLiteral("soon")) << QStringLiteral("s");
        QTest::newRow("boolean") << QVariant(false) << QStringLiteral("b");
        QTest::newRow("variant") << QVariant::fromValue(QDBusVariant(qulonglong(0))) << QStringLiteral("v");
    }

    void answersOfAnotherTypeAreNoIdleTime()
    {
        QFETCH(QVariant, answer);
        QFETCH(QString, signature);
        SessionBus bus;
        QVERIFY(bus.start());
        support::FakeMutterIdleMonitor fake(bus.address());
        fake.setLaterAnswer(answer);
        QVERIFY(fake.appear());
        platform::IdleMonitor monitor(bus.client());
        QSignalSpy activity(&monitor, &platform::IdleMonitor::activity);
        QSignalSpy noted(&monitor, &platform::IdleMonitor::note);
        monitor.start();
        QTRY_VERIFY_WITH_TIMEOUT(fake.calls().contains(QStringLiteral("AddUserActiveWatch")), kBoundMs);
        QCOMPARE(activity.count(), 0);

        // One input: the user-active watch fires, and the answers that follow make no more of it.
        fake.input();
        QTRY_VERIFY_WITH_TIMEOUT(fake.calls().count(QStringLiteral("AddUserActiveWatch")) == 2, kBoundMs);
        QTest::qWait(3000);
        QCOMPARE(activity.count(), 1);
        QVERIFY2(fake.answers().size() >= 2, qPrintable(QString::number(fake.answers().size())));
        QCOMPARE(notes(noted),
                 (QStringList{kUsed, QStringLiteral("The desktop's idle monitor answered "
                                                    "org.gnome.Mutter.IdleMonitor.GetIdletime with \"%1\", not an "
                                                    "idle time; such answers are not used.")
                                         .arg(signature)}));
    }

    // Neither monitor answers in time: after the note it is asked again as often as the note says,
    // also while the earlier questions still wait for their time-out.
    void aMonitorThatTimesOutIsAskedAsOftenAsSaid()
    {
        SessionBus bus;
        QVERIFY(bus.start());
        support::FakeMutterIdleMonitor fake(bus.address());
        fake.setBusyAtFirst(10 * kBoundMs);
        QVERIFY(fake.appear());
        platform::IdleMonitor monitor(bus.client());
        monitor.setRetryInterval(500);
        monitor.setCallTimeout(10000);
        QSignalSpy noted(&monitor, &platform::IdleMonitor::note);
        monitor.start();
        QTRY_COMPARE_WITH_TIMEOUT(notes(noted), QStringList{kBusy}, kBoundMs);
        // Every 10.5 s these would take more than the bound.
        QTRY_VERIFY_WITH_TIMEOUT(fake.calls().count(QStringLiteral("GetIdletime")) >= 8, kBoundMs);
        QCOMPARE(notes(noted), QStringList{kBusy});
    }

    // A loaded compositor answers every call seconds late: the input still counts, for as long as it
    // lasts, and the user who stops is idle again.
    void lateAnswersStillCountTheInput()
    {
        SessionBus bus;
        QVERIFY(bus.start());
        support::FakeMutterIdleMonitor fake(bus.address());
        fake.setAnswerDelay(10000);
        QVERIFY(fake.appear());
        platform::IdleMonitor monitor(bus.client());
        QVector<qint64> heard;
        QElapsedTimer clock;
        clock.start();
        connect(&monitor, &platform::IdleMonitor::activity, [&] { heard << clock.elapsed(); });
        QSignalSpy noted(&monitor, &platform::IdleMonitor::note);
        monitor.start();
        QTRY_COMPARE_WITH_TIMEOUT(notes(noted), QStringList{kUsed}, kBoundMs);
        QTRY_VERIFY_WITH_TIMEOUT(fake.calls().contains(QStringLiteral("AddUserActiveWatch")), kBoundMs);
        QVERIFY(heard.isEmpty());
        const qint64 inputStart = clock.elapsed();
        // The compositor hears of the input as late as it answers: only what lasts longer counts.
        inputFor(fake, 20000);
        const qint64 inputEnd = clock.elapsed();
        // The answers to the questions asked while the user worked come in.
        QTRY_VERIFY_WITH_TIMEOUT(!heard.isEmpty() && heard.last() > inputEnd + 5000, kBoundMs);
        QVERIFY2(heard.last() - heard.first() >= (inputEnd - inputStart) / 2,
                 qPrintable(QString::number(heard.last() - heard.first())));
        // Idle after the last late answer: no more activity.
        QTRY_VERIFY_WITH_TIMEOUT(fake.calls().count(QStringLiteral("AddUserActiveWatch")) >= 2, kBoundMs);
        const int atIdle = heard.size();
        QTest::qWait(3000);
        QCOMPARE(heard.size(), atIdle);
    }

    // The compositor fires the program's watches two thousand times a second: they are taken
    // together, so the monitor is asked a few times a second at most, not once a signal.
    void aFloodOfWatchesIsTakenTogether()
    {
        SessionBus bus;
        QVERIFY(bus.start());
        support::FakeMutterIdleMonitor fake(bus.address());
        QVERIFY(fake.appear());
        platform::IdleMonitor monitor(bus.client());
        monitor.start();
        QTRY_VERIFY_WITH_TIMEOUT(fake.calls().contains(QStringLiteral("AddUserActiveWatch")), kBoundMs);
        inputFor(fake, 1000);
        const int before = fake.calls().size();
        QElapsedTimer flood;
        flood.start();
        fake.setWatchFlood(2000);
        QTest::qWait(3000);
        fake.setWatchFlood(0);
        const qint64 seconds = qMax<qint64>(1, flood.elapsed() / 1000 + 1);
        const int calls = fake.calls().size() - before;
        // Each coalesced look costs a few calls; one a signal would be thousands.
        QVERIFY2(calls <= seconds * 4 * 4, qPrintable(QString::number(calls)));
    }
};

POSTURA_TEST_CORE_MAIN(TestIdleMonitor)
#include "test_idle_monitor.moc"
