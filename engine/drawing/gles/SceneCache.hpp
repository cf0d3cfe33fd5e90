// A scene's picture kept between frames: the scene drawn into a texture of the frame's size,
// with the quads it was drawn from. The next frame redraws only the boxes where its quads
// differ from those, each box scissored, so a screen where little moves costs one copy of the
// texture and the few pixels that changed. Whatever lies outside every box is drawn from the
// same quads in the same order, so it is the same picture a whole redraw would give.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "engine/drawing/DrawList.hpp"
#include "engine/drawing/gles/RenderTexture.hpp"

namespace engine::gles {

// Pixels [x, x + width) by [y, y + height) of the frame, rows counted from the bottom as GL
// counts them.
struct PixelBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    [[nodiscard]] long long area() const { return static_cast<long long>(width) * height; }
    friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

// The boxes of a frame of `width` x `height` pixels (`pixelsPerPoint` of the design space) that
// may show something else once `before` is drawn as `after`: the box of every quad of either
// list that does not meet its equal at the same place of the order, one pixel wider all round.
// At most a few boxes: near ones are merged. The whole frame when a quad's corners are not
// finite.
[[nodiscard]] std::vector<PixelBox> changedBoxes(std::span<const DrawQuad> before,
                                                 std::span<const DrawQuad> after,
                                                 Vec2 pixelsPerPoint, int width, int height);

class SceneCache {
public:
    // Who draws into it decides what it holds; this only keeps the parts together.
    RenderTexture picture;
    // The quads the picture shows, when `drawn`; else those of the last frame, to tell how much
    // the scene moves.
    std::vector<DrawQuad> quads;
    Size designSize;
    int width = 0;
    int height = 0;
    bool known = false; // quads and size are a frame's
    bool drawn = false; // the picture holds them

    // What changed since the frame it knows; the whole frame when it knows none of this size.
    [[nodiscard]] std::vector<PixelBox> changes(std::span<const DrawQuad> now, Size design,
                                                int frameWidth, int frameHeight) const;
    void remember(std::span<const DrawQuad> now, Size design, int frameWidth, int frameHeight);
    // The context went away with the picture.
    void forget();
    // Deletes the picture; the context must be current.
    void destroy();
};

} // namespace engine::gles
