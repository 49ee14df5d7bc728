/*
 * Answers idle-monitor calls on a bus connection of its own. The idle time is m_idleBefore (60000
 * ms at first) plus the time since the last input(). Idle watches are single-shot timers that
 * input() restarts; user-active watches are ids fired and dropped at input(). With an answer
 * delay, replies and fires come late through timers. appear() must succeed before any client
 * reaches it.
 */
#include "support/recorder/FakeMutterIdleMonitor.h"

#include <QDBusMessage>
#include <QUuid>

namespace support {

namespace {
const QString kService = QStringLiteral("org.gnome.Mutter.IdleMonitor");
const QString kPath = QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core");
} // namespace

// A fresh UUID names the connection, so several monitors in one process stay apart; the name is
// kept for disconnecting in the destructor.
FakeMutterIdleMonitor::FakeMutterIdleMonitor(const QString& busAddress)
    : m_bus(QDBusConnection::connectToBus(busAddress, QUuid::createUuid().toString()))
    , m_connectionName(m_bus.name())
{
    m_sinceInput.start();
    m_flood.setInterval(10);
    connect(&m_flood, &QTimer::timeout, this, [this] {
        const QList<uint> watches = m_given.values();
        for (int i = 0; i < m_floodPerTick && !watches.isEmpty(); ++i)
            emit WatchFired(watches.at(i % watches.size()));
    });
}

void FakeMutterIdleMonitor::setWatchFlood(int perSecond)
{
    // The timer ticks every 10 ms, 100 times a second, so 250 a second gives 2 a tick, 200 in all;
    // anything under 100 stops the flood.
    m_floodPerTick = perSecond / 100;
    if (m_floodPerTick > 0)
        m_flood.start();
    else
        m_flood.stop();
}

void FakeMutterIdleMonitor::fire(uint id)
{
    if (m_answerDelay <= 0)
        emit WatchFired(id);
    else
        QTimer::singleShot(m_answerDelay, this, [this, id] { emit WatchFired(id); });
}

void FakeMutterIdleMonitor::answer(const QVariant& value, const std::function<void()>& handle)
{
    // With a delayed reply Qt sends nothing for the slot's return value; the timer runs handle
    // first and only then sends, so the watch exists before its id reaches the caller.
    setDelayedReply(true);
    const QDBusMessage reply = message().createReply(value);
    // A loaded compositor gets round to the call only when it answers it.
    QTimer::singleShot(m_answerDelay, this, [this, reply, handle] {
        if (handle)
            handle();
        m_bus.send(reply);
    });
}

FakeMutterIdleMonitor::~FakeMutterIdleMonitor()
{
    disappear();
    QDBusConnection::disconnectFromBus(m_connectionName);
}

bool FakeMutterIdleMonitor::appear()
{
    return m_bus.registerObject(kPath, this,
                                QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportScriptableSignals) &&
           m_bus.registerService(kService);
}

void FakeMutterIdleMonitor::disappear()
{
    m_bus.unregisterService(kService);
    m_bus.unregisterObject(kPath);
    // A compositor that ends takes its watches with it.
    qDeleteAll(m_idleWatches);
    m_idleWatches.clear();
    m_activeWatches.clear();
}

void FakeMutterIdleMonitor::input()
{
    m_idleBefore = 0;
    m_sinceInput.restart();
    // Each idle watch counts its full interval again from now.
    for (QTimer* watch : qAsConst(m_idleWatches))
        watch->start();
    // Copied and cleared before firing, so each user-active watch fires at most once and must be
    // added again.
    const QList<uint> active = m_activeWatches;
    m_activeWatches.clear();
    if (m_firesActive) {
        for (uint id : active)
            fire(id);
    }
}

qulonglong FakeMutterIdleMonitor::GetIdletime()
{
    m_calls << QStringLiteral("GetIdletime");
    if (!m_sinceFirstCall.isValid())
        m_sinceFirstCall.start();
    // For example, busy 500 ms and a call 200 ms after the first: it waits 300 ms and answers the
    // idle time at that moment, not when asked.
    const qint64 busyFor = m_busyMs - m_sinceFirstCall.elapsed();
    if (busyFor > 0) {
        setDelayedReply(true);
        const QDBusMessage call = message();
        QTimer::singleShot(busyFor, this, [this, call] {
            const QVariant idle = qulonglong(m_idleBefore + m_sinceInput.elapsed());
            m_answers << idle;
            m_bus.send(call.createReply(idle));
        });
        return 0;
    }
    // Only after a first answer is recorded; this value goes out at once, whatever the answer
    // delay.
    if (m_laterAnswer.isValid() && !m_answers.isEmpty()) {
        setDelayedReply(true);
        m_answers << m_laterAnswer;
        m_bus.send(message().createReply(m_laterAnswer));
        return 0;
    }
    const qulonglong idle = qulonglong(m_idleBefore + m_sinceInput.elapsed());
    m_answers << idle;
    if (m_answerDelay > 0)
        answer(idle, nullptr);
    return idle;
}

uint FakeMutterIdleMonitor::AddIdleWatch(qulonglong interval)
{
    // The id counts as given at once, so a flood can fire it before a delayed watch exists.
    const uint id = m_nextId++;
    m_given.insert(id);
    const auto add = [this, id, interval] {
        m_calls << QStringLiteral("AddIdleWatch");
        auto* watch = new QTimer(this);
        watch->setSingleShot(true);
        watch->setInterval(int(interval));
        connect(watch, &QTimer::timeout, this, [this, id] {
            if (m_firesIdle)
                fire(id);
        });
        m_idleWatches.insert(id, watch);
    };
    if (m_answerDelay > 0)
        answer(id, add);
    else
        add();
    return id;
}

uint FakeMutterIdleMonitor::AddUserActiveWatch()
{
    const uint id = m_nextId++;
    m_given.insert(id);
    const auto add = [this, id] {
        m_calls << QStringLiteral("AddUserActiveWatch");
        m_activeWatches << id;
    };
    if (m_answerDelay > 0)
        answer(id, add);
    else
        add();
    return id;
}

void FakeMutterIdleMonitor::RemoveWatch(uint id)
{
    m_calls << QStringLiteral("RemoveWatch");
    m_given.remove(id);
    delete m_idleWatches.take(id);
    m_activeWatches.removeAll(id);
}

} // namespace support
