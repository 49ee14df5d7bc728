#pragma once

namespace sync {

// Start-up step: the network-folder synchronisation (one pass at once when configured), then
// the server client with its countdown.
void initialize();

} // namespace sync
