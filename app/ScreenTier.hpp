// The screen tiers: which design size, resource folder and sprite sheets a frame width gets.
// The tier numbers are not in size order (480 x 800 is 7, 720 x 1280 is 5).
#pragma once

#include <array>
#include <string_view>

#include "engine/core/Geometry.hpp"

namespace app {

struct TierRow {
    int tier;
    engine::Size designSize;
    std::string_view folder;
    // Property list and texture of each sheet, the _1 sheet first.
    std::array<std::string_view, 2> sheetPlists;
    std::array<std::string_view, 2> sheetTextures;
};

// The row for a frame width in pixels: up to 240, 320, 480, and anything wider.
[[nodiscard]] const TierRow& tierRowForWidth(float width);

} // namespace app
