/*
 * Simulates a tilt-sensor library whose one open device runs its own thread, and every handler is
 * called from that thread. The sensor keeps the currently open device under its mutex. deliver,
 * detach and reportError post a task to that thread and block until it has run. startStreaming
 * hands the thread a list of batches that it replays in turn whenever no task waits. Each handler
 * call records whether it ran on the thread that created the sensor.
 */
#include "support/desk/SimulatedSpatialSensor.h"

#include <condition_variable>
#include <deque>
#include <functional>

namespace support::desk {

class SimulatedSpatialDevice : public platform::SpatialDevice
{
public:
    explicit SimulatedSpatialDevice(SimulatedSpatialSensor& sensor)
        : m_sensor(sensor)
    {
    }
    ~SimulatedSpatialDevice() override { close(); }

    void setDataHandler(DataHandler handler) override { m_data = std::move(handler); }
    void setAttachHandler(EventHandler handler) override { m_attach = std::move(handler); }
    void setDetachHandler(EventHandler handler) override { m_detach = std::move(handler); }
    void setErrorHandler(ErrorHandler handler) override { m_error = std::move(handler); }

    // A second open while the thread runs succeeds without doing anything; with no board attached
    // it returns 1 and starts nothing. The first batch is copied before the thread starts, so the
    // thread reads it without the sensor's lock.
    int open(int) override
    {
        if (m_thread.joinable())
            return 0;
        if (!m_sensor.isAttached())
            return 1;
        m_stopping = false;
        m_first = m_sensor.firstBatch();
        m_thread = std::thread([this] { run(); });
        // Registered after the thread starts, so a deliver can only find a device whose thread is
        // already running to take its tasks.
        m_sensor.deviceOpened(this);
        return 0;
    }

    int setDataRate(int milliseconds) override
    {
        m_sensor.m_dataRate = milliseconds;
        return 0;
    }

    int close() override
    {
        if (!m_thread.joinable())
            return 0;
        // Unregistered first, so no new post reaches this device while it stops; stopping is set
        // under the lock so the thread's wait cannot miss the notify.
        m_sensor.deviceClosed(this);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        m_thread.join();
        return 0;
    }

    // Runs the task on the device thread and waits until it has run.
    void post(std::function<void()> task)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        const long ticket = ++m_posted;
        m_tasks.push_back(std::move(task));
        m_wake.notify_all();
        // Tickets number tasks in queue order and m_finished counts completed ones, so ticket 3
        // returns once the third task has finished. Stopping also releases the wait, so a post
        // made during close may return without its task having run.
        m_done.wait(lock, [&] { return m_finished >= ticket || m_stopping; });
    }

    void postData(const std::vector<platform::Acceleration>& batch)
    {
        post([this, batch] { callData(batch); });
    }
    void postDetach()
    {
        post([this] {
            m_sensor.noteCallbackThread();
            if (m_detach)
                m_detach();
        });
    }
    void postError(int code)
    {
        post([this, code] {
            m_sensor.noteCallbackThread();
            if (m_error)
                m_error(code, QStringLiteral("Simulated error"));
        });
    }

    void setStream(std::vector<std::vector<platform::Acceleration>> batches)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stream = std::move(batches);
        }
        m_wake.notify_all();
    }

