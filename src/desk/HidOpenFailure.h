#pragma once

#include "platform/hid/HidDevice.h"

#include <QString>

namespace desk {

// Why a desk device could not be opened, as a log sentence ends it.
QString describeOpenFailure(const platform::HidOpenResult& result);

} // namespace desk
