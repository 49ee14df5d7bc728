#pragma once

#include "platform/hid/HidDevice.h"

namespace platform {

// Linux: the hidraw nodes, through hidapi's hidraw backend.
class HidapiBus : public HidBus
{
public:
    HidapiBus();

    std::vector<HidDeviceInfo> enumerate() override;
    HidOpenResult open(const QString& path) override;

    // A failed open classified from the errno of the system's own open.
    static HidOpenError classifyOpenError(int error);
};

} // namespace platform
