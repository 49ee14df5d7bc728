#include "platform/input/InputSource.h"

#include "platform/input/WaylandInputSource.h"
#include "platform/input/X11InputSource.h"

namespace platform {

bool isWaylandSession()
{
    return qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland") ||
           qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

std::unique_ptr<InputSource> createInputSource()
{
    if (isWaylandSession())
        return std::make_unique<WaylandInputSource>();
    return std::make_unique<X11InputSource>();
}

} // namespace platform
