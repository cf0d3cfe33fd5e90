// The game's icon for desktops: the calm apple on a rounded square of sky, at the sizes a
// freedesktop icon theme keeps, and as a scalable SVG for the theme's "scalable" folder.
#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "tools/artgen/Picture.hpp"

namespace artgen {

// The sizes in the resource tree (the window takes its icon from there).
inline constexpr std::array<int, 5> kIconSizes{32, 48, 64, 128, 256};
// The sizes installed into the hicolor theme.
inline constexpr std::array<int, 8> kThemeIconSizes{16, 24, 32, 48, 64, 128, 256, 512};

// One picture a size of kIconSizes, named "icons/krodwell-<size>.png".
[[nodiscard]] PictureList appIcons();

// The same drawing as SVG bytes, 256 units a side.
[[nodiscard]] std::string appIconSvg();

// The theme's folders under `folder`: hicolor/<N>x<N>/apps/krodwell.png for each of
// kThemeIconSizes and hicolor/scalable/apps/krodwell.svg.
void writeThemeIcons(const std::filesystem::path& folder);

} // namespace artgen
