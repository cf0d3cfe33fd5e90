// What one frame shows, handed by the scene runner to a render backend: quads in drawing order,
// each a rectangle from (0, 0) to its size, placed in design space by its transform. The quads
// come in groups, one per scene shown. Groups compose in order, each onto what the groups before
// it drew, as its blend says; quads inside a group carry only their nodes' opacity, so a scene
// drawn whole never shows through itself. A cross-fade is the pair CrossFadeFrom, CrossFadeTo:
// the old scene as it is, then the new one mixed into it by the fade's progress f.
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

// How a group goes onto what is below it (black, then the groups before it), with o the
// group's opacity.
enum class GroupBlend : std::uint8_t {
    // Drawn whole, then laid over as one picture with weight o (alpha blending of the picture).
    Over,
    // Drawn straight onto what is below as it is; o is the share it keeps once the next group,
    // a CrossFadeTo, is mixed in (1 - f).
    CrossFadeFrom,
    // Drawn whole, then mixed with what is below: below * (1 - o) + picture * o, o being f. What
    // both scenes of a cross-fade show alike stays exactly as it is.
    CrossFadeTo,
};

// A run of consecutive quads drawn as one layer.
struct DrawGroup {
    std::size_t firstQuad = 0;
    std::size_t quadCount = 0;
    float opacity = 1.0f; // 0 to 1
    GroupBlend blend = GroupBlend::Over;

    friend bool operator==(const DrawGroup&, const DrawGroup&) = default;
};

struct DrawList {
    Size designSize;
    Size frameSize;
    std::vector<DrawQuad> quads;
    // At least one, covering every quad in order: one scene Over with opacity 1, or during a
    // cross-fade the old scene (CrossFadeFrom, opacity 1 - f), then the new one (CrossFadeTo,
    // opacity f).
    std::vector<DrawGroup> groups;

    friend bool operator==(const DrawList&, const DrawList&) = default;
};

} // namespace engine
