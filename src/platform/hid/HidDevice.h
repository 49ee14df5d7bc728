#pragma once

#include <QString>
#include <array>
#include <memory>
#include <vector>

namespace platform {

// One feature report as it travels on the wire: the report id in byte 0, then the payload.
constexpr int kHidReportSize = 64;
using HidReport = std::array<unsigned char, kHidReportSize>;

struct HidDeviceInfo
{
    int vendorId = 0;
    int productId = 0;
    QString path;
};

enum class HidOpenError
{
    None,
    NotFound,
    PermissionDenied,
    Busy,
    Other
};

// An opened HID device. Calls block until the device answered or failed, which on a cable that
// does not answer is the kernel's timeout (seconds): callers make them off the GUI thread, one at a
// time. Calls to one device are never made from two threads at once.
class HidDevice
{
public:
    virtual ~HidDevice() = default;

    // The whole report is sent; false when the device refused it.
    virtual bool setFeatureReport(const HidReport& report) = 0;
    // report[0] names the report wanted; on success the reply replaces the buffer.
    virtual bool getFeatureReport(HidReport& report) = 0;
    virtual void close() = 0;
};

struct HidOpenResult
{
    std::unique_ptr<HidDevice> device;
    HidOpenError error = HidOpenError::None;
    QString message; // what the system said, for the caller's log
};

// The HID devices of this machine.
class HidBus
{
public:
    virtual ~HidBus() = default;

    // One entry per device path. Walking the bus costs real time: callers rate-limit it.
    virtual std::vector<HidDeviceInfo> enumerate() = 0;
    virtual HidOpenResult open(const QString& path) = 0;
    // True for a bus whose devices answer at once on the caller's thread (a simulation of one): their
    // calls need not be sent where the device's calls run.
    virtual bool answersAtOnce() const { return false; }
};

// The platform's HID bus (Linux: hidraw through hidapi).
std::shared_ptr<HidBus> createHidBus();

} // namespace platform
