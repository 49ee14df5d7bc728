#pragma once

#include "platform/tilt/SpatialDevice.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace support::desk {

class SimulatedSpatialDevice;

// A tilt-sensor library with one board. An open device runs a thread of its own, and every
// handler is called from there, as the vendor library does. The test hands batches to that
// thread and waits until the handler returned, or lets it stream without pause.
class SimulatedSpatialSensor : public platform::SpatialLibrary
{
public:
    SimulatedSpatialSensor();
    ~SimulatedSpatialSensor() override;

    bool isAvailable() const override { return m_available; }
    std::unique_ptr<platform::SpatialDevice> create() override;

    void setAvailable(bool available) { m_available = available; }
    // Whether a board is plugged in; an open without one finds nothing and never calls back.
    void setAttached(bool attached) { m_attached = attached; }
    bool isAttached() const { return m_attached; }
    // Sent from the device thread right after it attached, without the test waiting for it.
    void setFirstBatch(std::vector<platform::Acceleration> batch);

    // Each returns false when no device is open; otherwise the handler has returned.
    bool deliver(const std::vector<platform::Acceleration>& batch);
    bool detach();
    bool reportError(int code);

    // The device thread calls the data handler with these batches in turn, until stopped.
    void startStreaming(std::vector<std::vector<platform::Acceleration>> batches);
    void stopStreaming();
    long streamedBatches() const { return m_streamed; }

    int openCount() const { return m_opens; }
    bool isOpen();
    int dataRate() const { return m_dataRate; }
    // True when every handler call so far came from a thread other than the one that created the sensor.
    bool callbacksOffCreatorThread() const { return !m_callbackOnCreator; }

private:
    friend class SimulatedSpatialDevice;
    SimulatedSpatialDevice* openDevice();
    std::vector<platform::Acceleration> firstBatch();
    void deviceOpened(SimulatedSpatialDevice* device);
    void deviceClosed(SimulatedSpatialDevice* device);
    void noteCallbackThread();

    std::mutex m_mutex;
    SimulatedSpatialDevice* m_device = nullptr;
    std::vector<platform::Acceleration> m_firstBatch;
    std::atomic<bool> m_available{true};
    std::atomic<bool> m_attached{true};
    std::atomic<int> m_opens{0};
    std::atomic<int> m_dataRate{0};
    std::atomic<long> m_streamed{0};
    std::atomic<bool> m_callbackOnCreator{false};
    std::thread::id m_creator;
};

} // namespace support::desk
