#include "core/Core.h"

#include "core/Environment.h"
#include "core/Logger.h"
#include "core/Resources.h"

namespace core {

void initialize()
{
    Environment_::instance().initialize();
    // The log file name may hold path variables, so the logger follows the environment.
    Logger_::instance().configure();
    Environment_::instance().startSystemSignals();
    Resources_::instance().initialize();
}

} // namespace core
