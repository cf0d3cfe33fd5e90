// The letterbox's arithmetic, in double precision so that whole-pixel sides come out exact.
#include "engine/runner/Letterbox.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Places a fixed shape inside a frame and carries window points into the placed area. letterbox()
// yields the rectangle the other functions take as their viewport; windowToFrame() tests a point
// with insideViewport() and only then scales it through viewportToFrame().
bool positive(Size size) {
    return std::isfinite(size.width) && std::isfinite(size.height) && size.width > 0.0f &&
           size.height > 0.0f;
}

} // namespace

Rect letterbox(Size framePixels, Size shape) {
    if (!positive(framePixels) || !positive(shape)) {
        return {};
    }
    const double frameWidth = std::floor(static_cast<double>(framePixels.width));
    const double frameHeight = std::floor(static_cast<double>(framePixels.height));
    // A side such as 0.5 passes the check above but floors to 0, and the clamps below need an
    // upper bound of at least 1.
    if (frameWidth < 1.0 || frameHeight < 1.0) {
        return {};
    }
    const double across = shape.width;
    const double down = shape.height;
    double width = frameWidth;
    double height = frameHeight;
    // Cross-multiplied to compare the ratios without dividing. A 1920x1080 frame with shape 9:16
    // gives 30720 > 9720, so the width is 607.5 rounded to 608 and x starts at 656.
    if (frameWidth * down > frameHeight * across) {
        // Wider than the shape: bars left and right.
        width = std::clamp(std::round(frameHeight * across / down), 1.0, frameWidth);
    } else {
        height = std::clamp(std::round(frameWidth * down / across), 1.0, frameHeight);
    }
    // When the spare pixels are odd in number, the floor puts the extra one on the right or at the
    // bottom.
    return {{static_cast<float>(std::floor((frameWidth - width) / 2.0)),
             static_cast<float>(std::floor((frameHeight - height) / 2.0))},
            {static_cast<float>(width), static_cast<float>(height)}};
}

Rect barsBelow(Size surface, Rect area, float split) {
    const float line = std::round(area.origin.y + area.size.height * split);
    if (!(line < surface.height)) {
        return {};
    }
    const float top = std::max(0.0f, line);
    return {{0, top}, {surface.width, surface.height - top}};
}

bool insideViewport(Vec2 windowPoint, Rect viewport) {
    return windowPoint.x >= viewport.origin.x &&
           windowPoint.x < viewport.origin.x + viewport.size.width &&
           windowPoint.y >= viewport.origin.y &&
           windowPoint.y < viewport.origin.y + viewport.size.height;
}

Vec2 viewportToFrame(Vec2 windowPoint, Rect viewport, Size framePixels) {
    // An empty area would make the scales below divide by zero.
    if (!positive(viewport.size)) {
        return windowPoint;
    }
    return {(windowPoint.x - viewport.origin.x) * (framePixels.width / viewport.size.width),
            (windowPoint.y - viewport.origin.y) * (framePixels.height / viewport.size.height)};
}

std::optional<Vec2> windowToFrame(Vec2 windowPoint, Rect viewport, Size framePixels) {
    if (!insideViewport(windowPoint, viewport)) {
        return std::nullopt;
    }
    return viewportToFrame(windowPoint, viewport, framePixels);
}

} // namespace engine
