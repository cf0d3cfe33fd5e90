// Vertices and batches of a frame.
#include "engine/drawing/gles/QuadBatch.hpp"

#include <cmath>

namespace engine::gles {

namespace {

std::uint8_t scaled(std::uint8_t channel, std::uint8_t alpha) {
    return static_cast<std::uint8_t>((channel * alpha + 127) / 255);
}

} // namespace

Corners textureCorners(const Rect& rect, bool rotated) {
    const float left = rect.origin.x;
    const float top = rect.origin.y;
    if (!rotated) {
        const float right = left + rect.size.width;
        const float bottom = top + rect.size.height;
        return {{left, right, left, right}, {bottom, bottom, top, top}};
    }
    // The region spans height x width; the picture's left edge is the region's top row.
    const float right = left + rect.size.height;
    const float bottom = top + rect.size.width;
    return {{left, left, right, right}, {top, bottom, top, bottom}};
}

std::vector<Batch> appendQuads(const std::vector<DrawQuad>& quads, std::size_t first,
                               std::size_t count, const TextureLookup& lookup,
                               std::vector<Vertex>& vertices) {
    std::vector<Batch> batches;
    const std::size_t end = first + count < quads.size() ? first + count : quads.size();
    for (std::size_t i = first; i < end; ++i) {
        const DrawQuad& quad = quads[i];
        if (quad.opacity == 0 || !(quad.size.width > 0.0f) || !(quad.size.height > 0.0f)) {
            continue;
        }
        const TextureInfo texture = lookup(quad);
        if (texture.handle == 0 || texture.width <= 0 || texture.height <= 0) {
            continue;
        }
        const std::size_t index = vertices.size() / 4;
        if (batches.empty() || batches.back().texture != texture.handle) {
            batches.push_back({texture.handle, index, 0});
        }
        ++batches.back().quadCount;

        const Corners corners = quad.texture.empty()
                                    ? Corners{{0, 1, 0, 1}, {0, 0, 0, 0}}
                                    : textureCorners(quad.textureRect, quad.rotated);
        const float su = quad.texture.empty() ? 1.0f : 1.0f / static_cast<float>(texture.width);
        const float sv = quad.texture.empty() ? 1.0f : 1.0f / static_cast<float>(texture.height);
        const Vec2 points[4] = {{0, 0},
                                {quad.size.width, 0},
                                {0, quad.size.height},
                                {quad.size.width, quad.size.height}};
        const std::uint8_t a = quad.opacity;
        for (int k = 0; k < 4; ++k) {
            const Vec2 p = quad.transform.apply(points[k]);
            vertices.push_back({p.x, p.y, corners.u[k] * su, corners.v[k] * sv,
                                scaled(quad.color.r, a), scaled(quad.color.g, a),
                                scaled(quad.color.b, a), a});
        }
    }
    return batches;
}

void appendFullScreen(Size designSize, std::uint8_t alpha, std::vector<Vertex>& vertices) {
    const float w = designSize.width;
    const float h = designSize.height;
    vertices.push_back({0, 0, 0, 0, alpha, alpha, alpha, alpha});
    vertices.push_back({w, 0, 1, 0, alpha, alpha, alpha, alpha});
    vertices.push_back({0, h, 0, 1, alpha, alpha, alpha, alpha});
    vertices.push_back({w, h, 1, 1, alpha, alpha, alpha, alpha});
}

} // namespace engine::gles
