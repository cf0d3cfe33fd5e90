// The CPU half of drawing a frame: the quads of a draw list turned into design-space vertices and
// cut into batches, each a run of consecutive quads on the same texture, so drawing order holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/drawing/DrawList.hpp"

namespace engine::gles {

// One vertex as the shader reads it: design point, texture coordinate, premultiplied colour.
struct Vertex {
    float x = 0.0f;
    float y = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;
};
static_assert(sizeof(Vertex) == 20);

// A texture as the batcher needs it: a handle and its size in pixels. Handle 0 means "none".
struct TextureInfo {
    unsigned handle = 0;
    int width = 0;
    int height = 0;
};

// Consecutive quads (four vertices each, from firstQuad in the vertex array) on one texture.
struct Batch {
    unsigned texture = 0;
    std::size_t firstQuad = 0;
    std::size_t quadCount = 0;
};

// Finds the texture of a quad; a handle of 0 drops the quad (a picture that cannot be loaded).
using TextureLookup = std::function<TextureInfo(const DrawQuad&)>;

// Appends the vertices of quads[first, first + count) to `vertices` (bottom left, bottom right,
// top left, top right of each) and returns their batches. Quads that show nothing (fully
// transparent, empty, or without a texture) take no vertices.
std::vector<Batch> appendQuads(const std::vector<DrawQuad>& quads, std::size_t first,
                               std::size_t count, const TextureLookup& lookup,
                               std::vector<Vertex>& vertices);

// Appends a rectangle over the whole design area showing a whole render texture (origin at the
// bottom left, as framebuffers store it), with the colour (a, a, a, a).
void appendFullScreen(Size designSize, std::uint8_t alpha, std::vector<Vertex>& vertices);

// The texture-pixel corners of a quad's picture, in the vertex order above. A rotated picture
// lies a quarter turn clockwise in its texture (its top along the region's right edge, as sheet
// packers store it) and is turned back upright here.
struct Corners {
    float u[4];
    float v[4];
};
[[nodiscard]] Corners textureCorners(const Rect& rect, bool rotated);

} // namespace engine::gles
