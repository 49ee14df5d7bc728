#pragma once

#include "core/Executor.h"

namespace support {

// Waits until every call asked of the location so far has run and its answer has reached its
// receiver, serving events meanwhile (also after a test has quit the application). False when
// that took longer than timeoutMs.
bool waitForLocation(core::Location location, int timeoutMs = 60000);

} // namespace support
