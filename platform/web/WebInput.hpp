// The page's input through html5.h, gathered between frames: the mouse (touch 0) and the
// fingers of a touch screen (each its own touch, ids from 1) on the canvas, in frame pixels;
// keys of the window, by their names (PageKeys); the tab hidden and shown; the window resized or
// turned; the browser's back button (a history entry keeps the page) as the back key.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "drive/Extras.hpp"
#include "drive/FrameInput.hpp"
#include "engine/input/FingerIds.hpp"

namespace web {

class WebSurface;

class WebInput {
public:
    // Listens until destroyed; the surface must outlive it.
    explicit WebInput(const WebSurface& surface);
    ~WebInput();
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    // The touches and back key since the last call (dt left at its default).
    [[nodiscard]] drive::FrameInput takeFrame();
    // The keys pressed since the last call, in order (auto-repeat and the browser's own
    // shortcuts with Control, Alt or Meta dropped).
    [[nodiscard]] std::vector<drive::HostKey> takeKeys();
    // Told at once when the tab is hidden (false) or shown again (true): a hidden tab gets no
    // frames, so this cannot wait for the next one.
    std::function<void(bool visible)> onVisibility;
    // Whether the window was resized or turned since the last call.
    [[nodiscard]] bool takeResize();

    // The browser's back button, from the page's history listener.
    void pressBack() { pending_.back = true; }

    [[nodiscard]] engine::FingerIds& fingers() { return fingers_; }

    void addTouch(engine::TouchPhase phase, int id, engine::Vec2 point);
    void addKey(drive::HostKey key) { keys_.push_back(key); }
    void setVisible(bool visible) {
        if (onVisibility) {
            onVisibility(visible);
        }
    }
    void setResized() { resized_ = true; }
    [[nodiscard]] const WebSurface& surface() const { return surface_; }
    [[nodiscard]] bool mouseDown() const { return mouseDown_; }
    void setMouseDown(bool down) { mouseDown_ = down; }

private:
    const WebSurface& surface_;
    drive::FrameInput pending_;
    std::vector<drive::HostKey> keys_;
    bool resized_ = false;
    bool mouseDown_ = false;
    engine::FingerIds fingers_;
};

} // namespace web
