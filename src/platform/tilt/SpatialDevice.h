#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

// One accelerometer sample, in g.
struct Acceleration
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// A spatial (accelerometer) board. The handlers run on the library's own thread, from open
// until close returns; they are installed before open.
class SpatialDevice
{
public:
    using DataHandler = std::function<void(const std::vector<Acceleration>& samples)>;
    using EventHandler = std::function<void()>;
    using ErrorHandler = std::function<void(int code, const QString& description)>;

    // Deleting the device closes it first.
    virtual ~SpatialDevice() = default;

    virtual void setDataHandler(DataHandler handler) = 0;
    virtual void setAttachHandler(EventHandler handler) = 0;
    virtual void setDetachHandler(EventHandler handler) = 0;
    virtual void setErrorHandler(ErrorHandler handler) = 0;

    // serialNumber -1 opens the first board found. The results are 0 on success, else an error code.
    virtual int open(int serialNumber) = 0;
    virtual int setDataRate(int milliseconds) = 0;
    // No handler runs once close has returned.
    virtual int close() = 0;
};

// The tilt-sensor library: a factory of device handles.
class SpatialLibrary
{
public:
    virtual ~SpatialLibrary() = default;

    // False when no working library is present, so no board can ever deliver data.
    virtual bool isAvailable() const = 0;
    virtual std::unique_ptr<SpatialDevice> create() = 0;
};

// The platform's library. This build has none: its devices never find a board.
std::shared_ptr<SpatialLibrary> createSpatialLibrary();

} // namespace platform
