// The frames of a sprite sheet as texture packers describe them in a property list: a "frames"
// dictionary of frame dictionaries and a "metadata" dictionary naming the texture.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.hpp"
#include "engine/resources/PropertyList.hpp"
#include "engine/resources/SpriteFrame.hpp"

namespace engine {

struct SpriteSheet {
    // Frames carry name, rect, rotation, offset and original size; no texture yet. Aliases of a
    // frame appear as frames of their own.
    std::vector<SpriteFrame> frames;
    std::string textureFileName; // from the metadata; empty when it names none
};

// Reads sheet formats 0 to 3. Numbers must be finite and sizes not negative; a frame name may
// appear only once.
[[nodiscard]] Result<SpriteSheet> parseSpriteSheet(const PlistValue& root);

// "{x,y}" and "{{x,y},{w,h}}", spaces allowed around the numbers.
[[nodiscard]] std::optional<Vec2> parsePointString(std::string_view text);
[[nodiscard]] std::optional<Rect> parseRectString(std::string_view text);

} // namespace engine
