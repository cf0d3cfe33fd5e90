// The screen a window would open on, for sizing the default window to fit it.
#pragma once

#include <optional>

#include "engine/core/Geometry.hpp"

namespace desktop {

// The usable area of the first display in screen points (without panels and docks); nothing
// when SDL's video cannot start or reports no display.
[[nodiscard]] std::optional<engine::Size> usableDisplaySize();

} // namespace desktop
