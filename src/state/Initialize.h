#pragma once

namespace state {

// Start-up step: the sit-stand machine with its rules, in computer-use mode, disabled and not
// started (the GUI controller applies the settings, enables and starts it).
void initialize();

} // namespace state
