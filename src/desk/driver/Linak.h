#pragma once

#include "desk/driver/Base.h"
#include "platform/hid/HidDevice.h"

#include <memory>

class QTimer;

namespace desk::driver {

// An electric desk with a Linak control box behind its USB cable (feature reports 3, 4 and 5).
// Every call blocks the GUI thread until the cable answered.
class Linak : public Base
{
    Q_OBJECT

public:
    static constexpr int kVendorId = 0x12D3;
    static constexpr int kProductId = 2;

    Linak(QObject* parent, std::shared_ptr<platform::HidBus> bus);
    ~Linak() override;

    int type() const override { return static_cast<int>(DriverType::Linak); }
    QString name() const override;
    int productId() const override { return kProductId; }
    int vendorId() const override { return kVendorId; }
    QString device() const override { return m_path; }
    bool isOpen() const override;
    bool isConnected() const override { return m_connected; }
    bool isMoving() const override { return m_moving; }
    quint16 moveSource() const override { return m_moveSource; }

    bool open(const QString& device) override;
    void close() override;
    void moveUp() override;
    void moveDown() override;
    void goTo(int height) override;
    void moveTo(int height) override;
    void stop() override;
    void refresh() override;
    void setHeightShown(bool shown) override;
    QString openFailure() const override { return m_openFailure; }

    // Seams for tests: the 20 ms poll, the poll of a desk at rest (1 s) and the 10 ms pause
    // between retries of a failed call.
    void setPollInterval(int milliseconds) { m_pollInterval = milliseconds; }
    void setRestPollInterval(int milliseconds) { m_restPollInterval = milliseconds; }
    void setRetryPause(int milliseconds) { m_retryPause = milliseconds; }
    // The pace the desk is read at now.
    int queryInterval() const;

    // A height the control box takes as a go-to target rather than a command or nonsense.
    static bool isValidTarget(int height);

public slots:
    void onTimerQueryTimeout();
    void onTimerMoveTimeout();

private:
    struct Status
    {
        bool ok = false;
        int height = -1;
    };

    Status readStatus();
    void query();
    // A go-to that has not yet shown any height change, within the time a slow box takes to start.
    bool awaitingGoToStart() const;
    void sendCommand(quint16 value);
    // Sends the stop until the box takes it, a few times within about 100 ms; true when it did.
    bool sendStop();
    void sendPosition(int height);
    bool sendValue(quint16 value);
    void restartQueryTimer();
    // Not moving, no move asked or owed, no window showing the height: read less often.
    bool isResting() const;
    // Lets go of the handle and forgets the desk's state; the timers are the caller's.
    void release();
    void pauseBeforeRetry() const;

    QTimer* m_queryTimer;
    QTimer* m_moveTimer;
    std::shared_ptr<platform::HidBus> m_bus;
    QString m_path;
    std::unique_ptr<platform::HidDevice> m_device;
    bool m_connected = false;
    bool m_moving = false;
    bool m_busy = false;
    // A move command or go-to was sent and no stop has reached the box since: the desk may
    // still be running, whatever the height readings say.
    bool m_driving = false;
    // The last stop did not get through: the next poll that reaches the box sends it again.
    bool m_stopOwed = false;
    int m_target = 0;
    quint16 m_moveSource = 0;
    int m_quietPolls = 0;
    qint64 m_moveStartedAt = 0;
    // The go-to in progress has changed the height at least once.
    bool m_goToStarted = false;
    // Polls left at full pace after a refresh or a window that stopped showing the height.
    int m_fastPolls = 0;
    bool m_heightShown = false;
    QString m_openFailure;
    int m_pollInterval = 20;
    int m_restPollInterval = 1000;
    int m_retryPause = 10;
};

} // namespace desk::driver
