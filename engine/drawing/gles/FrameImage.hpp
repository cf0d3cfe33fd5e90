// Reading back what was drawn: the bound framebuffer's pixels as an image, and saving it as PNG.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/core/Result.hpp"

namespace engine::gles {

// RGBA, 8 bits a channel, rows from the top.
struct FrameImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    [[nodiscard]] const std::uint8_t* at(int x, int y) const {
        return &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                        static_cast<std::size_t>(x)) *
                       4];
    }
};

// The pixels of the framebuffer bound now, from the bottom-left corner: a window's after its
// drawing and before its swap, or an offscreen one. The context must be current.
[[nodiscard]] FrameImage readFramebuffer(int width, int height);

// Saves an image as a PNG file.
[[nodiscard]] Status writePng(const std::filesystem::path& file, const FrameImage& image);

} // namespace engine::gles
