/*
 * Keeps a scripted list of device entries that enumerate and open read from, and hands out devices
 * that pass feature reports on to a shared cable. Each add or remove notifies the newest watch, if
 * it still exists and is watching. A cable entry is listed and opens only while its cable reports
 * plugged. An entry without a cable always lists and opens, but its device answers no report.
 * Enumerations and opens per path are counted so tests can check how often the desk scanned or
 * opened.
 */
#include "support/desk/SimulatedHidBus.h"

#include <algorithm>

namespace support::desk {

namespace {

class SimulatedHidDevice : public platform::HidDevice
{
public:
    // Telling the cable at construction pairs with deviceClosed in close, so the cable sees one
    // open per device; a null cable gets neither.
    explicit SimulatedHidDevice(std::shared_ptr<SimulatedCable> cable)
        : m_cable(std::move(cable))
    {
        if (m_cable)
            m_cable->deviceOpened();
    }
    ~SimulatedHidDevice() override { close(); }

    // Reports fail once the device is closed or when the entry has no cable; otherwise the cable
    // decides the result and may fill the report on get.
    bool setFeatureReport(const platform::HidReport& report) override
    {
        return m_open && m_cable && m_cable->handleSet(report);
    }
    bool getFeatureReport(platform::HidReport& report) override
    {
        return m_open && m_cable && m_cable->handleGet(report);
    }
    void close() override
    {
        // m_open keeps deviceClosed from being sent twice when close runs explicitly and then
        // again from the destructor.
        if (m_open && m_cable)
            m_cable->deviceClosed();
        m_open = false;
    }

private:
    std::shared_ptr<SimulatedCable> m_cable;
    bool m_open = true;
};

} // namespace

std::unique_ptr<FakeHidWatch> SimulatedHidBus::createWatch(bool watching)
{
    auto watch = std::make_unique<FakeHidWatch>(watching);
    // Only the newest watch is kept; being a QPointer, m_watch reads null once that watch is
    // destroyed, and report then does nothing.
    m_watch = watch.get();
    return watch;
}

void SimulatedHidBus::report()
{
    if (m_watch && m_watch->isWatching())
        m_watch->report();
}

void SimulatedHidBus::addCable(const QString& path, std::shared_ptr<SimulatedCable> cable)
{
    // Cables are always listed under the fixed vendor and product pair, whatever path they get.
    m_devices.push_back({{0x12D3, 2, path}, std::move(cable), platform::HidOpenError::None});
    report();
}

void SimulatedHidBus::addDevice(int vendorId, int productId, const QString& path)
{
    m_devices.push_back({{vendorId, productId, path}, nullptr, platform::HidOpenError::None});
    report();
}

void SimulatedHidBus::removeDevice(const QString& path)
{
    // Removes every entry with that path, so duplicates added under one path all go.
    m_devices.erase(std::remove_if(m_devices.begin(), m_devices.end(),
                                   [&](const Device& device) { return device.info.path == path; }),
                    m_devices.end());
    report();
}

void SimulatedHidBus::setOpenError(const QString& path, platform::HidOpenError error)
{
    // Applies to every entry with the path; a path not yet added is ignored, so the error must be
    // set after adding it.
    for (Device& device : m_devices) {
        if (device.info.path == path)
            device.openError = error;
    }
}

std::vector<platform::HidDeviceInfo> SimulatedHidBus::enumerate()
{
    ++m_enumerations;
    std::vector<platform::HidDeviceInfo> list;
    for (const Device& device : m_devices) {
        if (!device.cable || device.cable->isPlugged())
            list.push_back(device.info);
    }
    return list;
}

platform::HidOpenResult SimulatedHidBus::open(const QString& path)
{
    // Counted before the lookup, so failed opens of unknown paths count too.
    ++m_opens[path];
    platform::HidOpenResult result;
    const auto found = std::find_if(m_devices.begin(), m_devices.end(),
                                    [&](const Device& device) { return device.info.path == path; });
    // An unplugged cable reads as a missing device, which takes precedence over any scripted open
    // error.
    if (found == m_devices.end() || (found->cable && !found->cable->isPlugged())) {
        result.error = platform::HidOpenError::NotFound;
        result.message = QStringLiteral("No such file or directory");
    } else if (found->openError != platform::HidOpenError::None) {
        result.error = found->openError;
        result.message = QStringLiteral("Simulated failure");
    } else {
        result.device = std::make_unique<SimulatedHidDevice>(found->cable);
    }
    return result;
}

} // namespace support::desk
