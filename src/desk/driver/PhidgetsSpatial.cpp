/*
 * Reads a tilt position from an accelerometer board whose library delivers acceleration batches on
 * its own callbacks into a shared Samples block, which keeps the mean of the newest kSampleCount
 * samples under a mutex. open creates the handle, installs the callbacks, waits up to
 * m_settleTimeout for first data, reads once and then polls update on a timer. update turns the
 * mean vector into a position and emits positionChanged once the position has moved at least
 * kReportStep since the last report. A detach clears hasData, so the next update reports
 * disconnected.
 */
#include "desk/driver/PhidgetsSpatial.h"

#include "core/Log.h"

#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <exception>

namespace desk::driver {

namespace {
const core::Log log("desk.driver.PhidgetsSpatial");

const char* const kDeviceName = "Phidgets Spatial 0/0/3";
constexpr int kFirstBoard = -1;
constexpr int kDataRateMilliseconds = 10;
} // namespace

PhidgetsSpatial::PhidgetsSpatial(QObject* parent, std::shared_ptr<platform::SpatialLibrary> library)
    : Base(parent, 300, SensesPosition | ShowsPosition)
    , m_queryTimer(new QTimer(this))
    , m_library(std::move(library))
    , m_samples(std::make_shared<Samples>())
{
    m_queryTimer->setObjectName(QStringLiteral("queryTimer"));
    connect(m_queryTimer, SIGNAL(timeout()), this, SLOT(onTimerQueryTimeout()));
}

PhidgetsSpatial::~PhidgetsSpatial()
{
    close();
    // A handle left by a failed open still owns the library's thread.
    closeDevice();
}

QString PhidgetsSpatial::name() const
{
    return tr("Phidgets Spatial");
}

bool PhidgetsSpatial::open(const QString& device)
{
    if (isOpen())
        return true;
    m_device = device;
    if (!openDevice())
        return false;
    update();
    m_queryTimer->start(m_pollInterval);
    // True only if that first read found data with a usable direction.
    return isConnected();
}

void PhidgetsSpatial::close()
{
    if (!isOpen())
        return;
    m_queryTimer->stop();
    closeDevice();
}

void PhidgetsSpatial::onTimerQueryTimeout()
{
    if (isOpen())
        update();
}

bool PhidgetsSpatial::positionFromVector(double x, double y, double z, int& position)
{
    const double length = std::hypot(x, y, z);
    // A zero or non-finite vector has no direction; the caller keeps the previous position.
    if (!std::isfinite(length) || length == 0.0)
        return false;
    // Rounding can push the cosine a hair past 1, where arccos has no answer.
    const double cosine = std::clamp(-z / length, -1.0, 1.0);
    // The position grows with the tilt away from the z axis: (0, 0, -9.8) gives cosine 1 and
    // position 0, (9.8, 0, 0) gives cosine 0 and kMaximumPosition, and (1, 0, -1) gives about
    // 0.707 of kMaximumPosition.
    position = static_cast<int>(std::lround(std::sin(std::acos(cosine)) * kMaximumPosition));
    return true;
}

void PhidgetsSpatial::receive(Samples& samples, const std::vector<platform::Acceleration>& batch)
{
    {
        std::lock_guard<std::mutex> lock(samples.mutex);
        samples.hasData = true;
        // Newest samples go to the front and the oldest are trimmed from the back, so a full queue
        // that gets a batch of 3 drops its 3 oldest.
        for (const platform::Acceleration& sample : batch)
            samples.queue.push_front(sample);
        while (samples.queue.size() > static_cast<size_t>(kSampleCount))
            samples.queue.pop_back();
        double x = 0.0;
        double y = 0.0;
        double z = 0.0;
        for (const platform::Acceleration& sample : samples.queue) {
            x += sample.x;
            y += sample.y;
            z += sample.z;
        }
        const double count = static_cast<double>(samples.queue.size());
        // Guards against an empty batch arriving on an empty queue, which would otherwise divide
        // by zero.
        if (count > 0) {
            samples.meanX = x / count;
            samples.meanY = y / count;
            samples.meanZ = z / count;
        }
    }
    // Notifies after the lock is released, so waitForData can take the mutex as soon as it wakes.
    samples.arrived.notify_all();
}

bool PhidgetsSpatial::openDevice()
{
    if (m_handle)
        return true;
    try {
        m_handle = m_library->create();
        // The callbacks capture the shared Samples rather than this, so a late callback still
        // writes into a live block.
        const std::shared_ptr<Samples> samples = m_samples;
        m_handle->setDataHandler(
            [samples](const std::vector<platform::Acceleration>& batch) { receive(*samples, batch); });
        m_handle->setAttachHandler([] { log.debug("Sensor attached."); });
        m_handle->setDetachHandler([samples] {
            std::lock_guard<std::mutex> lock(samples->mutex);
            samples->hasData = false;
        });
        m_handle->setErrorHandler([](int code, const QString&) { log.error("Error code %1.", code); });
        // The handlers are set before open, so the library has them from its first event.
        m_handle->open(kFirstBoard);
        m_handle->setDataRate(kDataRateMilliseconds);
        waitForData();
        // The given device string is replaced by the fixed board name once open succeeds.
        m_device = QString::fromLatin1(kDeviceName);
        return true;
    } catch (...) {
        log.error("Unknown error opening device.");
    }
    return false;
}

void PhidgetsSpatial::closeDevice()
{
    if (!m_handle)
        return;
    try {
        m_handle->close();
        m_handle.reset();
    } catch (...) {
        log.error("Unknown error closing device.");
    }
    // Reset again outside the try, so the handle is dropped even when close throws.
    m_handle.reset();
    m_device.clear();
    m_connected = false;
    m_moving = false;
}

// Returns as soon as the first samples are in, so an attached board does not cost the whole wait.
void PhidgetsSpatial::waitForData()
{
    std::unique_lock<std::mutex> lock(m_samples->mutex);
    // The predicate also covers a wakeup that comes before any data; with no data it returns after
    // m_settleTimeout milliseconds.
    m_samples->arrived.wait_for(lock, std::chrono::milliseconds(m_settleTimeout),
                                [this] { return m_samples->hasData; });
}

void PhidgetsSpatial::update()
{
    try {
        bool hasData = false;
        double x = 0.0;
        double y = 0.0;
        double z = 0.0;
        {
            std::lock_guard<std::mutex> lock(m_samples->mutex);
            hasData = m_samples->hasData;
            x = m_samples->meanX;
            y = m_samples->meanY;
            z = m_samples->meanZ;
        }
        if (!hasData) {
            const bool lost = m_connected;
            m_connected = false;
            // disconnected is emitted only on the change from connected, not on every poll without
            // data.
            if (lost)
                emit disconnected();
            return;
        }
        int position = 0;
        if (!positionFromVector(x, y, z, position)) {
            // Logs once per run of unusable readings; the next good reading rearms it.
            if (!m_unusableLogged)
                log.error("Skipping sensor readings without a usable direction (%1, %2, %3).", x, y, z);
            m_unusableLogged = true;
            return;
        }
        m_unusableLogged = false;
        m_connected = true;
        setPosition(position);
        // m_lastReported moves only when a change is reported, so a slow drift builds up until it
        // reaches kReportStep, while setPosition still takes every reading.
        if (std::abs(position - m_lastReported) >= kReportStep) {
            log.debug("Position => %1", position);
            m_moving = true;
            emit positionChanged();
            m_lastReported = position;
        } else {
            m_moving = false;
        }
    } catch (const std::exception& exception) {
        log.error("Exception: %1", QString::fromLocal8Bit(exception.what()));
    } catch (...) {
    }
}

} // namespace desk::driver
