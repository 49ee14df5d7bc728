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
    Environment_::instance().initializeIdentity();
    // The log file name may hold path variables, so the logger follows the environment.
    Logger_::instance().configure();
    // Until now Qt's own messages went to standard error, the only place they could reach.
    Logger_::instance().routeQtMessages();
    Environment_::instance().startSystemSignals();
    Resources_::instance().initialize();
}

void readLocations()
{
    Environment_::instance().readLocations();
    for (const QString& failure : Environment_::instance().locationFailures())
        log.error(failure);
}

} // namespace core
