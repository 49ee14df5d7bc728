/*
 * A fake driver whose open ignores the device name and always succeeds, marking the desk
 * connected.
 */
#include "support/analysis/FakeDeskDriver.h"

namespace support::analysis {

FakeDeskDriver::FakeDeskDriver(desk::DriverType type, int capabilities, int tolerance)
    : Base(nullptr, tolerance, capabilities)
    , m_type(type)
{
}

bool FakeDeskDriver::open(const QString&)
{
    m_connected = true;
    return true;
}

} // namespace support::analysis
