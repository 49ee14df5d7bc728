#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <vector>

class QObject;

namespace state {

// What the rest of the program may ask of a state machine; nothing else is reachable from outside.
class MachineInterface
{
public:
    virtual ~MachineInterface() = default;

    virtual void onPulse() = 0;
    virtual void onActivity() = 0;

    virtual void doInitialize(QObject* host) = 0;
    virtual void doStart() = 0;
    virtual void doSwitchTo(ushort state) = 0;
    virtual void doSwitchBack() = 0;

    virtual bool isEnabled() const = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual ushort currentState() const = 0;
    virtual ushort previousState() const = 0;

    virtual std::vector<int> timerIds() const = 0;
    virtual quint32 timerValue(ushort id) const = 0;
    virtual void setTimerValue(ushort id, quint32 count) = 0;
    virtual bool isTimerActive(ushort id) const = 0;
    virtual void deactivateTimer(ushort id) = 0;
    virtual void activateTimer(ushort id) = 0;
    virtual void resetTimer(ushort id) = 0;
    virtual quint32 timerLimit(ushort id) const = 0;
    virtual void setTimerLimit(ushort id, quint32 limit) = 0;
    virtual bool isTimerExpired(ushort id) const = 0;
    virtual void updateTimers() = 0;

    virtual bool isTransitionAllowed(ushort from, ushort to) const = 0;
    virtual bool hasActivity() const = 0;

    // slot is a SLOT(...) signature; false when Qt refused the connection.
    virtual bool connectStateChanged(QObject* receiver, const char* slot) = 0;
    virtual bool connectUpdated(QObject* receiver, const char* slot) = 0;
    virtual bool connectCustomSignal(QObject* receiver, const char* slot) = 0;
    // Emits the machine's customSignal(ushort); the machine's Qt signal of the same name implements it.
    virtual void customSignal(ushort id) = 0;

    virtual QByteArray toByteArray() const = 0;
    virtual void fromByteArray(const QByteArray& data) = 0;
};

} // namespace state
