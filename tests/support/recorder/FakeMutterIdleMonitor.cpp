#include "support/recorder/FakeMutterIdleMonitor.h"

#include <QDBusMessage>
#include <QUuid>

namespace support {

namespace {
const QString kService = QStringLiteral("org.gnome.Mutter.IdleMonitor");
const QString kPath = QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core");
} // namespace

FakeMutterIdleMonitor::FakeMutterIdleMonitor(const QString& busAddress)
    : m_bus(QDBusConnection::connectToBus(busAddress, QUuid::createUuid().toString()))
    , m_connectionName(m_bus.name())
{
    m_sinceInput.start();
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
    for (QTimer* watch : qAsConst(m_idleWatches))
        watch->start();
    const QList<uint> active = m_activeWatches;
    m_activeWatches.clear();
    if (m_firesActive) {
        for (uint id : active)
            emit WatchFired(id);
    }
}

qulonglong FakeMutterIdleMonitor::GetIdletime()
{
    m_calls << QStringLiteral("GetIdletime");
    if (!m_sinceFirstCall.isValid())
        m_sinceFirstCall.start();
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
    if (m_laterAnswer.isValid() && !m_answers.isEmpty()) {
        setDelayedReply(true);
        m_answers << m_laterAnswer;
        m_bus.send(message().createReply(m_laterAnswer));
        return 0;
    }
    const qulonglong idle = qulonglong(m_idleBefore + m_sinceInput.elapsed());
    m_answers << idle;
    return idle;
}

uint FakeMutterIdleMonitor::AddIdleWatch(qulonglong interval)
{
    m_calls << QStringLiteral("AddIdleWatch");
    const uint id = m_nextId++;
    auto* watch = new QTimer(this);
    watch->setSingleShot(true);
    watch->setInterval(int(interval));
    connect(watch, &QTimer::timeout, this, [this, id] {
        if (m_firesIdle)
            emit WatchFired(id);
    });
    m_idleWatches.insert(id, watch);
    return id;
}

uint FakeMutterIdleMonitor::AddUserActiveWatch()
{
    m_calls << QStringLiteral("AddUserActiveWatch");
    const uint id = m_nextId++;
    m_activeWatches << id;
    return id;
}

void FakeMutterIdleMonitor::RemoveWatch(uint id)
{
    m_calls << QStringLiteral("RemoveWatch");
    delete m_idleWatches.take(id);
    m_activeWatches.removeAll(id);
}

} // namespace support
