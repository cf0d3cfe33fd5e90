// Picture sizes read from the header of PNG files, without decoding the pixels.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/core/Geometry.hpp"

namespace engine {

// Width and height in pixels from the IHDR chunk; nothing when the bytes are not a PNG header
// (wrong signature, first chunk not a 13-byte IHDR, a zero or oversized dimension, too short).
[[nodiscard]] std::optional<Size> readPngSizeFromBytes(std::string_view bytes);

// The same for a file; only its first bytes are read.
[[nodiscard]] std::optional<Size> readPngSize(const std::filesystem::path& path);

} // namespace engine
