#pragma once

#include <functional>

class QWidget;

namespace gui {

// Changes a window's visibility through `setVisible` (the base class's own); a shown modal window
// is hidden with the display held until it is off the screen. Qt then looks under the pointer for
// the window below, and a window manager that drops the window's frame in the middle of that makes
// X refuse the look (BadWindow, which Qt prints). The hold ends before the window's hide event, so
// none of the window's own hide work runs while the display serves this program alone.
void setVisibleHeld(QWidget* window, bool visible, const std::function<void(bool)>& setVisible);

} // namespace gui
