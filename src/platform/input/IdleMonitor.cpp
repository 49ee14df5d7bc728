#include "platform/input/IdleMonitor.h"

#include <QCoreApplication>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>

#include <climits>
#include <utility>

namespace platform {

namespace {

const QString kMutterService = QStringLiteral("org.gnome.Mutter.IdleMonitor");
const QString kMutterPath = QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core");
const QString kMutterInterface = QStringLiteral("org.gnome.Mutter.IdleMonitor");
const QString kScreenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kScreenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString kScreenSaverInterface = QStringLiteral("org.freedesktop.ScreenSaver");

// The user counts as active while the last input is at most this old; the computer-use periods
// and the posture timers are counted in seconds, so a second is near enough. Asked twice as often,
// a period that a persist closed goes on within half a second, as it would at the next key.
constexpr qint64 kActiveWithinMs = 1000;
constexpr int kActivePollMs = 500;
// The screen saver interface has no watches: while the user is away it is asked this often.
constexpr int kScreenSaverIdlePollMs = 2000;
// Idle times read later than expected by less than this are the same idle spell.
constexpr qint64 kSlackMs = 500;
// A loaded compositor answers seconds late; its answers still tell of the user's input.
constexpr int kCallTimeoutMs = 25000;
// A monitor that did not answer in time is asked again this often, until it answers.
constexpr int kRetryMs = 5000;
// Watches that fire at once are taken together: a compositor that fires them by the thousand a
// second costs one look at most this often.
constexpr int kWatchCoalesceMs = 250;
// More watch signals than this in one such window are a flood: each still costs its delivery, so
// the watches are handed back and the idle time asked instead, for this long at a time.
constexpr int kFloodSignals = 50;
constexpr int kFloodPauseMs = 60000;

QString serviceOf(IdleMonitor::Kind kind)
{
    return kind == IdleMonitor::Kind::Mutter ? kMutterService : kScreenSaverService;
}

QString idleMethodOf(IdleMonitor::Kind kind)
{
    return kind == IdleMonitor::Kind::Mutter ? QStringLiteral("GetIdletime") : QStringLiteral("GetSessionIdleTime");
}

// The monitor is there but did not answer in time.
bool isBusy(const QDBusMessage& reply)
{
    if (reply.type() != QDBusMessage::ErrorMessage)
        return false;
    const QDBusError::ErrorType error = QDBusError(reply).type();
    return error == QDBusError::NoReply || error == QDBusError::Timeout || error == QDBusError::TimedOut;
}

} // namespace

IdleMonitor::IdleMonitor(const QDBusConnection& bus, QObject* parent)
    : QObject(parent)
    , m_bus(bus)
{
    connect(&m_poll, &QTimer::timeout, this, &IdleMonitor::onPoll);
    m_retry.setInterval(kRetryMs);
    m_callTimeout = kCallTimeoutMs;
    connect(&m_retry, &QTimer::timeout, this, &IdleMonitor::probe);
    m_watchesFired.setSingleShot(true);
    m_watchesFired.setInterval(kWatchCoalesceMs);
    connect(&m_watchesFired, &QTimer::timeout, this, &IdleMonitor::onWatchesFired);
    m_resumeWatches.setSingleShot(true);
    m_resumeWatches.setInterval(kFloodPauseMs);
    connect(&m_resumeWatches, &QTimer::timeout, this, &IdleMonitor::resumeWatches);
    m_clock.start();
}

IdleMonitor::~IdleMonitor()
{
    stop();
}

void IdleMonitor::start()
{
    if (m_started)
        return;
    m_started = true;
    if (!m_bus.isConnected()) {
        m_saidAbsent = true;
        emit note(QStringLiteral("No session bus: keyboard and mouse activity is seen only in X11 programs."));
        return;
    }
    m_serviceWatcher = new QDBusServiceWatcher(this);
    m_serviceWatcher->setConnection(m_bus);
    m_serviceWatcher->setWatchMode(QDBusServiceWatcher::WatchForOwnerChange);
    m_serviceWatcher->addWatchedService(kMutterService);
    m_serviceWatcher->addWatchedService(kScreenSaverService);
    connect(m_serviceWatcher, &QDBusServiceWatcher::serviceOwnerChanged, this, &IdleMonitor::onServiceOwnerChanged);
    probe();
}

void IdleMonitor::stop()
{
    if (!m_started)
        return;
    // The compositor drops our watches with our connection; a stop with the program running hands
    // them back, so they do not wake us at each pause.
    if (m_kind == Kind::Mutter && QCoreApplication::instance()) {
        for (uint watch : {m_idleWatch, m_activeWatch}) {
            if (watch != 0)
                callMonitor(Kind::Mutter, QStringLiteral("RemoveWatch"), {watch})->deleteLater();
        }
    }
    delete m_serviceWatcher;
    m_serviceWatcher = nullptr;
    forget();
    m_started = false;
}

void IdleMonitor::forget()
{
    ++m_generation;
    if (m_kind == Kind::Mutter && QCoreApplication::instance())
        m_bus.disconnect(kMutterService, kMutterPath, kMutterInterface, QStringLiteral("WatchFired"), this,
                         SLOT(onWatchFired(uint)));
    m_poll.stop();
    m_retry.stop();
    m_watchesFired.stop();
    m_resumeWatches.stop();
    m_watchesPaused = false;
    m_firedInWindow = 0;
    m_activeFired = false;
    m_idleFired = false;
    m_kind = Kind::None;
    m_probes = 0;
    m_active = false;
    m_asking = 0;
    m_idleWatch = 0;
    m_activeWatch = 0;
}

void IdleMonitor::onServiceOwnerChanged(const QString& service, const QString& oldOwner, const QString& newOwner)
{
    if (m_kind != Kind::None && service == serviceOf(m_kind) && !oldOwner.isEmpty())
        lose();
    if (m_kind == Kind::None && !newOwner.isEmpty() && m_probes == 0)
        probe();
}

void IdleMonitor::probe()
{
    // Rounds overlap while a monitor takes longer than the retry to time out; their number is bound.
    if (m_kind != Kind::None || m_probes >= m_callTimeout / qMax(1, m_retry.interval()) + 1)
        return;
    ++m_probes;
    whenAnswered(callMonitor(Kind::Mutter, idleMethodOf(Kind::Mutter)), [this](QDBusPendingCallWatcher* watcher) {
        if (m_kind != Kind::None) {
            --m_probes;
            return; // an earlier round found the monitor
        }
        const QDBusMessage reply = watcher->reply();
        qint64 idleMs = 0;
        if (reply.type() == QDBusMessage::ReplyMessage && readIdleTime(Kind::Mutter, reply, &idleMs)) {
            --m_probes;
            use(Kind::Mutter, idleMs);
        } else {
            probeScreenSaver(isBusy(reply));
        }
    });
}

void IdleMonitor::probeScreenSaver(bool mutterBusy)
{
    whenAnswered(callMonitor(Kind::ScreenSaver, idleMethodOf(Kind::ScreenSaver)),
                 [this, mutterBusy](QDBusPendingCallWatcher* watcher) {
                     --m_probes;
                     if (m_kind != Kind::None)
                         return;
                     const QDBusMessage reply = watcher->reply();
                     qint64 idleMs = 0;
                     if (reply.type() == QDBusMessage::ReplyMessage &&
                         readIdleTime(Kind::ScreenSaver, reply, &idleMs)) {
                         use(Kind::ScreenSaver, idleMs);
                         return;
                     }
                     if (mutterBusy || isBusy(reply)) {
                         // A compositor busy at login answers later: ask until it does.
                         if (!m_saidBusy) {
                             m_saidBusy = true;
                             emit note(QStringLiteral("The desktop's idle monitor does not answer yet; it is asked "
                                                      "again every %1 s.")
                                           .arg(m_retry.interval() / 1000.0));
                         }
                         if (!m_retry.isActive())
                             m_retry.start();
                         return;
                     }
                     if (m_probes > 0)
                         return; // a later round may still find one busy
                     m_retry.stop();
                     if (!m_saidAbsent) {
                         m_saidAbsent = true;
                         emit note(QStringLiteral(
                             "No idle monitor of the desktop on the session bus: keyboard and mouse activity "
                             "is seen only in X11 programs."));
                     }
                 });
}

void IdleMonitor::use(Kind kind, qint64 idleMs)
{
    m_retry.stop();
    m_kind = kind;
    emit note(QStringLiteral("Keyboard and mouse activity is read from the desktop's idle monitor (%1).")
                  .arg(serviceOf(kind)));
    if (kind == Kind::Mutter)
        watch();
    // However late it came, an idle time this short tells of input shortly before the question was
    // answered; a longer one is an idle spell at least that long by now.
    if (idleMs < kActiveWithinMs)
        becomeActive();
    else
        becomeIdle(idleMs);
}

void IdleMonitor::watch()
{
    m_bus.connect(kMutterService, kMutterPath, kMutterInterface, QStringLiteral("WatchFired"), this,
                  SLOT(onWatchFired(uint)));
    whenAnswered(callMonitor(Kind::Mutter, QStringLiteral("AddIdleWatch"), {qulonglong(kActiveWithinMs)}),
                 [this](QDBusPendingCallWatcher* watcher) {
                     const QDBusPendingReply<uint> reply = *watcher;
                     if (reply.isValid() && !m_watchesPaused)
                         m_idleWatch = reply.value();
                     else if (reply.isValid())
                         callMonitor(Kind::Mutter, QStringLiteral("RemoveWatch"), {reply.value()})->deleteLater();
                 });
}

void IdleMonitor::pauseWatches()
{
    m_watchesPaused = true;
    m_activeFired = false;
    m_idleFired = false;
    m_bus.disconnect(kMutterService, kMutterPath, kMutterInterface, QStringLiteral("WatchFired"), this,
                     SLOT(onWatchFired(uint)));
    for (uint* watch : {&m_idleWatch, &m_activeWatch}) {
        if (*watch != 0)
            callMonitor(Kind::Mutter, QStringLiteral("RemoveWatch"), {*watch})->deleteLater();
        *watch = 0;
    }
    if (!m_saidFlood) {
        m_saidFlood = true;
        emit note(QStringLiteral("The desktop's idle monitor fires its watches hundreds of times a second; its "
                                 "idle time is asked instead, for %1 s at a time.")
                      .arg(kFloodPauseMs / 1000));
    }
    if (!m_active)
        m_poll.start(kScreenSaverIdlePollMs);
    m_resumeWatches.start();
}

void IdleMonitor::resumeWatches()
{
    if (m_kind != Kind::Mutter || !m_watchesPaused)
        return;
    m_watchesPaused = false;
    watch();
    if (!m_active) {
        m_poll.stop();
        addActiveWatch();
    }
}

void IdleMonitor::lose()
{
    forget();
    m_saidAbsent = true;
    emit note(QStringLiteral("The desktop's idle monitor went away: keyboard and mouse activity is seen only in X11 "
                             "programs until it is back."));
}

void IdleMonitor::becomeActive()
{
    m_active = true;
    emit activity();
    m_poll.start(kActivePollMs);
}

void IdleMonitor::becomeIdle(qint64 idleMs)
{
    m_active = false;
    m_idleAtStart = idleMs;
    m_idleSince = m_clock.elapsed();
    if (m_kind == Kind::Mutter && !m_watchesPaused) {
        m_poll.stop();
        addActiveWatch();
    } else {
        m_poll.start(kScreenSaverIdlePollMs);
    }
}

void IdleMonitor::addActiveWatch()
{
    // A watch that did not fire for input that came is not trusted again.
    if (m_activeWatch != 0)
        callMonitor(Kind::Mutter, QStringLiteral("RemoveWatch"), {m_activeWatch})->deleteLater();
    m_activeWatch = 0;
    whenAnswered(callMonitor(Kind::Mutter, QStringLiteral("AddUserActiveWatch")),
                 [this](QDBusPendingCallWatcher* watcher) {
                     const QDBusPendingReply<uint> reply = *watcher;
                     if (reply.isValid() && m_watchesPaused)
                         callMonitor(Kind::Mutter, QStringLiteral("RemoveWatch"), {reply.value()})->deleteLater();
                     else if (reply.isValid())
                         m_activeWatch = reply.value();
                     else if (!m_active)
                         m_poll.start(kScreenSaverIdlePollMs); // nothing would wake us: ask instead
                 });
}

void IdleMonitor::onWatchFired(uint id)
{
    if (m_kind != Kind::Mutter || id == 0)
        return;
    if (id == m_activeWatch)
        m_activeFired = true;
    else if (id == m_idleWatch)
        m_idleFired = true;
    else
        return;
    ++m_firedInWindow;
    if (!m_watchesFired.isActive())
        m_watchesFired.start();
}

void IdleMonitor::onWatchesFired()
{
    if (std::exchange(m_firedInWindow, 0) > kFloodSignals) {
        pauseWatches();
        return;
    }
    const bool activeFired = std::exchange(m_activeFired, false);
    const bool idleFired = std::exchange(m_idleFired, false);
    if (activeFired) {
        // A user-active watch fires once and is gone.
        m_activeWatch = 0;
        if (!m_active)
            becomeActive();
    } else if (idleFired) {
        if (m_active)
            becomeIdle(kActiveWithinMs);
        else
            askIdleTime(); // a new idle spell: was there input the user-active watch missed?
    }
}

void IdleMonitor::onPoll()
{
    askIdleTime();
}

void IdleMonitor::askIdleTime()
{
    // While the user is active the questions go out at the poll's pace even when the answers come
    // seconds late; a monitor that keeps them all waiting gets no more than its timeout's worth.
    if (m_kind == Kind::None || m_asking >= m_callTimeout / kActivePollMs)
        return;
    if (!m_active && m_asking > 0)
        return;
    ++m_asking;
    const Kind kind = m_kind;
    const qint64 sentAt = m_clock.elapsed();
    whenAnswered(callMonitor(kind, idleMethodOf(kind)), [this, kind, sentAt](QDBusPendingCallWatcher* watcher) {
        --m_asking;
        const QDBusMessage reply = watcher->reply();
        qint64 idleMs = 0;
        if (reply.type() != QDBusMessage::ReplyMessage || !readIdleTime(kind, reply, &idleMs)) {
            // No answer is no evidence of input.
            if (m_active)
                becomeIdle(kActiveWithinMs);
            return;
        }
        onIdleTime(idleMs, sentAt);
    });
}

void IdleMonitor::onIdleTime(qint64 idleMs, qint64 sentAt)
{
    // The monitor measured the idle time somewhere between the question and the answer, which may
    // come seconds late: a short one is input that came no earlier than the idle time before the
    // question, so it counts, late or not; a long one is at least that much idle by the answer.
    if (m_active) {
        if (idleMs < kActiveWithinMs)
            emit activity();
        else
            becomeIdle(idleMs);
        return;
    }
    // Asked before this idle spell began: it tells nothing new.
    if (sentAt < m_idleSince)
        return;
    // Without input the monitor's idle time at its answer is at least that of the spell's start and
    // the time since, up to the moment of asking: however late the answer comes.
    const qint64 expected = m_idleAtStart + (sentAt - m_idleSince);
    if (idleMs + kSlackMs >= expected)
        return; // the same idle spell
    if (idleMs < kActiveWithinMs) {
        becomeActive();
        return;
    }
    // Input came and went between two looks: it counts once, and a new idle spell begins.
    emit activity();
    becomeIdle(idleMs);
}

bool IdleMonitor::readIdleTime(Kind kind, const QDBusMessage& reply, qint64* idleMs)
{
    // GNOME's idle time is an unsigned 64-bit number, the screen saver's an unsigned 32-bit one.
    const QByteArray expected = kind == Kind::Mutter ? "t" : "u";
    if (reply.signature().toLatin1() == expected) {
        const QVariant value = reply.arguments().first();
        *idleMs =
            kind == Kind::Mutter ? qint64(qMin(value.toULongLong(), qulonglong(LLONG_MAX))) : qint64(value.toUInt());
        return true;
    }
    if (!m_saidWrongType) {
        m_saidWrongType = true;
        emit note(QStringLiteral("The desktop's idle monitor answered %1.%2 with \"%3\", not an idle time; such "
                                 "answers are not used.")
                      .arg(serviceOf(kind), idleMethodOf(kind), reply.signature()));
    }
    return false;
}

void IdleMonitor::whenAnswered(QDBusPendingCallWatcher* call, std::function<void(QDBusPendingCallWatcher*)> onAnswer)
{
    const int generation = m_generation;
    connect(call, &QDBusPendingCallWatcher::finished, this,
            [this, generation, onAnswer = std::move(onAnswer)](QDBusPendingCallWatcher* watcher) {
                watcher->deleteLater();
                if (generation == m_generation)
                    onAnswer(watcher);
            });
}

QDBusPendingCallWatcher* IdleMonitor::callMonitor(Kind kind, const QString& method, const QVariantList& arguments)
{
    const bool mutter = kind == Kind::Mutter;
    QDBusMessage message = QDBusMessage::createMethodCall(mutter ? kMutterService : kScreenSaverService,
                                                          mutter ? kMutterPath : kScreenSaverPath,
                                                          mutter ? kMutterInterface : kScreenSaverInterface, method);
    message.setArguments(arguments);
    return new QDBusPendingCallWatcher(m_bus.asyncCall(message, m_callTimeout), this);
}

} // namespace platform
