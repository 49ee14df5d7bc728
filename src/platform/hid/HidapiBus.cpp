/*
 * Implements the HID bus on hidapi. enumerate lists each device path once, and open wraps a hidapi
 * handle in HidapiDevice. When hidapi fails, open opens the node directly to get an errno it can
 * classify. HidapiDevice owns its handle and nulls it on close, so any later call returns false
 * and the destructor's close does nothing. getFeatureReport works on a copy, so a failed or
 * too-short reply leaves the caller's buffer unchanged.
 */
#include "platform/hid/HidapiBus.h"

#include <QSet>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <hidapi.h>
#include <unistd.h>

namespace platform {

namespace {

// Shorter replies cannot hold the fields any of our devices report.
constexpr int kMinimumReplySize = 6;

QString hidapiError(hid_device* device)
{
    const wchar_t* text = hid_error(device);
    // hid_error may give no text; the result is then empty, which open checks.
    return text ? QString::fromWCharArray(text) : QString();
}

class HidapiDevice : public HidDevice
{
public:
    explicit HidapiDevice(hid_device* device)
        : m_device(device)
    {
    }
    ~HidapiDevice() override { close(); }

    bool setFeatureReport(const HidReport& report) override
    {
        if (!m_device)
            return false;
        // All 64 bytes are sent, with the report id in byte 0; hidapi returns -1 on failure.
        return hid_send_feature_report(m_device, report.data(), report.size()) >= 0;
    }

    bool getFeatureReport(HidReport& report) override
    {
        if (!m_device)
            return false;
        // Zeroed, so bytes past a reply of, say, 10 bytes read as 0.
        HidReport reply{};
        reply[0] = report[0];
        const int read = hid_get_feature_report(m_device, reply.data(), reply.size());
        // A negative error return also fails here, as does any reply under 6 bytes.
        if (read < kMinimumReplySize)
            return false;
        report = reply;
        return true;
    }

    void close() override
    {
        if (m_device)
            hid_close(m_device);
        // Nulling the handle makes a second close, such as the destructor's after an explicit one,
        // do nothing.
        m_device = nullptr;
    }

private:
    hid_device* m_device;
};

} // namespace

HidapiBus::HidapiBus()
{
    // Idempotent; the library stays initialised for the life of the process.
    hid_init();
}

std::vector<HidDeviceInfo> HidapiBus::enumerate()
{
    std::vector<HidDeviceInfo> devices;
    QSet<QString> seen;
    // Vendor and product 0 ask for every device.
    hid_device_info* list = hid_enumerate(0, 0);
    for (const hid_device_info* entry = list; entry; entry = entry->next) {
        const QString path = QString::fromLocal8Bit(entry->path);
        // A device with several top-level collections is listed once for each.
        if (path.isEmpty() || seen.contains(path))
            continue;
        seen.insert(path);
        devices.push_back({entry->vendor_id, entry->product_id, path});
    }
    hid_free_enumeration(list);
    return devices;
}

HidOpenResult HidapiBus::open(const QString& path)
{
    HidOpenResult result;
    const QByteArray native = path.toLocal8Bit();
    if (hid_device* device = hid_open_path(native.constData())) {
        result.device = std::make_unique<HidapiDevice>(device);
        return result;
    }
    // With no device, hid_error gives the library's last global error.
    result.message = hidapiError(nullptr);
    // hidapi keeps only a text; the node itself tells why it cannot be opened.
    const int probe = ::open(native.constData(), O_RDWR | O_CLOEXEC);
    if (probe >= 0) {
        ::close(probe);
        result.error = HidOpenError::Other;
    } else {
        // errno is copied before any further call can overwrite it.
        const int error = errno;
        result.error = classifyOpenError(error);
        // strerror is used only when hidapi left no text.
        if (result.message.isEmpty())
            result.message = QString::fromLocal8Bit(std::strerror(error));
    }
    return result;
}

HidOpenError HidapiBus::classifyOpenError(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return HidOpenError::PermissionDenied;
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return HidOpenError::NotFound;
    case EBUSY:
        return HidOpenError::Busy;
    default:
        return HidOpenError::Other;
    }
}

std::shared_ptr<HidBus> createHidBus()
{
    return std::make_shared<HidapiBus>();
}

} // namespace platform
