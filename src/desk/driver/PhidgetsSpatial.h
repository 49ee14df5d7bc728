#pragma once

#include "desk/driver/Base.h"
#include "platform/tilt/SpatialDevice.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

class QTimer;

namespace desk::driver {

// A tilt sensor on a part of the workstation that tilts as the desk goes up and down: the angle
// of the averaged gravity vector becomes a position between 0 and 3550. It cannot move the desk.
class PhidgetsSpatial : public Base
{
    Q_OBJECT

public:
    static constexpr int kVendorId = 0x06C2;
    static constexpr int kProductId = 0x7F;
    static constexpr int kMaximumPosition = 3550;
    static constexpr int kSampleCount = 29;
    static constexpr int kReportStep = 30;

    PhidgetsSpatial(QObject* parent, std::shared_ptr<platform::SpatialLibrary> library);
    ~PhidgetsSpatial() override;

    int type() const override { return static_cast<int>(DriverType::PhidgetsSpatial); }
    QString name() const override;
    // Without a working library no board can deliver data, so none is ever suggested.
    int productId() const override { return m_library->isAvailable() ? kProductId : 0; }
    int vendorId() const override { return m_library->isAvailable() ? kVendorId : 0; }
    QString device() const override { return m_device; }
    bool isOpen() const override { return !m_device.isEmpty() && m_handle; }
    bool isConnected() const override { return m_connected; }
    bool isMoving() const override { return m_moving; }
    quint16 moveSource() const override { return static_cast<quint16>(MoveSource::Desk); }

    bool open(const QString& device) override;
    void close() override;
    void moveUp() override {}
    void moveDown() override {}
    void goTo(int) override {}
    void moveTo(int) override {}
    void stop() override {}

    int lastReportedPosition() const { return m_lastReported; }

    // Seams for tests: the 20 ms poll, and how long open waits for the first samples (120 ms).
    void setPollInterval(int milliseconds) { m_pollInterval = milliseconds; }
    void setSettleTimeout(int milliseconds) { m_settleTimeout = milliseconds; }

    // The position for a mean gravity vector; false when the vector gives no direction.
    static bool positionFromVector(double x, double y, double z, int& position);

public slots:
    void onTimerQueryTimeout();

private:
    // Filled on the library's thread, read on ours; everything in it is guarded by the mutex.
    struct Samples
    {
        std::mutex mutex;
        std::condition_variable arrived;
        std::deque<platform::Acceleration> queue;
        double meanX = 0.0;
        double meanY = 0.0;
        double meanZ = 0.0;
        bool hasData = false;
    };

    static void receive(Samples& samples, const std::vector<platform::Acceleration>& batch);
    bool openDevice();
    void closeDevice();
    void waitForData();
    void update();

    QTimer* m_queryTimer;
    std::shared_ptr<platform::SpatialLibrary> m_library;
    QString m_device;
    std::unique_ptr<platform::SpatialDevice> m_handle;
    bool m_connected = false;
    bool m_moving = false;
    int m_lastReported = 0;
    bool m_unusableLogged = false;
    int m_pollInterval = 20;
    int m_settleTimeout = 120;
    std::shared_ptr<Samples> m_samples;
};

} // namespace desk::driver
