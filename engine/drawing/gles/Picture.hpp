// Pictures decoded for upload: RGBA, 8 bits a channel, rows from the top, colour premultiplied by
// alpha (the blend the backend uses), so a transparent texel never tints its neighbours.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/core/Result.hpp"

namespace engine::gles {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // width * height * 4
};

// A PNG (or any format stb_image reads) from a file; a clear message when it cannot be read.
[[nodiscard]] Result<Picture> decodePicture(const std::filesystem::path& file);

// Multiplies each colour channel by its alpha, rounding to nearest.
void premultiply(std::vector<std::uint8_t>& rgba);

} // namespace engine::gles
