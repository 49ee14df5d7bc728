#pragma once

#include "core/Log.h"

namespace gui::detail {

// The controller's category, shared by the files its class is split into.
inline constexpr core::Log controllerLog("gui.Controller");

} // namespace gui::detail
