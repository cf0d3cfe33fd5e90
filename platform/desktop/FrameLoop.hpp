// The desktop frame loop: window events to the engine, then one tick of the scene runner by the
// real time since the last frame, drawing and swapping (a frame equal to the last one is neither
// drawn nor swapped); then it sleeps until the next frame is due. After a stall (a debugger, a
// dragged window) a frame ticks at most the runner's longest tick, so the game goes on slowly
// rather than jumping ahead. While the window is minimised or hidden the application is in the
// background: nothing ticks, the loop sleeps on the event queue, and the game's clock goes on from
// where it stopped.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/runner/Application.hpp"
#include "engine/runner/FrameTimer.hpp"
#include "engine/runner/Letterbox.hpp"
#include "platform/desktop/Window.hpp"

namespace engine::gles {
class GlesBackend;
}

namespace desktop {

// Seconds from a monotonic clock, and sleeping; tests put a virtual one in.
class FrameClock {
public:
    virtual ~FrameClock() = default;
    [[nodiscard]] virtual double now() = 0;
    virtual void sleepFor(double seconds) = 0;
};

// std::chrono::steady_clock.
[[nodiscard]] std::unique_ptr<FrameClock> systemClock();

class FrameLoop {
public:
    // Gives the application's scene runner a GL view at the window's drawable size (unless it
    // has one, which is then sized) and the GLES backend. Call before Application::run(), so
    // the launch sees the frame size. Both must outlive the loop.
    FrameLoop(Window& window, engine::Application& app,
              std::unique_ptr<FrameClock> clock = systemClock());

    // Keys go to the one who runs the loop.
    void setKeyHandler(std::function<void(const KeyEvent&)> handler) {
        onKey_ = std::move(handler);
    }
    // Touches go to the scene runner as they come, unless someone takes them (to hand them on
    // with the frame's other input, say).
    void setTouchHandler(std::function<void(const TouchEvent&)> handler) {
        onTouch_ = std::move(handler);
    }
    // The window's focus going and coming (the hosts pause on its loss).
    void setFocusHandler(std::function<void(bool focused)> handler) {
        onFocus_ = std::move(handler);
    }
    // Each frame's tick: the scene runner's, unless someone takes it (then it must tick, which
    // also draws). The handler may quit the loop; the frame is still shown.
    void setTickHandler(std::function<void(double dt)> handler) { onTick_ = std::move(handler); }
    // After each frame is on screen (swapped, or left showing when it did not change): saves
    // go here, where the disk's syncs delay no frame.
    void setShownHandler(std::function<void()> handler) { onShown_ = std::move(handler); }
    // Frames of this step, drawn back to back without waiting (runs faster than real time);
    // 0 goes back to real time.
    void setFixedStep(double seconds) { timer_.setFixedStep(seconds); }
    // From now on the application's frame is the largest area of `shape` in the window,
    // centred, with bars of `bars` beside it, as a phone's screen of that shape would be; the
    // frame takes the area's pixels now (call it before launch, which chooses by them) and
    // keeps them: when the window changes, the same frame is stretched over the new area.
    // Touches that begin outside the area reach nothing.
    void keepShape(engine::Size shape, engine::BarColours bars);
    // The area the frame is drawn in, in drawable pixels (origin top left); the whole drawable
    // unless keepShape() was called.
    [[nodiscard]] engine::Rect drawingArea() const;

    // Runs frames until the window is closed or quit() is called.
    void run();
    // One pass: events, then (when visible) a tick, drawing, swap and the wait for the next
    // frame; when hidden, a wait for events. False once the loop should end.
    bool runFrame();
    void quit() { quit_ = true; }
    [[nodiscard]] bool isQuitting() const { return quit_; }
    [[nodiscard]] bool isInBackground() const { return background_; }

    [[nodiscard]] engine::gles::GlesBackend& backend() { return *backend_; }

private:
    // One tick of dt, which draws; the swap only when the frame was drawn; then the shown
    // handler.
    void tickAndShow(double dt);
    void handle(const WindowEvent& event);
    void setBackground(bool background);
    // A window touch in the frame's pixels; nothing for one that began outside the area.
    std::optional<TouchEvent> toFrame(const TouchEvent& touch);

    Window& window_;
    engine::Application& app_;
    std::unique_ptr<FrameClock> clock_;
    engine::gles::GlesBackend* backend_ = nullptr;
    std::function<void(const KeyEvent&)> onKey_;
    std::function<void(const TouchEvent&)> onTouch_;
    std::function<void(double)> onTick_;
    std::function<void()> onShown_;
    engine::FrameTimer timer_;
    std::function<void(bool)> onFocus_;
    struct Shape {
        engine::Size shape;
        engine::BarColours bars;
        engine::Rect area;
        std::vector<int> outside; // touches that began outside the area and go on
    };
    std::optional<Shape> shape_;
    std::vector<WindowEvent> events_;
    bool quit_ = false;
    bool background_ = false;
    double nextFrame_ = 0.0;
};

} // namespace desktop
