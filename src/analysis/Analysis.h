#pragma once

namespace analysis {

class Listener_;

// The analysis part of start-up: the listener with its three handlers and its persist timer.
void initialize();
// The same on a listener of one's own.
void initialize(Listener_& listener);

} // namespace analysis
