// Window sizes that fit the screen: the phone-sized default, and any size asked for, scaled down
// (never up) to the usable screen with room for the window's frame.
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Geometry.hpp"

namespace host {

// Keeps the aspect ratio; sides are whole and at least 1. Without a screen size it keeps half the
// size, which fits any laptop screen.
[[nodiscard]] inline engine::Size fitWithin(engine::Size wanted,
                                            std::optional<engine::Size> screen) {
    float scale = 0.5f;
    if (screen && screen->width > 0.0f && screen->height > 0.0f) {
        // A title bar and borders come on top of the window's own size.
        constexpr float room = 0.9f;
        scale = std::min(
            {1.0f, screen->width * room / wanted.width, screen->height * room / wanted.height});
    }
    return {std::max(1.0f, std::floor(wanted.width * scale)),
            std::max(1.0f, std::floor(wanted.height * scale))};
}

// A size asked for (--window, or the one kept from the last run): as it is where it fits or no
// screen is known (SDL's offscreen driver has none), else scaled down as fitWithin() does.
[[nodiscard]] inline engine::Size shrinkToFit(engine::Size wanted,
                                              std::optional<engine::Size> screen) {
    if (!screen || !(screen->width > 0.0f) || !(screen->height > 0.0f)) {
        return wanted;
    }
    return fitWithin(wanted, screen);
}

} // namespace host
