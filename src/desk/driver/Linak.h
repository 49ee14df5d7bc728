#pragma once

#include "desk/driver/Base.h"
#include "platform/hid/HidDevice.h"

#include <QAtomicInt>

#include <functional>
#include <memory>
#include <optional>

class QTimer;

namespace desk::driver {

// An electric desk with a Linak control box behind its USB cable (feature reports 3, 4 and 5).
// The calls to the cable are made where the desk's calls run (core::Location::Desk), one at a time,
// and their answers come back to this thread; a cable that does not answer holds that thread, never
// this one. A command asked while a call is under way waits for that one call only: no read is
// asked while another call is under way or a command waits, and a read that is retrying gives up
// its retries for a waiting command.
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

    // Where the cable's calls are made off this thread, false at first: the answer comes to openThen.
    bool open(const QString& device) override;
    void openThen(const QString& device, std::function<void(bool)> done) override;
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
    // A call to the cable is under way, or the cable is being opened.
    bool isCalling() const { return m_calling || m_opening; }

    // A height the control box takes as a go-to target rather than a command or nonsense.
    static bool isValidTarget(int height);

public slots:
    void onTimerQueryTimeout();
    void onTimerMoveTimeout();

private:
    // What one call to the cable came back with.
    struct Answer
    {
        bool ok = false;
        // A status read that gave up its retries for a command that waits.
        bool cutShort = false;
        int height = -1;
        // Failed tries of a stop before the one that got through, or all of them.
        int failedTries = 0;
        // What a call threw, for the log.
        QString exception;
        bool unknownException = false;
    };
    using Call = std::function<Answer(platform::HidDevice&)>;
    using Then = std::function<void()>;

    // Makes the call where the cable's calls run and then done with its answer here; an answer that
    // comes after the cable was let go is dropped. Nothing else may be under way.
    void callCable(Call call, std::function<void(const Answer&)> done);
    void readStatus(std::function<void(const Answer&)> done);
    void query(Then then = nullptr);
    void onStatus(const Answer& status, Then then);
    // The cable opened here or on the desk's thread: the desk is read before the open is answered.
    void onOpened(const QString& device, bool initialised);
    // A go-to that has not yet shown any height change, within the time a slow box takes to start.
    bool awaitingGoToStart() const;
    void sendCommand(quint16 value);
    void sendNow(quint16 value);
    // Sends the stop, a few times within about 100 ms until the box takes it.
    void stopThen(Then then);
    void sendPosition(int height, Then then);
    // A command that waited for the call under way goes out now.
    void sendWaitingCommand();
    void wait(quint16 value);
    void restartQueryTimer();
    // Not moving, no move asked or owed, no window showing the height: read less often.
    bool isResting() const;
    // Lets go of the handle and forgets the desk's state; the timers are the caller's.
    void release();

    QTimer* m_queryTimer;
    QTimer* m_moveTimer;
    std::shared_ptr<platform::HidBus> m_bus;
    QString m_path;
    std::shared_ptr<platform::HidDevice> m_device;
    bool m_connected = false;
    bool m_moving = false;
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
    // One call to the cable at a time; an answer is for the session it was asked in.
    bool m_calling = false;
    bool m_opening = false;
    int m_session = 0;
    std::function<void(bool)> m_openDone;
    // The command that waits for the call under way (a later one replaces it), and the flag that
    // tells a retrying status read on the desk's thread to give up.
    std::optional<quint16> m_waitingCommand;
    std::shared_ptr<QAtomicInt> m_commandWaits = std::make_shared<QAtomicInt>(0);
    int m_pollInterval = 20;
    int m_restPollInterval = 1000;
    int m_retryPause = 10;
};

} // namespace desk::driver
