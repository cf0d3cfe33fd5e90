// What one frame shows, handed by the scene runner to a render backend: quads in drawing order,
// each a rectangle from (0, 0) to its size, placed in design space by its transform. The quads
// come in groups, one per scene shown: a backend draws each group whole and lays it over what
// is below with the group's opacity (ordinary alpha blending of the whole group), so a
// cross-fade never lets a scene show through itself. A cross-fade pair is exactly two groups
// whose opacities add up to 1: the second is mixed into the first (weights 1 - f and f).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Geometry.hpp"
#include "engine/drawing/TextureHandle.hpp"

namespace engine {

struct DrawQuad {
    // The picture; none for a plain coloured quad (colour layers).
    TextureHandle texture;
    // The part of the picture shown, in texture pixels. A rotated part is stored turned by a
    // quarter turn in the texture, as sprite-sheet packers do.
    Rect textureRect;
    bool rotated = false;
    Size size;
    AffineTransform transform;
    Color3B color;
    std::uint8_t opacity = 255;

    friend bool operator==(const DrawQuad&, const DrawQuad&) = default;
};

// A run of consecutive quads drawn as one layer. Quads inside carry only their nodes' opacity.
struct DrawGroup {
    std::size_t firstQuad = 0;
    std::size_t quadCount = 0;
    float opacity = 1.0f; // 0 to 1

    friend bool operator==(const DrawGroup&, const DrawGroup&) = default;
};

struct DrawList {
    Size designSize;
    Size frameSize;
    std::vector<DrawQuad> quads;
    // At least one, covering every quad in order; two during a cross-fade, the old scene first
    // (opacity 1 - f), then the new one (opacity f).
    std::vector<DrawGroup> groups;

    friend bool operator==(const DrawList&, const DrawList&) = default;
};

} // namespace engine
