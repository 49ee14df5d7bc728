#pragma once

#include "core/NativePaths.h"

namespace gui {

// False when a path the program finds its folders by does not survive its decoding (a home whose
// name holds bytes the locale's encoding cannot read): the program would take the path for
// another folder and make a new home beside the real one. Says so once, in a critical box (on
// standard error without a GUI application), and creates nothing; the start is then to end.
bool checkNativePaths(const QList<core::NativePath>& paths = core::nativePaths());

} // namespace gui
