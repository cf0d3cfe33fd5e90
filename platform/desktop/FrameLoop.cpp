// Pacing, ticking and the life cycle of the desktop loop.
#include "platform/desktop/FrameLoop.hpp"

#include <algorithm>
#include <chrono>
#include <thread>
#include <type_traits>

#include "engine/drawing/gles/GlesBackend.hpp"
#include "engine/runner/Letterbox.hpp"

namespace desktop {

namespace {

// Runs the application in a desktop window: each frame takes the window's events, ticks the
// scenes, swaps if something was drawn and sleeps until the next frame is due. Touches are moved
// from window to frame coordinates on the way, and those that begin in the bars around a kept
// shape are dropped. While hidden, the loop only waits for events. Time comes through FrameClock,
// so a caller can supply its own clock in place of this steady one.
class SteadyClock final : public FrameClock {
public:
    double now() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    void sleepFor(double seconds) override {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }
};

} // namespace

std::unique_ptr<FrameClock> systemClock() {
    return std::make_unique<SteadyClock>();
}

FrameLoop::FrameLoop(Window& window, engine::Application& app, std::unique_ptr<FrameClock> clock)
    : window_(window), app_(app), clock_(clock ? std::move(clock) : systemClock()) {
    engine::SceneRunner& runner = app_.sceneRunner();
    const engine::Size pixels = window_.drawableSize();
    if (runner.glView() == nullptr) {
        runner.setGlView(engine::GlView::create("krodwell", pixels));
    } else {
        (void)runner.glView()->setFrameSize(pixels);
    }
    auto backend = std::make_unique<engine::gles::GlesBackend>();
    // The runner takes ownership below; this plain pointer stays for the loop's own calls and is
    // valid only as long as the runner keeps this backend.
    backend_ = backend.get();
    // A still screen is shown by the last swap; only a frame that changed is drawn and swapped.
    backend_->setSkipUnchanged(true);
    runner.setRenderBackend(std::move(backend));
    window_.makeCurrent();
}

void FrameLoop::keepShape(engine::Size shape, engine::BarColours bars) {
    const engine::Size surface = window_.drawableSize();
    shape_ = Shape{shape, bars, engine::letterbox(surface, shape), {}};
    if (engine::GlView* view = app_.sceneRunner().glView()) {
        (void)view->setFrameSize(shape_->area.size);
    }
    backend_->setTargetArea(surface, shape_->area, bars);
}

engine::Rect FrameLoop::drawingArea() const {
    if (shape_) {
        return shape_->area;
    }
    return {{0.0f, 0.0f}, window_.drawableSize()};
}

// Decides by where a touch begins. One that starts in a bar has its id noted in outside, and its
// later events are dropped until it ends; one that starts inside is still delivered when dragged
// over a bar.
std::optional<TouchEvent> FrameLoop::toFrame(const TouchEvent& touch) {
    if (!shape_) {
        return touch;
    }
    std::vector<int>& outside = shape_->outside;
    const auto dropped = std::find(outside.begin(), outside.end(), touch.id);
    if (touch.phase == engine::TouchPhase::Began) {
        // Ids can be used again, so a new touch is judged afresh even if an earlier one with its
        // id was never seen to end.
        if (dropped != outside.end()) {
            outside.erase(dropped);
        }
        if (!engine::insideViewport(touch.point, shape_->area)) {
            outside.push_back(touch.id);
            return std::nullopt;
        }
    } else if (dropped != outside.end()) {
        // Any phase but Moved finishes the touch, so its id is forgotten after this last event is
        // dropped.
        if (touch.phase != engine::TouchPhase::Moved) {
            outside.erase(dropped);
        }
        return std::nullopt;
    }
    const engine::Size frame = app_.sceneRunner().frameSize();
    return TouchEvent{touch.phase, touch.id,
                      engine::viewportToFrame(touch.point, shape_->area, frame)};
}

void FrameLoop::run() {
    while (runFrame()) {
    }
}

// Returns false once the loop should stop. Events come before the tick, so a quit or a change to
// the background takes effect without another frame being drawn.
bool FrameLoop::runFrame() {
    events_.clear();
    if (background_) {
        window_.waitEvents(0.25, events_);
    } else {
        window_.pollEvents(events_);
    }
    for (const WindowEvent& event : events_) {
        handle(event);
    }
    if (quit_) {
        return false;
    }
    if (background_) {
        return true;
    }

    // With a fixed step neither the clock nor the sleep is used: each frame advances by the same
    // amount, however long it really took.
    if (timer_.fixedStep() > 0.0) {
        tickAndShow(timer_.fixedStep());
        return !quit_;
    }
    const double now = clock_->now();
    if (!timer_.running()) {
        // Starts the schedule at this frame, so the sum below gives now plus one interval.
        nextFrame_ = now;
    }
    tickAndShow(timer_.tick(now));

    // The next frame is due one interval after this one began; a late frame starts the count
    // again rather than rushing to catch up.
    nextFrame_ = std::max(nextFrame_ + app_.sceneRunner().animationInterval(), now);
    const double wait = nextFrame_ - clock_->now();
    if (wait > 0.0) {
        clock_->sleepFor(wait);
    }
    return !quit_;
}

void FrameLoop::tickAndShow(double dt) {
    window_.makeCurrent();
    const std::size_t drawn = backend_->framesRendered();
    if (onTick_) {
        onTick_(dt);
    } else {
        (void)app_.sceneRunner().tick(dt);
    }
    // A frame the backend skipped as unchanged leaves the last swap on screen.
    if (backend_->framesRendered() != drawn) {
        window_.swap();
    }
    if (onShown_) {
        onShown_();
    }
}

// The last branch takes whatever event type has no branch of its own and quits, so a type added to
// WindowEvent needs its branch before it.
void FrameLoop::handle(const WindowEvent& event) {
    std::visit(
        [this](const auto& e) {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, TouchEvent>) {
                const std::optional<TouchEvent> touch = toFrame(e);
                if (!touch) {
                    return;
                }
                // Hook and runner both get the point already converted to frame coordinates.
                if (onTouch_) {
                    onTouch_(*touch);
                } else {
                    app_.sceneRunner().handleTouch(touch->phase, touch->id, touch->point);
                }
            } else if constexpr (std::is_same_v<E, KeyEvent>) {
                if (onKey_) {
                    onKey_(e);
                }
            } else if constexpr (std::is_same_v<E, VisibilityEvent>) {
                if (e.visible) {
                    backend_->invalidate(); // shown or exposed: what was on screen may be gone
                }
                setBackground(!e.visible);
            } else if constexpr (std::is_same_v<E, ResizeEvent>) {
                // Unchanged frames are skipped, so without this a still scene would not be redrawn
                // at the new size.
                backend_->invalidate();
                if (shape_) {
                    // Only the area is refitted; the view keeps its frame size, and toFrame scales
                    // touches from the new area to it.
                    shape_->area = engine::letterbox(e.drawable, shape_->shape);
                    backend_->setTargetArea(e.drawable, shape_->area, shape_->bars);
                } else if (engine::GlView* view = app_.sceneRunner().glView()) {
                    (void)view->setFrameSize(e.drawable);
                }
            } else if constexpr (std::is_same_v<E, FocusEvent>) {
                if (onFocus_) {
                    onFocus_(e.focused);
                }
            } else {
                quit_ = true;
            }
        },
        event);
}

void FrameLoop::setBackground(bool background) {
    // Repeated visibility events stop here, so the application hears of each change once.
    if (background == background_) {
        return;
    }
    background_ = background;
    if (background) {
        app_.enterBackground();
    } else {
        app_.enterForeground();
        // The time spent hidden is not the game's: the next frame ticks from now.
        timer_.restart();
    }
}

} // namespace desktop
