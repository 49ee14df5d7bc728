#pragma once

namespace core {

// The core part of start-up: who runs the program and where it is installed, the logger, the
// end-session watcher, compiled-in resources. Nothing of the user's is read or made yet.
void initialize();

// The locations from environment.ini, for a start that goes on to run; what cannot be used there
// is logged.
void readLocations();

} // namespace core
