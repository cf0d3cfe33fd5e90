// Runs the game's scenes on a virtual clock: it owns the GL view and the draw backend, swaps
// scenes (with a cross-fade), steps every action when ticked, turns window touches into design
// touches for the listeners, and drains the autorelease pool after each tick.
//
// The engine runs on one thread: the one that built the runner until launch, then the one that
// launched (on a phone the GL thread, not the one that loaded the library). The runner's pool is
// current there. A tick, a touch or a host call from any other thread is a programmer error: one
// fatal log line, and the process ends rather than corrupt the tree.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/actions/ActionClock.hpp"
#include "engine/core/Ref.hpp"
#include "engine/drawing/RenderBackend.hpp"
#include "engine/input/TouchDispatcher.hpp"
#include "engine/nodes/Scene.hpp"
#include "engine/runner/GlView.hpp"
#include "engine/runner/Overlay.hpp"

namespace engine {

class SceneRunner {
public:
    SceneRunner();
    ~SceneRunner();
    SceneRunner(const SceneRunner&) = delete;
    SceneRunner& operator=(const SceneRunner&) = delete;

    // Null until one is set.
    [[nodiscard]] GlView* glView() const { return view_.get(); }
    void setGlView(std::unique_ptr<GlView> view);
    // The design resolution once set; before that the frame size; (0, 0) without a view.
    [[nodiscard]] Size designSize() const;
    // The frame in pixels; (0, 0) without a view.
    [[nodiscard]] Size frameSize() const;

    // Seconds between frames for loops that draw in real time; default 1/60. Refuses values
    // that are not positive and finite.
    bool setAnimationInterval(double seconds);
    [[nodiscard]] double animationInterval() const { return interval_; }
    // The statistics overlay flag; headless drawing has no overlay to show.
    void setDisplayStats(bool on) { displayStats_ = on; }
    [[nodiscard]] bool isDisplayingStats() const { return displayStats_; }

    // The first scene, entered at once. With a scene already running it counts as a
    // replacement without a transition.
    void runWithScene(Scene* scene);
    // The scene is built by the caller beforehand. The change takes effect at the start of the
    // next tick (never in the middle of a dispatch or an action step); during a cross-fade both
    // scenes run and draw, and the old one is released when it is over. A request made while
    // a transition runs waits for its end; of several requests before a tick the last one wins.
    void replaceScene(Scene* scene, float crossFadeSeconds = 0.0f);
    // The scene being shown, or faded to during a transition.
    [[nodiscard]] Scene* runningScene() const { return running_.get(); }
    [[nodiscard]] bool isInTransition() const { return static_cast<bool>(outgoing_); }

    // The most one tick advances the clock (seconds).
    static constexpr double kLongestTick = 0.1;
    // Advances the virtual clock by dt seconds, at most kLongestTick: scene change, actions,
    // transition, drawing, pool. False (and nothing happens) for a negative or non-finite dt or
    // a tick inside a tick.
    bool tick(double dt);
    // Draws the frame of this moment again, without any time passing or any action running (a
    // screenshot of the last frame once its buffer has been swapped away). False inside a tick;
    // true and nothing drawn while drawing is off.
    bool redraw();
    // Whether frames are drawn (on by default). A run whose frames nothing reads (the simulator,
    // the study, a verification of a replay) turns it off: the game plays exactly the same, and
    // the backend gets no list. Turned on again, the next frame is drawn afresh.
    void setDrawing(bool on);
    [[nodiscard]] bool isDrawing() const { return drawing_; }
    // The list of this moment with every node drawn afresh, the records of the frames left as
    // they are: what the last frame's list, which copies the subtrees unchanged since the frame
    // before, must equal.
    [[nodiscard]] DrawList drawnAfresh() const;
    // Seconds of virtual time since the runner was made.
    [[nodiscard]] double time() const { return time_; }
    [[nodiscard]] std::uint64_t frames() const { return frames_; }

    // The one entry for touches: window pixels, origin top left, y down. Ignored without a view
    // or a scene, and while a transition runs (touches in flight then end unheard). While a
    // modal card of the overlay is up, touches go to the cards alone, and a touch the scene
    // held ends unheard there.
    void handleTouch(TouchPhase phase, int touchId, Vec2 windowPoint);

    // The hosts' cards, drawn after the scenes and outside them.
    [[nodiscard]] Overlay& overlay() { return overlay_; }
    [[nodiscard]] const Overlay& overlay() const { return overlay_; }

    // The calling thread becomes the one that runs the engine. Application::run() calls it.
    void adoptThisThread();
    [[nodiscard]] bool isEngineThread() const { return pool_.isBoundToThisThread(); }
    // Runs a call that comes from the host outside ticks and touches (the back-key natives) as
    // engine work: on the engine thread, with the runner's pool current.
    void hostCall(const std::function<void()>& call);

    // Headless by default.
    void setRenderBackend(std::unique_ptr<RenderBackend> backend);
    [[nodiscard]] RenderBackend& renderBackend() { return *backend_; }
    [[nodiscard]] AutoreleasePool& autoreleasePool() { return pool_; }
    [[nodiscard]] const TouchDispatcher& touchDispatcher() const { return touches_; }

    // Takes every scene off the stage and releases it, running their exit steps. Hosts and tools
    // call it before the application goes, while everything a scene may reach still lives.
    void end();
    // A scene is running, fading out or waiting to run.
    [[nodiscard]] bool hasScenes() const { return running_ || outgoing_ || pending_; }

private:
    // Ends the process with one fatal line unless called on the engine thread.
    void requireEngineThread(const char* what) const;
    void enter(Scene* scene);
    static void leave(RefPtr<Scene>& scene);
    void applyPendingScene();
    void draw();
    // The scenes' groups, and the cards', into the pass's list.
    void fill(DrawPass& pass) const;

    AutoreleasePool pool_;
    // Filled in turn, one frame each: the other holds the frame before, whose unchanged
    // subtrees the new frame copies. Both keep their capacity from frame to frame.
    DrawList lists_[2];
    std::size_t current_ = 0;
    // The number of the pass that filled lists_[current_]; 0 before the first.
    std::uint64_t drawnPass_ = 0;
    std::unique_ptr<GlView> view_;
    std::unique_ptr<RenderBackend> backend_;
    TouchDispatcher touches_;
    ActionClock clock_;
    Overlay overlay_;
    TouchDispatcher cardTouches_;

    RefPtr<Scene> running_;
    RefPtr<Scene> outgoing_;
    double fadeDuration_ = 0.0;
    double fadeElapsed_ = 0.0;
    RefPtr<Scene> pending_;
    float pendingFade_ = 0.0f;

    double interval_ = 1.0 / 60.0;
    bool displayStats_ = false;
    bool drawing_ = true;
    double time_ = 0.0;
    std::uint64_t frames_ = 0;
    bool ticking_ = false;
};

} // namespace engine
