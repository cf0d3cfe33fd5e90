// The screen a window would open on, for sizing the default window to fit it.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Geometry.hpp"

namespace desktop {

// The usable area of the first display in screen points (without panels and docks); nothing
// when SDL's video cannot start or reports no display, and under drivers that show nothing.
[[nodiscard]] std::optional<engine::Size> usableDisplaySize();

// The X11 window class and Wayland application id of every window of the process; SDL reads it
// when its video starts, so call it before anything else of SDL's (a value the user set wins).
void setApplicationId(const std::string& id);

// True when nothing in the environment names a display (no DISPLAY, no WAYLAND_DISPLAY) and no
// video driver is asked for: then there is no point starting SDL's video, whose attempts print
// lines of their own ("XDG_RUNTIME_DIR is invalid or not set").
[[nodiscard]] bool noDisplayInSight();

} // namespace desktop
