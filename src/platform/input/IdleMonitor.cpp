#include "platform/input/IdleMonitor.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>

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

QString serviceOf(IdleMonitor::Kind kind)
{
    return kind == IdleMonitor::Kind::Mutter ? kMutterService : kScreenSaverService;
}

} // namespace

IdleMonitor::IdleMonitor(const QDBusConnection& bus, QObject* parent)
    : QObject(parent)
    , m_bus(bus)
{
    connect(&m_poll, &QTimer::timeout, this, &IdleMonitor::onPoll);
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
    if (m_kind == Kind::None && !newOwner.isEmpty())
        probe();
}

void IdleMonitor::probe()
{
    if (m_probing)
        return;
    m_probing = true;
    whenAnswered(callMonitor(Kind::Mutter, QStringLiteral("GetIdletime")), [this](QDBusPendingCallWatcher* watcher) {
        const QDBusPendingReply<qulonglong> reply = *watcher;
        if (reply.isValid())
            use(Kind::Mutter, qint64(reply.value()));
        else
            probeScreenSaver();
    });
}

void IdleMonitor::probeScreenSaver()
{
    whenAnswered(callMonitor(Kind::ScreenSaver, QStringLiteral("GetSessionIdleTime")),
                 [this](QDBusPendingCallWatcher* watcher) {
                     const QDBusPendingReply<uint> reply = *watcher;
                     if (reply.isValid()) {
                         use(Kind::ScreenSaver, qint64(reply.value()));
                         return;
                     }
                     m_probing = false;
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
    if (idleMs < kActiveWithinMs)
        becomeActive();
    else
        becomeIdle(idleMs);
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
    m_idleClock.restart();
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
    QDBusPendingCallWatcher* call =
        callMonitor(kind, kind == Kind::Mutter ? QStringLiteral("GetIdletime") : QStringLiteral("GetSessionIdleTime"));
    whenAnswered(call, [this, kind](QDBusPendingCallWatcher* watcher) {
        m_asking = false;
        const QDBusMessage reply = watcher->reply();
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            // No answer is no evidence of input.
            if (m_active)
                becomeIdle(kActiveWithinMs);
            return;
        }
        const QVariant value = reply.arguments().first();
        onIdleTime(kind == Kind::Mutter ? qint64(value.toULongLong()) : qint64(value.toUInt()));
    });
}

void IdleMonitor::onIdleTime(qint64 idleMs)
{
    if (m_active) {
        if (idleMs < kActiveWithinMs)
            emit activity();
        else
            becomeIdle(idleMs);
        return;
    }
    const qint64 expected = m_idleAtStart + m_idleClock.elapsed();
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
