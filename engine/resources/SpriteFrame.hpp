// One named picture inside a sprite-sheet texture.
#pragma once

#include <filesystem>
#include <string>

#include "engine/core/Geometry.hpp"
#include "engine/drawing/TextureHandle.hpp"

namespace engine {

// Sprite::setSpriteFrame copies the members one by one: a new member is copied there too.
struct SpriteFrame {
    std::string name;
    std::filesystem::path texture; // resolved file of the sheet's texture
    // The texture as drawing names it. Sheets and picture files set it; a sprite given a frame
    // without one takes it from `texture`.
    TextureHandle handle;
    Size textureSize; // pixels
    // In texture pixels, origin at the texture's top left, y down. The size is the picture as it
    // is shown; a rotated frame lies in the texture turned a quarter, spanning height x width.
    Rect rect;
    bool rotated = false;
    Vec2 offset;       // centre of the trimmed picture from the centre of the original, y up
    Size originalSize; // the picture before transparent borders were trimmed
};

} // namespace engine
