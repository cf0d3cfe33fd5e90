// The CPU half of drawing a frame: the quads of a draw list turned into design-space vertices and
// gathered into batches by texture. A quad joins an earlier batch on its texture only when nothing
// drawn in between overlaps it, so the picture is the one drawing order gives.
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

// A texture as the batcher needs it: a handle, its size in pixels, and whether every texel is
// opaque. Handle 0 means "none".
struct TextureInfo {
    unsigned handle = 0;
    int width = 0;
    int height = 0;
    bool opaque = false;
};

// Consecutive quads (four vertices each, from firstQuad in the vertex array) on one texture.
// Quads of an opaque texture at full opacity need no blending, which saves the rasteriser a
// read of every pixel they cover; they batch apart from blended quads.
// A batch whose quads all land texel for pixel on whole pixels is sampled nearest, which gives
// the same pixels as linear filtering there at a fraction of the cost.
struct Batch {
    unsigned texture = 0;
    std::size_t firstQuad = 0;
    std::size_t quadCount = 0;
    bool blend = true;
    bool nearest = false;
};

// Finds the texture of a quad; a handle of 0 drops the quad (a picture that cannot be loaded).
using TextureLookup = std::function<TextureInfo(const DrawQuad&)>;

// Appends the vertices of quads[first, first + count) to `vertices` (bottom left, bottom right,
// top left, top right of each), batch by batch, and returns the batches in drawing order. Quads
// that show nothing (fully transparent, empty, or without a texture) take no vertices, nor do
// those drawn before an opaque quad that covers the whole `designArea` (when one is given): the
// software rasteriser would fill those pixels only to paint over them.
// `pixelsPerPoint` is the frame's scale, for finding quads drawn texel for pixel.
std::vector<Batch> appendQuads(const std::vector<DrawQuad>& quads, std::size_t first,
                               std::size_t count, const TextureLookup& lookup,
                               std::vector<Vertex>& vertices, Vec2 pixelsPerPoint = {1, 1},
                               Size designArea = {});

// Whether the quad, drawn without blending, paints every point of the design area: an opaque
// picture at full opacity, turned by no angle, spanning (0, 0) to the area's far corner.
[[nodiscard]] bool coversArea(const DrawQuad& quad, const TextureInfo& texture, Size designArea);

// True when the quad's picture lands texel for pixel on whole pixels of the frame: no turn,
// no flip, no stretch, an integral corner.
[[nodiscard]] bool isTexelExact(const DrawQuad& quad, Vec2 pixelsPerPoint);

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
