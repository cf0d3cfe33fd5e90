// The bars beside the game's 9:16 area, on the desktop and the page alike: they carry on the
// screens' sky above and their soil below (the art generator's top and bottom colours), split at
// the game screen's ground line, so that a tall phone shows one scene from edge to edge.
#pragma once

#include "engine/runner/Letterbox.hpp"

namespace drive {

inline constexpr engine::BarColours kSceneBars{{92, 184, 237}, {107, 71, 38}, 0.49f};

} // namespace drive
