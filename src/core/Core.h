#pragma once

namespace core {

// The core part of start-up: environment, logger, end-session watcher, compiled-in resources.
void initialize();

} // namespace core
