#pragma once

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class QDBusPendingCallWatcher;
class QDBusServiceWatcher;

namespace platform {

// The user's keyboard and mouse activity as the desktop itself sees it, in every program: the GNOME
// compositor's idle monitor (its watches wake us only when the user comes back or pauses), or the
// idle time of the desktop's screen saver service (KDE Plasma), which has to be asked.
// While the user is active the idle time is asked twice a second, and activity() comes only
// while that time is short, so a watch that never fires leaves no one counted active; a later
// idle time shorter than the idle spell so far shows input that a user-active watch missed.
// A monitor that does not answer yet (a compositor busy at login) is asked again until it does.
// An answer that comes late still tells of the input before the question, none after it; one that
// is not an idle time says nothing about the user. Watches that fire at once are taken together,
// and a compositor that floods them has them handed back for a while: its idle time is asked then.
class IdleMonitor : public QObject
{
    Q_OBJECT

public:
    enum class Kind
    {
        None,
        Mutter,     // org.gnome.Mutter.IdleMonitor
        ScreenSaver // org.freedesktop.ScreenSaver
    };

    explicit IdleMonitor(const QDBusConnection& bus, QObject* parent = nullptr);
    ~IdleMonitor() override;

    // How long to wait before asking a monitor again that did not answer.
    void setRetryInterval(int ms) { m_retry.setInterval(ms); }
    // How long an answer is waited for (25 s).
    void setCallTimeout(int ms) { m_callTimeout = ms; }

    // Looks for a monitor on the bus, and follows it from then on.
    void start();
    void stop();
    Kind kind() const { return m_kind; }

signals:
    // The user is using the computer now.
    void activity();
    // What changed about the monitor, to be logged: none found, gone away, back.
    void note(const QString& text);

private slots:
    void onServiceOwnerChanged(const QString& service, const QString& oldOwner, const QString& newOwner);
    void onWatchFired(uint id);
    void onWatchesFired();
    void onPoll();

private:
    void probe();
    void probeScreenSaver(bool mutterBusy);
    void use(Kind kind, qint64 idleMs);
    // Follows the compositor's watches: the signal, and the watch for a pause in the input.
    void watch();
    // A flood of watch signals: the watches are handed back and the idle time asked for a while.
    void pauseWatches();
    void resumeWatches();
    void lose();
    void forget();
    void becomeActive();
    void becomeIdle(qint64 idleMs);
    void addActiveWatch();
    void askIdleTime();
    void onIdleTime(qint64 idleMs, qint64 sentAt);
    // The idle time an answer of the monitor holds; false, and one note says so, when it holds none.
    bool readIdleTime(Kind kind, const QDBusMessage& reply, qint64* idleMs);
    QDBusPendingCallWatcher* callMonitor(Kind kind, const QString& method, const QVariantList& arguments = {});
    // Calls onAnswer with the reply, unless the monitor was lost or stopped in between.
    void whenAnswered(QDBusPendingCallWatcher* call, std::function<void(QDBusPendingCallWatcher*)> onAnswer);

    QDBusConnection m_bus;
    QDBusServiceWatcher* m_serviceWatcher = nullptr;
    QTimer m_poll;
    QTimer m_retry;
    // The time since construction: when calls were sent and idle spells began.
    QElapsedTimer m_clock;
    Kind m_kind = Kind::None;
    bool m_started = false;
    // Probe rounds and idle-time questions not answered yet.
    int m_probes = 0;
    bool m_active = false;
    bool m_saidAbsent = false;
    bool m_saidBusy = false;
    bool m_saidWrongType = false;
    int m_asking = 0;
    int m_callTimeout = 0;
    QTimer m_watchesFired;
    bool m_activeFired = false;
    int m_firedInWindow = 0;
    bool m_watchesPaused = false;
    bool m_saidFlood = false;
    QTimer m_resumeWatches;
    bool m_idleFired = false;
    uint m_idleWatch = 0;
    uint m_activeWatch = 0;
    // The current idle spell: the user was idle at least this long at this time of the clock.
    qint64 m_idleAtStart = 0;
    qint64 m_idleSince = 0;
    // Bumped at each start, loss and stop, so replies to an earlier monitor are dropped.
    int m_generation = 0;
};

} // namespace platform
