// Writes the demo's own placeholder resources: a sprite sheet (property list and texture) and a
// bitmap font (BMFont text and its page), as real PNG files with flat colours.
#pragma once

#include <filesystem>

#include "engine/core/Result.hpp"

namespace demo {

// The sheet "demo.plist" with frames "worm_1.png" to "worm_3.png" and "button.png", and the
// font "fonts/demo.fnt" covering printable ASCII.
[[nodiscard]] engine::Status writePlaceholderArt(const std::filesystem::path& root);

} // namespace demo
