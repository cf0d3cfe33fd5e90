// The desktop window: SDL2 with an OpenGL ES 2 context, the surface a phone would give the game.
// It also opens under SDL's offscreen driver (SDL_VIDEODRIVER=offscreen), which draws without a
// display, for headless runs and tests.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Geometry.hpp"
#include "engine/core/Result.hpp"
#include "engine/input/FingerIds.hpp"
#include "engine/runner/Application.hpp"
#include "platform/desktop/WindowEvent.hpp"

namespace desktop {

// The message of open() when a display is needed and there is none.
inline constexpr std::string_view kNoDisplay = "no display to open a window on";

struct WindowOptions {
    std::string title = "krodwell";
    // In screen points; the drawable may have more pixels on a high-density screen.
    int width = 360;
    int height = 640;
    // Bits per channel of the surface, as the application asks for them.
    engine::GlContextAttributes attributes;
    bool resizable = true;
    // The smallest size the window can be given, in screen points (0: no limit).
    int minimumWidth = 0;
    int minimumHeight = 0;
    // The X11 window class and Wayland application id a task bar groups and names the window
    // by (the program's own name when empty: "java" under the Java host); see setApplicationId.
    std::string appId;
    // An RGBA picture for the window's icon, rows from the top; none when empty.
    std::vector<std::uint8_t> iconPixels;
    int iconSize = 0;
    // Refuse to open when SDL finds no display and falls back to a driver that shows nothing,
    // unless that driver was asked for by name (SDL_VIDEODRIVER).
    bool needDisplay = false;
};

// A point in window points as a point in drawable pixels: touches and the tier follow pixels.
[[nodiscard]] engine::Vec2 toDrawablePixels(engine::Vec2 point, engine::Size windowPoints,
                                            engine::Size drawablePixels);

class Window {
public:
    // The GLES 2 context is current when this returns.
    [[nodiscard]] static engine::Result<std::unique_ptr<Window>> open(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // In pixels: the size of the GL surface.
    [[nodiscard]] engine::Size drawableSize() const;
    // In screen points.
    [[nodiscard]] engine::Size windowSize() const;
    // SDL's video driver ("x11", "wayland", "offscreen" ...).
    [[nodiscard]] std::string videoDriver() const;
    [[nodiscard]] bool isVisible() const;
    // SDL's id of the window, which its events carry.
    [[nodiscard]] std::uint32_t sdlWindowId() const { return id_; }

    void makeCurrent() const;
    // Shows the frame drawn. Where nobody sees the surface (SDL's offscreen driver) the GL
    // commands are flushed first: nothing else makes Mesa run them, and it queues frame after
    // frame otherwise.
    void swap() const;

    // The desktop's clipboard (SDL keeps its own copy where the driver has none).
    [[nodiscard]] engine::Status setClipboardText(const std::string& text);
    [[nodiscard]] std::string clipboardText() const;

    // F11: the whole screen, or back to the window as it was.
    // Brings the window to the front (and back from minimised), as far as the desktop lets it.
    void raise();
    void toggleFullscreen();
    [[nodiscard]] bool isFullscreen() const;
    // Maximised or fullscreen: a size the window manager chose, not one to keep.
    [[nodiscard]] bool hasManagedSize() const;

    // Translates every waiting SDL event; events of other windows and of no interest are dropped.
    void pollEvents(std::vector<WindowEvent>& out);
    // Sleeps until an event arrives or `seconds` pass, then polls.
    void waitEvents(double seconds, std::vector<WindowEvent>& out);

private:
    Window() = default;
    void translate(const void* sdlEvent, std::vector<WindowEvent>& out);
    void cancelTouches(std::vector<WindowEvent>& out);

    void* window_ = nullptr;
    void* context_ = nullptr;
    std::uint32_t id_ = 0;
    void (*flush_)() = nullptr; // glFlush where the surface is offscreen
    bool mouseDown_ = false;
    // Where the mouse's touch was last, for its cancel.
    engine::Vec2 mousePoint_;
    // Fingers in progress: SDL's id, ours, and where it was last (a cancel ends it there).
    engine::FingerIds fingers_;
};

} // namespace desktop
