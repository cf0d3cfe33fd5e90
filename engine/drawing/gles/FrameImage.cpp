// Framebuffer readback with glReadPixels, PNG files with stb_image_write.
#include "engine/drawing/gles/FrameImage.hpp"

#include <GLES2/gl2.h>
#include <cstring>
#include <stb/stb_image_write.h>
#include <string>

#include "engine/core/FileWrite.hpp"

namespace engine::gles {

// A width or height of zero or less gives an empty image without touching GL, and writePng turns
// such an image down.
FrameImage readFramebuffer(int width, int height) {
    FrameImage image;
    if (width <= 0 || height <= 0) {
        return image;
    }
    image.width = width;
    image.height = height;
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> upsideDown(row * static_cast<std::size_t>(height));
    // Rows must be packed without gaps to fit the buffer: with an alignment of 8 left set, a row 3
    // pixels wide would take 16 bytes instead of 12. The setting stays in the context afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, upsideDown.data());
    // GL's rows start at the bottom.
    image.pixels.resize(upsideDown.size());
    // With height 3, rows 0, 1, 2 are copied from rows 2, 1, 0.
    for (int y = 0; y < height; ++y) {
        std::memcpy(&image.pixels[static_cast<std::size_t>(y) * row],
                    &upsideDown[static_cast<std::size_t>(height - 1 - y) * row], row);
    }
    return image;
}

Status writePng(const std::filesystem::path& file, const FrameImage& image) {
    // The encoder gets a bare pointer and reads width * 4 bytes for each row, so the buffer's size
    // must match exactly.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() !=
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
        return Failure{"no picture to save in " + file.string()};
    }
    // Encoded in memory first: the file is written (and checked) whole, or not at all.
    std::string bytes;
    // Captures nothing, so that it converts to the plain function pointer stb takes; the string
    // arrives through context.
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(size));
    };
    if (stbi_write_png_to_func(append, &bytes, image.width, image.height, 4, image.pixels.data(),
                               image.width * 4) == 0) {
        return Failure{"cannot encode a PNG for " + file.string()};
    }
    return writeWholeFile(file, bytes, false);
}

} // namespace engine::gles
