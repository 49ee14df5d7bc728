#pragma once

#include "platform/hid/HidDevice.h"
#include "support/desk/FakeHidWatch.h"
#include "support/desk/SimulatedCable.h"

#include <QMap>
#include <QPointer>
#include <memory>

namespace support::desk {

// A scripted list of HID devices. A cable is listed (as 12D3:0002) while it is plugged in; other
// devices open but answer no report. Opens can be made to fail with a given error.
class SimulatedHidBus : public platform::HidBus
{
public:
    // A watch on this bus: a watching one reports each device that is added or removed, as the
    // system's does; one that does not watch stands for a system without such reports.
    std::unique_ptr<FakeHidWatch> createWatch(bool watching);
    void addCable(const QString& path, std::shared_ptr<SimulatedCable> cable);
    void addDevice(int vendorId, int productId, const QString& path);
    void removeDevice(const QString& path);
    void setOpenError(const QString& path, platform::HidOpenError error);

    // By default its devices answer at once, so the desk's calls are made on the test's thread; a
    // bus set otherwise has them made where a real cable's are.
    void setAnswersAtOnce(bool atOnce) { m_answersAtOnce = atOnce; }
    bool answersAtOnce() const override { return m_answersAtOnce; }

    int enumerations() const { return m_enumerations; }
    int opens(const QString& path) const { return m_opens.value(path); }

    std::vector<platform::HidDeviceInfo> enumerate() override;
    platform::HidOpenResult open(const QString& path) override;

private:
    struct Device
    {
        platform::HidDeviceInfo info;
        std::shared_ptr<SimulatedCable> cable;
        platform::HidOpenError openError = platform::HidOpenError::None;
    };

    void report();

    std::vector<Device> m_devices;
    QPointer<FakeHidWatch> m_watch;
    int m_enumerations = 0;
    QMap<QString, int> m_opens;
    bool m_answersAtOnce = true;
};

} // namespace support::desk
