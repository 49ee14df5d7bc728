#include "platform/input/InputSource.h"

#include "platform/input/X11InputSource.h"

namespace platform {

std::unique_ptr<InputSource> createInputSource()
{
    return std::make_unique<X11InputSource>();
}

} // namespace platform
