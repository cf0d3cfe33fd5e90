// Where the game's 9:16 frame goes in a browser window of any shape: the largest rectangle of that
// shape, centred, the rest of the window left dark (bars above and below, or at the sides).
#pragma once

#include <algorithm>

#include "engine/core/Geometry.hpp"

namespace web {

struct Box {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    friend bool operator==(const Box&, const Box&) = default;
};

inline constexpr float kPortraitAspect = 9.0f / 16.0f; // width over height

// In the area's units; an empty area gives an empty box.
[[nodiscard]] inline Box letterbox(engine::Size area, float aspect = kPortraitAspect) {
    if (!(area.width > 0.0f) || !(area.height > 0.0f) || !(aspect > 0.0f)) {
        return {};
    }
    const float width = std::min(area.width, area.height * aspect);
    const float height = std::min(area.height, area.width / aspect);
    return {(area.width - width) / 2.0f, (area.height - height) / 2.0f, width, height};
}

} // namespace web
