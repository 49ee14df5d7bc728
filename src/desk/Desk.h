#pragma once

namespace desk {

// The desk part of start-up: creates the desk controller and registers its three drivers.
void initialize();

} // namespace desk
