#pragma once

#include <QObject>

namespace state::postura {

class MachineInterface;
struct Posture;

// The sit-stand rules: one slot per state signal, run on the machine's pulse and on switches.
// Its parent must be the machine, which it drives through the machine's interface only.
class StateHost : public QObject
{
    Q_OBJECT

public:
    explicit StateHost(QObject* machine);

public slots:
    void onStartPulse();
    void onSittingEnter();
    void onSittingPulse();
    void onSittingLeave();
    void onStandingEnter();
    void onStandingPulse();
    void onStandingLeave();
    void onWrongEnter();
    void onWrongPulse();
    void onWrongLeave();
    void onWarningEnter();
    void onWarningPulse();
    void onWarningLeave();
    void onWrongStandbyEnter();
    void onWrongStandbyPulse();
    void onWrongStandbyLeave();
    void onErrorStandbyEnter();
    void onErrorStandbyPulse();
    void onErrorStandbyLeave();

private:
    void enterPosture(const Posture& posture);
    void pulsePosture(const Posture& posture);
    void leavePosture(const Posture& posture);
    void takeBreak(const Posture& posture);
    void creditPause(const Posture& posture);

    MachineInterface* m_machine;
};

} // namespace state::postura
