#include "desk/driver/Linak.h"

#include "core/Clock.h"
#include "core/Log.h"
#include "desk/HidOpenFailure.h"

#include <QThread>
#include <QTimer>
#include <exception>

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

void logException(const std::exception& exception)
{
    log.error("Exception: %1", QString::fromLocal8Bit(exception.what()));
}

void logUnknownException()
{
    log.error("Unknown exception.");
}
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
    if (isOpen())
        return true;
    m_openFailure.clear();
    try {
        m_path = device;
        if (!m_device) {
            platform::HidOpenResult result = m_bus->open(device);
            if (!result.device) {
                log.error("Cannot open desk cable %1: %2.", device, describeOpenFailure(result));
                m_path.clear();
                return false;
            }
            m_device = std::move(result.device);

            platform::HidReport initialise{};
            initialise[0] = kReportInitialise;
            initialise[1] = 0x04;
            initialise[2] = 0x00;
            initialise[3] = 0xFB;
            bool initialised = false;
            for (int attempt = 0; attempt < kInitialiseAttempts && !initialised; ++attempt) {
                initialised = m_device->setFeatureReport(initialise);
                if (!initialised && attempt + 1 < kInitialiseAttempts)
                    pauseBeforeRetry();
            }
            if (!initialised) {
                m_openFailure = QStringLiteral("it refused initialisation");
                release();
                return false;
            }
        }
        // The height kept from an earlier opening is stale (the desk may have been moved while the cable was
        // out): the first reading is no movement, listeners hear of it through the controller's connection.
        setPosition(-1);
        m_fastPolls = kQuietPollsBeforeStop + 1;
        query();
        if (!isConnected()) {
            // A desk without power: its cable opens and takes reports, but gives no status.
            m_openFailure = QStringLiteral("it gives no status (has the desk power?)");
            return false;
        }
        m_queryTimer->start(queryInterval());
        return true;
    } catch (const std::exception& exception) {
        logException(exception);
    } catch (...) {
        logUnknownException();
    }
    return false;
}

void Linak::close()
{
    if (!isOpen())
        return;
    const bool running = m_moving || m_driving || m_moveTimer->isActive();
    m_queryTimer->stop();
    m_moveTimer->stop();
    try {
        // Releasing the cable must not leave the desk running.
        if (running) {
            log.debug("Stopping the desk before releasing the cable.");
            sendStop();
        }
    } catch (const std::exception& exception) {
        logException(exception);
    } catch (...) {
        logUnknownException();
    }
    release();
}

void Linak::release()
{
    try {
        m_device->close();
    } catch (...) {
        logUnknownException();
    }
    m_device.reset();
    m_path.clear();
    m_connected = false;
    m_moving = false;
    m_busy = false;
    m_driving = false;
    m_stopOwed = false;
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
    m_busy = true;
    m_queryTimer->stop();
    m_moveTimer->stop();
    try {
        sendStop();
    } catch (const std::exception& exception) {
        logException(exception);
    } catch (...) {
        logUnknownException();
    }
    restartQueryTimer();
    m_busy = false;
}

bool Linak::sendStop()
{
    for (int attempt = 0; attempt < kStopAttempts; ++attempt) {
        if (sendValue(kStop)) {
            m_driving = false;
            m_stopOwed = false;
            return true;
        }
        if (attempt == 0)
            log.error("The desk did not take the stop command; sending it again.");
        if (attempt + 1 < kStopAttempts)
            pauseBeforeRetry();
    }
    // Still driving: the next poll that reaches the box, or the close, sends it again.
    log.error("The desk did not take the stop command after %1 attempts.", kStopAttempts);
    m_stopOwed = true;
    return false;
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
    sendPosition(height);
    restartQueryTimer();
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
    if (!isOpen() || m_busy || m_moveTimer->isActive())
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
    if (!shown || !isOpen() || m_busy || m_moveTimer->isActive())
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
    if (position() == m_target) {
        stop();
        return;
    }
    sendPosition(m_target);
    m_moveSource = static_cast<quint16>(MoveSource::Program);
    query();
}

Linak::Status Linak::readStatus()
{
    Status status;
    if (!m_device)
        return status;
    for (int attempt = 0; attempt < kStatusAttempts; ++attempt) {
        platform::HidReport report{};
        report[0] = kReportStatus;
        if (m_device->getFeatureReport(report)) {
            status.ok = true;
            status.height = report[4] + 256 * report[5];
            return status;
        }
        if (attempt + 1 < kStatusAttempts)
            pauseBeforeRetry();
    }
    return status;
}

void Linak::query()
{
    try {
        const Status status = readStatus();
        if (!status.ok) {
            const bool lost = m_connected;
            m_connected = false;
            if (lost) {
                log.debug("The desk cable stopped answering.");
                emit disconnected();
            }
            return;
        }
        const bool wasConnected = m_connected;
        m_connected = true;
        const int previous = position();
        // A reading that is no height leaves no height known, so nothing can take it for one.
        const int height = status.height < kInvalidHeight ? status.height : -1;
        setPosition(height);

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
                stop();
                m_quietPolls = kQuietPollsBeforeStop + 1;
            } else if (m_quietPolls < kQuietPollsBeforeStop) {
                ++m_quietPolls;
            }
        }

        // A desk just found may still be running from before, and a stop that did not get
        // through is owed: halt it.
        if (!wasConnected) {
            stop();
            readStatus();
        } else if (m_stopOwed) {
            stop();
        }
    } catch (const std::exception& exception) {
        logException(exception);
    } catch (...) {
        logUnknownException();
    }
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
    if (m_busy)
        return;
    m_busy = true;
    m_queryTimer->stop();
    // The user takes over: a go-to in progress would fight the command.
    m_moveTimer->stop();
    // A new command replaces a stop still owed.
    m_driving = true;
    m_stopOwed = false;
    try {
        sendValue(value);
    } catch (const std::exception& exception) {
        logException(exception);
    } catch (...) {
        logUnknownException();
    }
    restartQueryTimer();
    m_busy = false;
}

void Linak::sendPosition(int height)
{
    if (m_busy || height == position())
        return;
    m_busy = true;
    sendValue(static_cast<quint16>(height));
    m_busy = false;
}

bool Linak::sendValue(quint16 value)
{
    return m_device && m_device->setFeatureReport(commandReport(value));
}

void Linak::restartQueryTimer()
{
    if (isOpen())
        m_queryTimer->start(queryInterval());
}

void Linak::pauseBeforeRetry() const
{
    if (m_retryPause > 0)
        QThread::msleep(static_cast<unsigned long>(m_retryPause));
}

} // namespace desk::driver
