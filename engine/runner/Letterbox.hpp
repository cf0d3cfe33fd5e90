// Fitting a fixed shape into a frame of any other shape: the largest such area, centred, with
// bars on the two sides left over, and window points carried into that area. Pure arithmetic,
// shared by the desktop window and the web page.
#pragma once

#include <optional>

#include "engine/core/Geometry.hpp"

namespace engine {

// A portrait phone screen, which the game's tiers are drawn for.
inline constexpr Size kPortraitShape{9.0f, 16.0f};

// The colours of the bars: `above` over a line at `split` of the area's height from its top,
// `below` under it, so that the bars can carry on the scene's sky and ground. One colour alone
// is both.
struct BarColours {
    Color3B above;
    Color3B below;
    float split = 0.5f;

    constexpr BarColours(Color3B colour) : above(colour), below(colour) {} // NOLINT: one colour
    constexpr BarColours(Color3B top, Color3B bottom, float at)
        : above(top), below(bottom), split(at) {}
    friend constexpr bool operator==(const BarColours&, const BarColours&) = default;
};

// The part of the surface below the split line, in its pixels with the origin at its top left:
// from that line to the bottom, the whole width. Empty when the line lies below the surface.
[[nodiscard]] Rect barsBelow(Size surface, Rect area, float split);

// The largest area of the given shape inside a frame, centred, in whole pixels with the origin
// at the frame's top left (as window points are). The frame's sides are taken in whole pixels;
// the area is at least one pixel a side. Empty (all zero) for a frame or shape that is not
// positive and finite, or a frame under one pixel.
[[nodiscard]] Rect letterbox(Size framePixels, Size shape = kPortraitShape);

// Whether a window point falls on the area's pixels (the right and bottom edges are outside).
[[nodiscard]] bool insideViewport(Vec2 windowPoint, Rect viewport);

// A window point as a point of a frame of `framePixels` stretched over the area (origin top left):
// the area's own pixels when the frame has its size. Points outside the area map outside the
// frame, so a touch that leaves the area keeps moving. The point itself for an empty area.
[[nodiscard]] Vec2 viewportToFrame(Vec2 windowPoint, Rect viewport, Size framePixels);

// The point in frame pixels, or nothing when it is outside the area.
[[nodiscard]] std::optional<Vec2> windowToFrame(Vec2 windowPoint, Rect viewport, Size framePixels);

} // namespace engine
