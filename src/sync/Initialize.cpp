#include "sync/Initialize.h"

#include "sync/ClientController.h"
#include "sync/Controller.h"

#include "core/Executor.h"
#include "data/ConfigurationDataStore.h"
#include "data/PresetsDataStore.h"

namespace sync {

void initialize()
{
    static bool initialized = false;
    if (initialized)
        return;
    initialized = true;
    // The local copies of the network folder's files lie beside settings.ini, which may be on a share.
    data::ConfigurationDataStore_::instance().setLocation(core::Location::Settings);
    data::PresetsDataStore_::instance().setLocation(core::Location::Settings);
    Controller_::instance().setLocation(core::Location::Settings);
    Controller_::instance().initialize();
    ClientController_::instance().initialize();
}

} // namespace sync
