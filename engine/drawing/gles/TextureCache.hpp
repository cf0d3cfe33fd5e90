// Textures by picture path: decoded and uploaded the first time a quad names them, then kept.
// A picture that cannot be read is reported once and then skipped, not retried every frame.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/drawing/TextureHandle.hpp"
#include "engine/drawing/gles/QuadBatch.hpp"

namespace engine::gles {

// A new RGBA texture of the size, clamped and linear, holding the pixels (rows from the top) or,
// without them, nothing defined yet. Needs a current context; it stays bound.
[[nodiscard]] unsigned makeTexture(int width, int height, const void* pixels);

class TextureCache {
public:
    // The texture for a path; "" is a white pixel for flat colours. Handle 0 when it cannot be
    // loaded. Needs a current context.
    TextureInfo get(const std::string& path);
    // The same by handle; after the first use of a handle, one index into a table.
    TextureInfo get(TextureHandle texture);

    // The context went away with every texture in it; the pictures load again on demand.
    void forget();
    // Deletes every texture in the current context.
    void destroy();

    [[nodiscard]] std::size_t size() const { return textures_.size(); }
    // Pictures decoded and uploaded since the cache was made.
    [[nodiscard]] std::size_t uploads() const { return uploads_; }

private:
    TextureInfo load(const std::string& path);

    std::unordered_map<std::string, TextureInfo> textures_;
    std::unordered_set<std::string> failed_;
    // By handle index; `known` once the path has been looked up (failures included).
    struct Known {
        bool known = false;
        TextureInfo info;
    };
    std::vector<Known> byHandle_;
    std::size_t uploads_ = 0;
};

} // namespace engine::gles
