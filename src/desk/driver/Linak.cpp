#include "desk/driver/Linak.h"

#include "core/Clock.h"
#include "core/Log.h"
#include "desk/DeskCalls.h"
#include "desk/HidOpenFailure.h"

#include <QThread>
#include <QTimer>

namespace desk::driver {

namespace {
const core::Log log("desk.driver.Linak");

constexpr unsigned char kReportInitialise = 3;
constexpr unsigned char kReportStatus = 4;
constexpr unsigned char kReportCommand = 5;
constexpr quint16 kMoveUp = 0x8000;
constexpr quint16 kMoveDown = 0x7FFF;
constexpr quint16 kStop = 0x8001;
constexpr int kInitialiseAttempts = 10;
constexpr int kStatusAttempts = 20;
constexpr int kStopAttempts = 5;
constexpr int kQuietPollsBeforeStop = 10;
// Readings from here up are no height the box can have; 0 is the desk at its lowest.
constexpr int kInvalidHeight = 20000;
constexpr int kMinimumTarget = 0;
constexpr int kMaximumTarget = kInvalidHeight - 1;
// A go-to still running after this long has lost its way; the desk is stopped.
constexpr qint64 kMaximumGoToMilliseconds = 60000;
// Some control boxes take this long to set the desk going after a go-to command.
constexpr qint64 kGoToStartGraceMilliseconds = 2000;

platform::HidReport commandReport(quint16 value)
{
    platform::HidReport report{};
    report[0] = kReportCommand;
    report[1] = static_cast<unsigned char>(value & 0xFF);
    report[2] = static_cast<unsigned char>(value >> 8);
    return report;
}

void logUnknownException()
{
    log.error("Unknown exception.");
}

void pause(int milliseconds)
{
    if (milliseconds > 0)
        QThread::msleep(static_cast<unsigned long>(milliseconds));
}

// The cable as an open gave it, made and initialised on the desk's thread.
struct Opened
{
    std::shared_ptr<platform::HidDevice> device;
    platform::HidOpenError error = platform::HidOpenError::None;
    QString message;
    bool initialised = false;
    QString exception;
    bool unknownException = false;
};
} // namespace

Linak::Linak(QObject* parent, std::shared_ptr<platform::HidBus> bus)
    : Base(parent, 25, 31)
    , m_queryTimer(new QTimer(this))
    , m_moveTimer(new QTimer(this))
    , m_bus(std::move(bus))
{
    m_queryTimer->setObjectName(QStringLiteral("queryTimer"));
    m_moveTimer->setObjectName(QStringLiteral("moveTimer"));
    connect(m_queryTimer, SIGNAL(timeout()), this, SLOT(onTimerQueryTimeout()));
    connect(m_moveTimer, SIGNAL(timeout()), this, SLOT(onTimerMoveTimeout()));
}

Linak::~Linak()
{
    close();
}

QString Linak::name() const
{
    return tr("Linak desk");
}

bool Linak::isOpen() const
{
    return !m_path.isEmpty() && m_device;
}

bool Linak::isValidTarget(int height)
{
    // The command values lie above the range already; they are named so no change of the range lets them in.
    return height >= kMinimumTarget && height <= kMaximumTarget && height != kMoveDown && height != kMoveUp &&
           height != kStop;
}

bool Linak::open(const QString& device)
{
    const auto answer = std::make_shared<std::optional<bool>>();
    openThen(device, [answer](bool opened) { *answer = opened; });
    return answer->value_or(false);
}

void Linak::openThen(const QString& device, std::function<void(bool)> done)
{
    if (isOpen()) {
        done(true);
        return;
    }
    if (m_opening) {
        done(false);
        return;
    }
    m_openFailure.clear();
    m_path = device;
    m_opening = true;
    m_openDone = std::move(done);
    const int session = ++m_session;
    if (m_device) {
        // Still held from an opening whose desk did not answer: read it again.
        onOpened(device, true);
        return;
    }
    const std::shared_ptr<platform::HidBus> bus = m_bus;
    const int retryPause = m_retryPause;
    callDesk(
        *m_bus, this,
        [bus, device, retryPause]() {
            Opened opened;
            try {
                platform::HidOpenResult result = bus->open(device);
                opened.error = result.error;
                opened.message = result.message;
                if (!result.device)
                    return opened;
                opened.device = std::shared_ptr<platform::HidDevice>(std::move(result.device));
                platform::HidReport initialise{};
                initialise[0] = kReportInitialise;
                initialise[1] = 0x04;
                initialise[2] = 0x00;
                initialise[3] = 0xFB;
                for (int attempt = 0; attempt < kInitialiseAttempts && !opened.initialised; ++attempt) {
                    opened.initialised = opened.device->setFeatureReport(initialise);
                    if (!opened.initialised && attempt + 1 < kInitialiseAttempts)
                        pause(retryPause);
                }
                if (!opened.initialised)
                    opened.device->close();
            } catch (const std::exception& exception) {
                opened.exception = QString::fromLocal8Bit(exception.what());
            } catch (...) {
                opened.unknownException = true;
            }
            return opened;
        },
        [this, session, device](const Opened& opened) {
            if (session != m_session) {
                // Closed while it opened: the handle is let go where it was made.
                if (const std::shared_ptr<platform::HidDevice> handle = opened.device)
                    callDeskAndForget(*m_bus, [handle] { handle->close(); });
                return;
            }
            if (!opened.exception.isEmpty() || opened.unknownException) {
                if (opened.unknownException)
                    logUnknownException();
                else
                    log.error("Exception: %1", opened.exception);
                if (const std::shared_ptr<platform::HidDevice> handle = opened.device)
                    callDeskAndForget(*m_bus, [handle] { handle->close(); });
                m_path.clear();
                m_opening = false;
                if (auto done = std::exchange(m_openDone, nullptr))
                    done(false);
                return;
            }
            if (!opened.device) {
                platform::HidOpenResult result;
                result.error = opened.error;
                result.message = opened.message;
                log.error("Cannot open desk cable %1: %2.", device, describeOpenFailure(result));
                m_path.clear();
                m_opening = false;
                if (auto done = std::exchange(m_openDone, nullptr))
                    done(false);
                return;
            }
            m_device = opened.device;
            onOpened(device, opened.initialised);
        });
}

void Linak::onOpened(const QString&, bool initialised)
{
    const auto finish = [this](bool result) {
        m_opening = false;
        if (auto done = std::exchange(m_openDone, nullptr))
            done(result);
    };
    if (!initialised) {
        m_openFailure = QStringLiteral("it refused initialisation");
        release();
        finish(false);
        return;
    }
    // The height kept from an earlier opening is stale (the desk may have been moved while the cable was
    // out): the first reading is no movement, listeners hear of it through the controller's connection.
    setPosition(-1);
    m_fastPolls = kQuietPollsBeforeStop + 1;
    const int session = m_session;
    query([this, session, finish] {
        if (session != m_session)
            return;
        if (!isConnected()) {
            // A desk without power: its cable opens and takes reports, but gives no status.
            m_openFailure = QStringLiteral("it gives no status (has the desk power?)");
            finish(false);
            return;
        }
        m_queryTimer->start(queryInterval());
        finish(true);
    });
}

void Linak::close()
{
    if (m_opening && !m_device) {
        // The open under way is dropped with its answer.
        ++m_session;
        m_opening = false;
        m_openDone = nullptr;
        m_path.clear();
        return;
    }
    m_opening = false;
    m_openDone = nullptr;
    if (!isOpen() && !m_device)
        return;
    const bool running = m_moving || m_driving || m_moveTimer->isActive();
    m_queryTimer->stop();
    m_moveTimer->stop();
    // Releasing the cable must not leave the desk running. The stop goes out before the handle is
    // let go, after the one call that may be under way: nothing else is asked of the cable before it.
    if (running) {
        log.debug("Stopping the desk before releasing the cable.");
        const std::shared_ptr<platform::HidDevice> device = m_device;
        const int retryPause = m_retryPause;
        callDeskAndForget(*m_bus, [device, retryPause] {
            try {
                for (int attempt = 0; attempt < kStopAttempts; ++attempt) {
                    if (device->setFeatureReport(commandReport(kStop)))
                        return;
                    if (attempt + 1 < kStopAttempts)
                        pause(retryPause);
                }
            } catch (...) {
            }
        });
    }
    release();
}

void Linak::release()
{
    ++m_session;
    if (const std::shared_ptr<platform::HidDevice> device = std::move(m_device)) {
        callDeskAndForget(*m_bus, [device] {
            try {
                device->close();
            } catch (...) {
            }
        });
    }
    m_device.reset();
    m_path.clear();
    m_connected = false;
    m_moving = false;
    m_driving = false;
    m_stopOwed = false;
    m_calling = false;
    m_waitingCommand.reset();
    // A status read still retrying for the session that ends gives up at its next try, so that the
    // stop and the release queued behind it reach the cable; the next session has a flag of its own.
    m_commandWaits->storeRelease(1);
    m_commandWaits = std::make_shared<QAtomicInt>(0);
}

void Linak::callCable(Call call, std::function<void(const Answer&)> done)
{
    m_calling = true;
    const int session = m_session;
    const std::shared_ptr<platform::HidDevice> device = m_device;
    callDesk(
        *m_bus, this,
        [device, call = std::move(call)]() {
            Answer answer;
            try {
                answer = call(*device);
            } catch (const std::exception& exception) {
                answer.ok = false;
                answer.exception = QString::fromLocal8Bit(exception.what());
            } catch (...) {
                answer.ok = false;
                answer.unknownException = true;
            }
            return answer;
        },
        [this, session, done = std::move(done)](const Answer& answer) {
            if (session != m_session)
                return;
            m_calling = false;
            if (answer.unknownException)
                logUnknownException();
            else if (!answer.exception.isEmpty())
                log.error("Exception: %1", answer.exception);
            done(answer);
            sendWaitingCommand();
        });
}

void Linak::wait(quint16 value)
{
    // A later command replaces one that has not gone out yet: the last thing asked is what the desk does.
    m_waitingCommand = value;
    m_commandWaits->storeRelease(1);
}

void Linak::sendWaitingCommand()
{
    if (m_calling || !m_waitingCommand || !m_device)
        return;
    const quint16 value = *m_waitingCommand;
    m_waitingCommand.reset();
    m_commandWaits->storeRelease(0);
    if (value == kStop)
        stopThen(nullptr);
    else
        sendNow(value);
}

void Linak::moveUp()
{
    sendCommand(kMoveUp);
}

void Linak::moveDown()
{
    sendCommand(kMoveDown);
}

void Linak::stop()
{
    stopThen(nullptr);
}

void Linak::stopThen(Then then)
{
    m_queryTimer->stop();
    m_moveTimer->stop();
    if (!m_device) {
        if (then)
            then();
        return;
    }
    if (m_calling) {
        // After the one call under way, before anything else.
        wait(kStop);
        if (then)
            then();
        return;
    }
    const int retryPause = m_retryPause;
    callCable(
        [retryPause](platform::HidDevice& device) {
            Answer answer;
            for (int attempt = 0; attempt < kStopAttempts && !answer.ok; ++attempt) {
                answer.ok = device.setFeatureReport(commandReport(kStop));
                if (!answer.ok) {
                    ++answer.failedTries;
                    if (attempt + 1 < kStopAttempts)
                        pause(retryPause);
                }
            }
            return answer;
        },
        [this, then](const Answer& answer) {
            if (answer.failedTries > 0 && answer.exception.isEmpty() && !answer.unknownException)
                log.error("The desk did not take the stop command; sending it again.");
            if (answer.ok) {
                m_driving = false;
                m_stopOwed = false;
            } else {
                // Still driving: the next poll that reaches the box, or the close, sends it again.
                if (answer.exception.isEmpty() && !answer.unknownException)
                    log.error("The desk did not take the stop command after %1 attempts.", kStopAttempts);
                m_stopOwed = true;
            }
            restartQueryTimer();
            if (then)
                then();
        });
}

void Linak::goTo(int height)
{
    if (!isValidTarget(height)) {
        log.error("Refusing to send the desk to %1: not a height.", height);
        return;
    }
    if (!isOpen())
        return;
    m_queryTimer->stop();
    m_driving = true;
    m_stopOwed = false;
    sendPosition(height, [this] { restartQueryTimer(); });
}

void Linak::moveTo(int height)
{
    if (!isValidTarget(height)) {
        log.error("Refusing to move the desk to %1: not a height.", height);
        return;
    }
    if (m_moveTimer->isActive() || !isOpen())
        return;
    log.debug("Moving the desk to %1.", height);
    m_target = height;
    // A go-to that never sees the height change is ended by the quiet polls once its start
    // grace is over.
    m_quietPolls = 0;
    m_goToStarted = false;
    m_driving = true;
    m_stopOwed = false;
    m_moveStartedAt = core::Clock::currentMSecsSinceEpoch();
    m_queryTimer->stop();
    m_moveTimer->start(m_pollInterval);
}

void Linak::onTimerQueryTimeout()
{
    if (!isOpen())
        return;
    query();
    if (m_queryTimer->isActive() && m_queryTimer->interval() != queryInterval())
        m_queryTimer->start(queryInterval());
}

void Linak::refresh()
{
    if (!isOpen() || m_calling || m_moveTimer->isActive())
        return;
    m_fastPolls = kQuietPollsBeforeStop + 1;
    query();
    restartQueryTimer();
}

void Linak::setHeightShown(bool shown)
{
    if (shown == m_heightShown)
        return;
    m_heightShown = shown;
    // A window that opens shows the height of now, and follows it from then on.
    if (!shown || !isOpen() || m_calling || m_moveTimer->isActive())
        return;
    query();
    restartQueryTimer();
}

bool Linak::isResting() const
{
    return !m_heightShown && !m_moving && !m_driving && !m_stopOwed && !m_moveTimer->isActive() &&
           m_quietPolls > kQuietPollsBeforeStop && m_fastPolls == 0;
}

int Linak::queryInterval() const
{
    return isResting() ? m_restPollInterval : m_pollInterval;
}

void Linak::onTimerMoveTimeout()
{
    // Only a go-to that moveTo started has a checked target.
    if (!m_moveTimer->isActive())
        return;
    if (!isOpen()) {
        m_moveTimer->stop();
        return;
    }
    const qint64 elapsed = core::Clock::currentMSecsSinceEpoch() - m_moveStartedAt;
    // A clock that went backwards counts as overdue: stopping is the safe side.
    if (elapsed < 0 || elapsed >= kMaximumGoToMilliseconds) {
        log.error("The desk did not reach %1 within 60 seconds; stopping it.", m_target);
        stop();
        return;
    }
    // The cable has not answered the last tick yet: this one is left out.
    if (m_calling || m_waitingCommand)
        return;
    if (position() == m_target) {
        stop();
        return;
    }
    sendPosition(m_target, [this] {
        m_moveSource = static_cast<quint16>(MoveSource::Program);
        query();
    });
}

void Linak::readStatus(std::function<void(const Answer&)> done)
{
    const int retryPause = m_retryPause;
    const std::shared_ptr<QAtomicInt> commandWaits = m_commandWaits;
    callCable(
        [retryPause, commandWaits](platform::HidDevice& device) {
            Answer answer;
            for (int attempt = 0; attempt < kStatusAttempts; ++attempt) {
                // Each try may take the kernel's timeout: a command asked meanwhile goes first.
                if (attempt > 0 && commandWaits->loadAcquire() != 0) {
                    answer.cutShort = true;
                    return answer;
                }
                platform::HidReport report{};
                report[0] = kReportStatus;
                if (device.getFeatureReport(report)) {
                    answer.ok = true;
                    answer.height = report[4] + 256 * report[5];
                    return answer;
                }
                if (attempt + 1 < kStatusAttempts)
                    pause(retryPause);
            }
            return answer;
        },
        std::move(done));
}

void Linak::query(Then then)
{
    // One call at a time, and a command that waits goes before any read.
    if (!m_device || m_calling || m_waitingCommand) {
        if (then)
            then();
        return;
    }
    readStatus([this, then](const Answer& status) { onStatus(status, then); });
}

void Linak::onStatus(const Answer& status, Then then)
{
    const auto finish = [&then] {
        if (then)
            then();
    };
    // A read that gave way to a command tells nothing: the next poll reads again.
    if (status.cutShort || !status.exception.isEmpty() || status.unknownException) {
        finish();
        return;
    }
    if (!status.ok) {
        const bool lost = m_connected;
        m_connected = false;
        if (lost) {
            log.debug("The desk cable stopped answering.");
            emit disconnected();
        }
        finish();
        return;
    }
    const bool wasConnected = m_connected;
    m_connected = true;
    const int previous = position();
    // A reading that is no height leaves no height known, so nothing can take it for one.
    const int height = status.height < kInvalidHeight ? status.height : -1;
    setPosition(height);

    bool stopped = false;
    if (height >= 0 && height != previous && previous != -1) {
        m_moving = true;
        m_moveSource = static_cast<quint16>(m_moveTimer->isActive() ? MoveSource::Program : MoveSource::Desk);
        if (m_moveTimer->isActive())
            m_goToStarted = true;
        emit positionChanged();
        m_quietPolls = 0;
    } else {
        m_moving = false;
        if (m_fastPolls > 0)
            --m_fastPolls;
        if (awaitingGoToStart()) {
            // Not a stall yet: the desk has not begun to move.
        } else if (m_quietPolls == kQuietPollsBeforeStop) {
            m_quietPolls = kQuietPollsBeforeStop + 1;
            stopped = true;
        } else if (m_quietPolls < kQuietPollsBeforeStop) {
            ++m_quietPolls;
        }
    }

    // A desk just found may still be running from before, and a stop that did not get through is
    // owed: halt it. A desk just found is read once more after its stop.
    const auto afterStall = [this, wasConnected, then] {
        if (!wasConnected) {
            stopThen([this, then] {
                if (m_calling || !m_device) {
                    if (then)
                        then();
                    return;
                }
                readStatus([then](const Answer&) {
                    if (then)
                        then();
                });
            });
        } else if (m_stopOwed) {
            stopThen(then);
        } else if (then) {
            then();
        }
    };
    if (stopped)
        stopThen(afterStall);
    else
        afterStall();
}

bool Linak::awaitingGoToStart() const
{
    if (!m_moveTimer->isActive() || m_goToStarted)
        return false;
    const qint64 elapsed = core::Clock::currentMSecsSinceEpoch() - m_moveStartedAt;
    return elapsed >= 0 && elapsed < kGoToStartGraceMilliseconds;
}

void Linak::sendCommand(quint16 value)
{
    if (!m_device)
        return;
    m_queryTimer->stop();
    // The user takes over: a go-to in progress would fight the command.
    m_moveTimer->stop();
    // A new command replaces a stop still owed.
    m_driving = true;
    m_stopOwed = false;
    if (m_calling) {
        wait(value);
        return;
    }
    sendNow(value);
}

void Linak::sendNow(quint16 value)
{
    m_driving = true;
    m_stopOwed = false;
    callCable(
        [value](platform::HidDevice& device) {
            Answer answer;
            answer.ok = device.setFeatureReport(commandReport(value));
            return answer;
        },
        [this](const Answer&) { restartQueryTimer(); });
}

void Linak::sendPosition(int height, Then then)
{
    if (m_calling || height == position()) {
        if (then)
            then();
        return;
    }
    callCable(
        [height](platform::HidDevice& device) {
            Answer answer;
            answer.ok = device.setFeatureReport(commandReport(static_cast<quint16>(height)));
            return answer;
        },
        [then](const Answer&) {
            if (then)
                then();
        });
}

void Linak::restartQueryTimer()
{
    if (isOpen())
        m_queryTimer->start(queryInterval());
}

} // namespace desk::driver
