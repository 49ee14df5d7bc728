#include "platform/input/IdleMonitor.h"

#include <QCoreApplication>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>

#include <climits>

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
constexpr int kCallTimeoutMs = 10000;
// An answer that took longer than this may tell of input that is no longer recent: it is dropped.
constexpr qint64 kLateMs = kActiveWithinMs;
// A monitor that did not answer in time is asked again after this.
constexpr int kRetryMs = 5000;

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
    m_retry.setSingleShot(true);
    m_retry.setInterval(kRetryMs);
    connect(&m_retry, &QTimer::timeout, this, &IdleMonitor::probe);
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
    m_kind = Kind::None;
    m_probing = false;
    m_active = false;
    m_asking = false;
    m_idleWatch = 0;
    m_activeWatch = 0;
}

void IdleMonitor::onServiceOwnerChanged(const QString& service, const QString& oldOwner, const QString& newOwner)
{
    if (m_kind != Kind::None && service == serviceOf(m_kind) && !oldOwner.isEmpty())
        lose();
    if (m_kind == Kind::None && !newOwner.isEmpty() && !m_retry.isActive())
        probe();
}

void IdleMonitor::probe()
{
    if (m_probing)
        return;
    m_probing = true;
    const qint64 sentAt = m_clock.elapsed();
    whenAnswered(callMonitor(Kind::Mutter, idleMethodOf(Kind::Mutter)),
                 [this, sentAt](QDBusPendingCallWatcher* watcher) {
                     const QDBusMessage reply = watcher->reply();
                     qint64 idleMs = 0;
                     if (reply.type() == QDBusMessage::ReplyMessage && readIdleTime(Kind::Mutter, reply, &idleMs))
                         use(Kind::Mutter, idleMs, m_clock.elapsed() - sentAt <= kLateMs);
                     else
                         probeScreenSaver(isBusy(reply));
                 });
}

void IdleMonitor::probeScreenSaver(bool mutterBusy)
{
    const qint64 sentAt = m_clock.elapsed();
    whenAnswered(callMonitor(Kind::ScreenSaver, idleMethodOf(Kind::ScreenSaver)),
                 [this, sentAt, mutterBusy](QDBusPendingCallWatcher* watcher) {
                     const QDBusMessage reply = watcher->reply();
                     qint64 idleMs = 0;
                     if (reply.type() == QDBusMessage::ReplyMessage &&
                         readIdleTime(Kind::ScreenSaver, reply, &idleMs)) {
                         use(Kind::ScreenSaver, idleMs, m_clock.elapsed() - sentAt <= kLateMs);
                         return;
                     }
                     m_probing = false;
                     if (mutterBusy || isBusy(reply)) {
                         // A compositor busy at login answers later: ask until it does.
                         if (!m_saidBusy) {
                             m_saidBusy = true;
                             emit note(QStringLiteral("The desktop's idle monitor does not answer yet; it is asked "
                                                      "again every %1 s.")
                                           .arg(m_retry.interval() / 1000.0));
                         }
                         m_retry.start();
                         return;
                     }
                     if (!m_saidAbsent) {
                         m_saidAbsent = true;
                         emit note(QStringLiteral(
                             "No idle monitor of the desktop on the session bus: keyboard and mouse activity "
                             "is seen only in X11 programs."));
                     }
                 });
}

void IdleMonitor::use(Kind kind, qint64 idleMs, bool fresh)
{
    m_probing = false;
    m_kind = kind;
    emit note(QStringLiteral("Keyboard and mouse activity is read from the desktop's idle monitor (%1).")
                  .arg(serviceOf(kind)));
    if (kind == Kind::Mutter) {
        m_bus.connect(kMutterService, kMutterPath, kMutterInterface, QStringLiteral("WatchFired"), this,
                      SLOT(onWatchFired(uint)));
        whenAnswered(callMonitor(Kind::Mutter, QStringLiteral("AddIdleWatch"), {qulonglong(kActiveWithinMs)}),
                     [this](QDBusPendingCallWatcher* watcher) {
                         const QDBusPendingReply<uint> reply = *watcher;
                         if (reply.isValid())
                             m_idleWatch = reply.value();
                     });
    }
    // A late first answer may tell of input long past: the user counts as idle until a watch or a
    // later answer shows input.
    if (fresh && idleMs < kActiveWithinMs)
        becomeActive();
    else
        becomeIdle(qMax(idleMs, kActiveWithinMs));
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
    if (m_kind == Kind::Mutter) {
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
                     if (reply.isValid())
                         m_activeWatch = reply.value();
                     else if (!m_active)
                         m_poll.start(kScreenSaverIdlePollMs); // nothing would wake us: ask instead
                 });
}

void IdleMonitor::onWatchFired(uint id)
{
    if (m_kind != Kind::Mutter || id == 0)
        return;
    if (id == m_activeWatch) {
        // A user-active watch fires once and is gone.
        m_activeWatch = 0;
        if (!m_active)
            becomeActive();
    } else if (id == m_idleWatch) {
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
    if (m_asking || m_kind == Kind::None)
        return;
    m_asking = true;
    const Kind kind = m_kind;
    const qint64 sentAt = m_clock.elapsed();
    whenAnswered(callMonitor(kind, idleMethodOf(kind)), [this, kind, sentAt](QDBusPendingCallWatcher* watcher) {
        m_asking = false;
        const QDBusMessage reply = watcher->reply();
        qint64 idleMs = 0;
        if (reply.type() != QDBusMessage::ReplyMessage || !readIdleTime(kind, reply, &idleMs)) {
            // No answer is no evidence of input.
            if (m_active)
                becomeIdle(kActiveWithinMs);
            return;
        }
        // A late answer (our event loop was busy, a save for one) says nothing about now: the next
        // look decides.
        if (m_clock.elapsed() - sentAt > kLateMs)
            return;
        onIdleTime(idleMs, sentAt);
    });
}

void IdleMonitor::onIdleTime(qint64 idleMs, qint64 sentAt)
{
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
    return new QDBusPendingCallWatcher(m_bus.asyncCall(message, kCallTimeoutMs), this);
}

} // namespace platform
