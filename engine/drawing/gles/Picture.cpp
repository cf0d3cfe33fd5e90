// Decoding with stb_image.
#include "engine/drawing/gles/Picture.hpp"

#include <cstddef>
#include <cstdio>
#include <memory>

#include <stb/stb_image.h>

namespace engine::gles {

// Opens the file, has stb_image decode it to four channels whatever the source holds, copies the
// result into a Picture and premultiplies it in place. Both the file handle and the decoder's
// buffer are owned by unique_ptrs, so every return releases them.
Result<Picture> decodePicture(const std::filesystem::path& file) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"),
                                                             &std::fclose);
    if (!in) {
        return Failure{"cannot open the picture " + file.string()};
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    const std::unique_ptr<stbi_uc, void (*)(void*)> data(
        stbi_load_from_file(in.get(), &width, &height, &channels, 4), &stbi_image_free);
    if (!data) {
        return Failure{"cannot decode the picture " + file.string() + ": " + stbi_failure_reason()};
    }
    Picture picture;
    picture.width = width;
    picture.height = height;
    const auto bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    picture.pixels.assign(data.get(), data.get() + bytes);
    premultiply(picture.pixels);
    return picture;
}

void premultiply(std::vector<std::uint8_t>& rgba) {
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const unsigned a = rgba[i + 3];
        if (a == 255) {
            continue;
        }
        for (std::size_t c = 0; c < 3; ++c) {
            // Adding 127 before the division rounds to nearest: 201 at alpha 128 gives (25728 +
            // 127) / 255 = 101, where plain truncation would give 100. Alpha 0 turns every colour
            // channel to 0.
            rgba[i + c] = static_cast<std::uint8_t>((rgba[i + c] * a + 127) / 255);
        }
    }
}

} // namespace engine::gles
