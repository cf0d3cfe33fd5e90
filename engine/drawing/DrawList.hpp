// What one frame shows, handed by the scene runner to a render backend: quads in drawing order,
// each a rectangle from (0, 0) to its size, placed in design space by its transform.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Geometry.hpp"

namespace engine {

struct DrawQuad {
    // Path of the picture; empty for a plain coloured quad (colour layers).
    std::string texture;
    // The part of the picture shown, in texture pixels. A rotated part is stored turned by a
    // quarter turn in the texture, as sprite-sheet packers do.
    Rect textureRect;
    bool rotated = false;
    Size size;
    AffineTransform transform;
    Color3B color;
    std::uint8_t opacity = 255;
};

struct DrawList {
    Size designSize;
    Size frameSize;
    std::vector<DrawQuad> quads;
};

} // namespace engine
