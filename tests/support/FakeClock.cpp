/*
 * Registers itself as the clock on construction and unregisters on destruction.
 */
#include "support/FakeClock.h"

namespace support {

FakeClock::FakeClock(const QDateTime& start)
    : m_now(start)
{
    core::Clock::setInstance(this);
}

FakeClock::~FakeClock()
{
    core::Clock::setInstance(nullptr);
}

} // namespace support
