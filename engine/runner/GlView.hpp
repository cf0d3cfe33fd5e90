// A model of the drawing surface's sizes only, with no GL in it: a name, the frame size in
// pixels and the design resolution that game code works in, stretched over the frame with
// separate x and y scales. The render backend owns whatever really draws.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Geometry.hpp"

namespace engine {

// Exact fit: the design area covers the whole frame, no borders, no cropping.
enum class FitPolicy { ExactFit };

class GlView {
public:
    // The frame size of a view that no backend sized.
    static constexpr Size kDefaultFrameSize{720.0f, 1280.0f};

    explicit GlView(std::string name, Size frameSize = kDefaultFrameSize);
    [[nodiscard]] static std::unique_ptr<GlView> create(std::string_view name);
    [[nodiscard]] static std::unique_ptr<GlView> create(std::string_view name, Size frameSize);

    [[nodiscard]] const std::string& name() const { return name_; }
    // Refuses sizes that are not positive and finite (the view keeps its size).
    bool setFrameSize(Size frameSize);
    [[nodiscard]] Size frameSize() const { return frameSize_; }

    // Refuses sizes that are not positive and finite (the resolution stays as it was).
    bool setDesignResolutionSize(float width, float height, FitPolicy policy);
    [[nodiscard]] bool hasDesignResolution() const { return hasDesign_; }
    // The frame size until a design resolution is set.
    [[nodiscard]] Size designResolutionSize() const;
    // Frame pixels per design point.
    [[nodiscard]] float scaleX() const;
    [[nodiscard]] float scaleY() const;

    // A window point (pixels, origin top left, y down) in design points (origin bottom left).
    [[nodiscard]] Vec2 windowToDesign(Vec2 windowPoint) const;

private:
    std::string name_;
    Size frameSize_;
    Size designSize_;
    bool hasDesign_ = false;
};

} // namespace engine
