/*
 * Declares the sit-stand machine, a single process-wide instance built on MachineBreak that
 * implements MachineInterface. MachineBreak supplies the states, timers and switching, and this
 * class adds the desk position, start preference, timer mode, standby and the snapshot methods.
 * The desk position and timer mode setters normalise their values, while the start position and
 * standby are stored as given.
 */
#pragma once

#include "state/MachineBreak.h"
#include "state/postura/MachineInterface.h"

namespace state::postura {

// The program's one state machine: the sit-stand states, their timers and the take, postpone
// and ignore requests. Its rules live in StateHost, whose slots doInitialize connects.
class Machine : public MachineBreak, public virtual MachineInterface
{
public:
    static Machine& instance();

    explicit Machine(QObject* parent = nullptr);

    void doInitialize(QObject* host) override;
    void updateTimers() override;

    bool canTake() const override;
    void takeNow() override;
    bool canPostpone() const override;
    void postpone() override;
    bool isPrompting() const override;
    void ignore() override;
    bool isSuspended() const override { return m_standby; }

    ushort deskPosition() const override { return m_deskPosition; }
    void setDeskPosition(ushort position) override;
    ushort startPosition() const override { return m_startPosition; }
    void setStartPosition(ushort position) override { m_startPosition = position; }
    ushort timerMode() const override { return m_timerMode; }
    void setTimerMode(ushort mode) override;
    void setStandby(bool standby) override { m_standby = standby; }

    QByteArray toByteArray() const override;
    void fromByteArray(const QByteArray& data) override;

private:
    bool restoreTimers(const QList<QByteArray>& fields);
    void clearAfterInvalidData();

    // Starts as the wrong position (0) until a setter or a restore changes it.
    ushort m_deskPosition = 0;
    ushort m_startPosition = 0;
    ushort m_timerMode = 0;
    // While this is set, canTake refuses, and through isSuspended the host's posture rules do not
    // raise the warning.
    bool m_standby = false;
};

} // namespace state::postura
