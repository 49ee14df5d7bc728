#include "sync/Initialize.h"

#include "sync/ClientController.h"
#include "sync/Controller.h"

#include "core/Worker.h"

namespace sync {

void initialize()
{
    static bool initialized = false;
    if (initialized)
        return;
    initialized = true;
    Controller_::instance().setWorker(&core::Worker_::instance());
    Controller_::instance().initialize();
    ClientController_::instance().initialize();
}

} // namespace sync
