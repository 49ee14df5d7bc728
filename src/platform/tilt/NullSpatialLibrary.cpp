/*
 * Device handles that never find a board: handlers are thrown away, open and setDataRate fail with
 * kErrorNoDevice, and close succeeds.
 */
#include "platform/tilt/NullSpatialLibrary.h"

namespace platform {

namespace {

class NullSpatialDevice : public SpatialDevice
{
public:
    void setDataHandler(DataHandler) override {}
    void setAttachHandler(EventHandler) override {}
    void setDetachHandler(EventHandler) override {}
    void setErrorHandler(ErrorHandler) override {}
    int open(int) override { return NullSpatialLibrary::kErrorNoDevice; }
    int setDataRate(int) override { return NullSpatialLibrary::kErrorNoDevice; }
    int close() override { return 0; }
};

} // namespace

std::unique_ptr<SpatialDevice> NullSpatialLibrary::create()
{
    return std::make_unique<NullSpatialDevice>();
}

std::shared_ptr<SpatialLibrary> createSpatialLibrary()
{
    // Each call makes a new null library, whose isAvailable is false.
    return std::make_shared<NullSpatialLibrary>();
}

} // namespace platform
