#pragma once

#include "core/Log.h"

namespace core {

// Logs "Entering <name>." when built and "Leaving <name>." when it goes out of scope, so an
// operation with several exits still logs its end.
class TraceScope
{
public:
    TraceScope(const Log& log, const char* name)
        : m_log(log)
        , m_name(name)
    {
        m_log.trace("Entering %1.", QLatin1String(m_name));
    }
    ~TraceScope() { m_log.trace("Leaving %1.", QLatin1String(m_name)); }

    TraceScope(const TraceScope&) = delete;
    TraceScope& operator=(const TraceScope&) = delete;

private:
    const Log& m_log;
    const char* m_name;
};

} // namespace core