private:
    void callData(const std::vector<platform::Acceleration>& batch)
    {
        m_sensor.noteCallbackThread();
        if (m_data)
            m_data(batch);
    }

    // Attach and the first batch go out before the loop, with no test waiting on them.
    void run()
    {
        m_sensor.noteCallbackThread();
        if (m_attach)
            m_attach();
        if (!m_first.empty())
            callData(m_first);

        size_t next = 0;
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_stopping) {
            // Posted tasks come before the stream, so a deliver during streaming runs between two
            // streamed batches.
            if (!m_tasks.empty()) {
                std::function<void()> task = std::move(m_tasks.front());
                m_tasks.pop_front();
                // The lock is dropped around the handler so post and setStream on the test thread
                // are not blocked while a handler runs.
                lock.unlock();
                task();
                lock.lock();
                ++m_finished;
                m_done.notify_all();
                continue;
            }
            if (!m_stream.empty()) {
                // next keeps counting across stream changes, so three batches cycle 0, 1, 2, 0; a
                // new stream starts at next modulo its size rather than at its first batch.
                const std::vector<platform::Acceleration> batch = m_stream[next++ % m_stream.size()];
                lock.unlock();
                callData(batch);
                ++m_sensor.m_streamed;
                lock.lock();
                continue;
            }
            // Waits only when there is neither a task nor a stream; post, setStream and close
            // notify m_wake to end the wait.
            m_wake.wait(lock);
        }
        // Wakes any post still waiting after the loop ends, so it returns on m_stopping.
        m_done.notify_all();
    }

    SimulatedSpatialSensor& m_sensor;
    DataHandler m_data;
    EventHandler m_attach;
    EventHandler m_detach;
    ErrorHandler m_error;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::deque<std::function<void()>> m_tasks;
    std::vector<std::vector<platform::Acceleration>> m_stream;
    std::vector<platform::Acceleration> m_first;
    long m_posted = 0;
    long m_finished = 0;
    bool m_stopping = false;
};

SimulatedSpatialSensor::SimulatedSpatialSensor()
    : m_creator(std::this_thread::get_id())
{
}

SimulatedSpatialSensor::~SimulatedSpatialSensor() = default;

// Each call makes a new device that holds a reference to this sensor, so the sensor must outlive
// it.
std::unique_ptr<platform::SpatialDevice> SimulatedSpatialSensor::create()
{
    return std::make_unique<SimulatedSpatialDevice>(*this);
}

void SimulatedSpatialSensor::setFirstBatch(std::vector<platform::Acceleration> batch)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_firstBatch = std::move(batch);
}

// Returns false without posting when no device is open; otherwise it blocks until the data handler
// has returned on the device thread.
bool SimulatedSpatialSensor::deliver(const std::vector<platform::Acceleration>& batch)
{
    SimulatedSpatialDevice* device = openDevice();
    if (!device)
        return false;
    device->postData(batch);
    return true;
}

bool SimulatedSpatialSensor::detach()
{
    SimulatedSpatialDevice* device = openDevice();
    if (!device)
        return false;
    device->postDetach();
    return true;
}

bool SimulatedSpatialSensor::reportError(int code)
{
    SimulatedSpatialDevice* device = openDevice();
    if (!device)
        return false;
    device->postError(code);
    return true;
}

std::vector<platform::Acceleration> SimulatedSpatialSensor::firstBatch()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_firstBatch;
}

void SimulatedSpatialSensor::startStreaming(std::vector<std::vector<platform::Acceleration>> batches)
{
    if (SimulatedSpatialDevice* device = openDevice())
        device->setStream(std::move(batches));
}

void SimulatedSpatialSensor::stopStreaming()
{
    // An empty stream sends the device thread back to waiting after the batch it is calling.
    if (SimulatedSpatialDevice* device = openDevice())
        device->setStream({});
}

bool SimulatedSpatialSensor::isOpen()
{
    return openDevice() != nullptr;
}

// Devices are opened and closed on the test's thread, so the pointer stays good while it uses it.
SimulatedSpatialDevice* SimulatedSpatialSensor::openDevice()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_device;
}

void SimulatedSpatialSensor::deviceOpened(SimulatedSpatialDevice* device)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_device = device;
    // Counts only opens that started a thread; an open refused for a missing board never reaches
    // here.
    ++m_opens;
}

void SimulatedSpatialSensor::deviceClosed(SimulatedSpatialDevice* device)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Only the registered device clears the pointer, so closing an older device does not
    // unregister a newer one.
    if (m_device == device)
        m_device = nullptr;
}

void SimulatedSpatialSensor::noteCallbackThread()
{
    // The flag is never cleared, so a single handler call on the creating thread makes
    // callbacksOffCreatorThread false for the rest of the sensor's life.
    if (std::this_thread::get_id() == m_creator)
        m_callbackOnCreator = true;
}

} // namespace support::desk
