#include "support/analysis/FakeDeskDriver.h"

namespace support::analysis {

FakeDeskDriver::FakeDeskDriver(desk::DriverType type)
    : Base(nullptr, 1, desk::driver::CanMove | desk::driver::SensesPosition)
    , m_type(type)
{
}

bool FakeDeskDriver::open(const QString&)
{
    m_connected = true;
    return true;
}

} // namespace support::analysis
