/*
 * Stamps each event at construction with the replaceable clock's current time.
 */
#include "analysis/event/Base.h"

#include "core/Clock.h"

namespace analysis::event {

Base::Base(Type type)
    : m_time(core::Clock::currentDateTime())
    , m_type(static_cast<int>(type))
{
}

Base::~Base() = default;

} // namespace analysis::event
