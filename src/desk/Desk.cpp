/*
 * Registers the desk drivers with the process-wide controller at start-up.
 */
#include "desk/Desk.h"

#include "desk/Controller.h"

namespace desk {

void initialize()
{
    Controller_::instance().registerDrivers();
}

} // namespace desk
