// The page's drawing surface: a WebGL 1 context (OpenGL ES 2.0 to the game) on the page's canvas,
// laid out as the window's 9:16 letterbox. Its pixels are the frame size: the window's CSS size
// times the device-pixel ratio (so the tier follows the screen's pixels, as on a phone), or the
// size a test asks for, each within what the context draws.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/core/Geometry.hpp"
#include "engine/core/Result.hpp"
#include "engine/runner/Application.hpp"

namespace web {

struct SurfaceOptions {
    std::optional<engine::Size> pixels; // fixed frame pixels, else the window's
    engine::GlContextAttributes attributes;
};

class WebSurface {
public:
    // The canvas is the element with id "canvas"; its context is current when this returns.
    [[nodiscard]] static engine::Result<std::unique_ptr<WebSurface>>
    open(const SurfaceOptions& options);
    ~WebSurface();
    WebSurface(const WebSurface&) = delete;
    WebSurface& operator=(const WebSurface&) = delete;

    // Lays the canvas out in the window again; true when its pixels changed.
    bool layout();

    [[nodiscard]] engine::Size pixels() const { return pixels_; }
    // The window is wider than tall (at the last layout).
    [[nodiscard]] bool landscape() const { return landscape_; }
    // A point of the window in CSS pixels (an event's clientX and clientY), in frame pixels.
    [[nodiscard]] engine::Vec2 fromClient(double clientX, double clientY) const;
    void makeCurrent() const;
    // `changed(true)` when the browser takes the context away (a reset of the GPU, too many
    // pages drawing) and `changed(false)` when it gives it back, with every GL object of the
    // first gone and the context current again.
    void watchContext(std::function<void(bool lost)> changed);
    // Waits until the browser has carried out every drawing command given so far.
    void finish() const;

private:
    WebSurface() = default;

    SurfaceOptions options_;
    std::function<void(bool lost)> contextChanged_;
    int context_ = 0;
    engine::Size pixels_;
    std::optional<engine::Size> drawable_; // the context's largest sides, once it is made
    bool cappedSaid_ = false;
    engine::Vec2 cssOrigin_; // the canvas's top left in the window
    engine::Size css_;
    bool landscape_ = false;
};

} // namespace web
