#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace support {

// The GNOME compositor's idle monitor as a service of the test's own on a bus the test started:
// the idle time since the test's last input(), user-active watches fired at the next input and
// idle watches fired when the idle time reaches their interval. Either kind can be told never to
// fire, as a compositor that ignores them would. It can be busy at first, as a compositor at login,
// answer every call late, as a loaded one, fire its watches in a flood, as one gone wrong, and give
// answers that are not idle times.
class FakeMutterIdleMonitor : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.Mutter.IdleMonitor")

public:
    // Its own connection to the bus at the address; the user starts out long idle.
    explicit FakeMutterIdleMonitor(const QString& busAddress);
    ~FakeMutterIdleMonitor() override;

    // Takes the service name (and puts the object on the bus), or gives it up as a compositor that ends.
    bool appear();
    void disappear();

    void input();
    void setFiresActiveWatches(bool fires) { m_firesActive = fires; }
    void setFiresIdleWatches(bool fires) { m_firesIdle = fires; }
    // Every GetIdletime asked within this time from the first one is answered only at its end.
    void setBusyAtFirst(int ms) { m_busyMs = ms; }
    // Every call is answered this long after it came, the idle time as it was when asked, and every
    // watch fires as late; a call is in calls() once it is answered.
    void setAnswerDelay(int ms) { m_answerDelay = ms; }
    // WatchFired for every watch it gave and that was not removed, this many signals a second in all,
    // as a compositor that keeps firing them; 0 ends the flood.
    void setWatchFlood(int perSecond);
    // GetIdletime after the first answer gives this value in place of the idle time.
    void setLaterAnswer(const QVariant& value) { m_laterAnswer = value; }
    // The answers to GetIdletime, in order: the idle time, or what was given in its place.
    QVariantList answers() const { return m_answers; }
    // The methods called on it, in order.
    QStringList calls() const { return m_calls; }

public slots:
    Q_SCRIPTABLE qulonglong GetIdletime();
    Q_SCRIPTABLE uint AddIdleWatch(qulonglong interval);
    Q_SCRIPTABLE uint AddUserActiveWatch();
    Q_SCRIPTABLE void RemoveWatch(uint id);

signals:
    Q_SCRIPTABLE void WatchFired(uint id);

private:
    void fire(uint id);
    // Handles the call and sends its answer as late as the answers are.
    void answer(const QVariant& value, const std::function<void()>& handle);

    QDBusConnection m_bus;
    QString m_connectionName;
    QElapsedTimer m_sinceInput;
    qint64 m_idleBefore = 60000;
    uint m_nextId = 1;
    QHash<uint, QTimer*> m_idleWatches;
    QList<uint> m_activeWatches;
    bool m_firesActive = true;
    bool m_firesIdle = true;
    int m_busyMs = 0;
    QElapsedTimer m_sinceFirstCall;
    QVariant m_laterAnswer;
    int m_answerDelay = 0;
    QTimer m_flood;
    int m_floodPerTick = 0;
    QSet<uint> m_given;
    QVariantList m_answers;
    QStringList m_calls;
};

} // namespace support
