// The game's icon for desktops: the calm apple on a rounded square of sky, at the sizes a
// freedesktop icon theme keeps ("icons/krodwell-48.png" ...).
#pragma once

#include <array>

#include "tools/artgen/Picture.hpp"

namespace artgen {

inline constexpr std::array<int, 5> kIconSizes{32, 48, 64, 128, 256};

// One picture a size, named "icons/krodwell-<size>.png".
[[nodiscard]] PictureList appIcons();

} // namespace artgen
