#pragma once

#include "platform/tilt/SpatialDevice.h"

namespace platform {

// Stands in for the vendor library where it is not installed: every open reports that no
// board was found, and no handler is ever called.
class NullSpatialLibrary : public SpatialLibrary
{
public:
    static constexpr int kErrorNoDevice = 1;

    bool isAvailable() const override { return false; }
    std::unique_ptr<SpatialDevice> create() override;
};

} // namespace platform
