// Frame and design resolution, and the exact-fit mapping between them.
#include "engine/runner/GlView.hpp"

#include <cmath>

#include "engine/core/Log.hpp"

namespace engine {

namespace {

// Holds the frame size and an optional design resolution, and works out scales and point mapping
// from them on each call, so a change to either shows at once. Sizes pass through this check
// before they are stored, which keeps the divisors in scaleX() and scaleY() positive. Until a
// design resolution is accepted, designResolutionSize() answers with the frame size and both
// scales are 1.
bool usable(Size size) {
    return std::isfinite(size.width) && std::isfinite(size.height) && size.width > 0.0f &&
           size.height > 0.0f;
}

} // namespace

// Falls back to the default size without a word; the create() that takes a size logs the refusal
// first, then passes the bad size on to here.
GlView::GlView(std::string name, Size frameSize)
    : name_(std::move(name)), frameSize_(usable(frameSize) ? frameSize : kDefaultFrameSize) {}

std::unique_ptr<GlView> GlView::create(std::string_view name) {
    return std::make_unique<GlView>(std::string(name));
}

std::unique_ptr<GlView> GlView::create(std::string_view name, Size frameSize) {
    if (!usable(frameSize)) {
        logFormat(LogPriority::Error, "engine", "GL view: unusable frame size %gx%g, using %gx%g",
                  static_cast<double>(frameSize.width), static_cast<double>(frameSize.height),
                  static_cast<double>(kDefaultFrameSize.width),
                  static_cast<double>(kDefaultFrameSize.height));
    }
    return std::make_unique<GlView>(std::string(name), frameSize);
}

bool GlView::setFrameSize(Size frameSize) {
    if (!usable(frameSize)) {
        logFormat(LogPriority::Error, "engine", "GL view: refused frame size %gx%g",
                  static_cast<double>(frameSize.width), static_cast<double>(frameSize.height));
        return false;
    }
    frameSize_ = frameSize;
    return true;
}

bool GlView::setDesignResolutionSize(float width, float height, FitPolicy) {
    if (!usable({width, height})) {
        logFormat(LogPriority::Error, "engine", "GL view: refused design resolution %gx%g",
                  static_cast<double>(width), static_cast<double>(height));
        return false;
    }
    designSize_ = {width, height};
    hasDesign_ = true;
    return true;
}

Size GlView::designResolutionSize() const {
    return hasDesign_ ? designSize_ : frameSize_;
}

float GlView::scaleX() const {
    return frameSize_.width / designResolutionSize().width;
}

float GlView::scaleY() const {
    return frameSize_.height / designResolutionSize().height;
}

// Flips y by measuring up from the frame's bottom edge before scaling. With a 720x1280 frame and a
// 360x640 design both scales are 2, so (100, 200) becomes (50, 540).
Vec2 GlView::windowToDesign(Vec2 windowPoint) const {
    return {windowPoint.x / scaleX(), (frameSize_.height - windowPoint.y) / scaleY()};
}

} // namespace engine
