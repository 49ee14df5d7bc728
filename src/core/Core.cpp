#include "core/Core.h"

#include "core/Environment.h"
#include "core/Log.h"
#include "core/Logger.h"
#include "core/Resources.h"

namespace core {

namespace {
const Log log("core");
}

void initialize()
{
    Environment_::instance().initialize();
    // The log file name may hold path variables, so the logger follows the environment.
    Logger_::instance().configure();
    for (const QString& failure : Environment_::instance().locationFailures())
        log.error(failure);
    Environment_::instance().startSystemSignals();
    Resources_::instance().initialize();
}

} // namespace core
