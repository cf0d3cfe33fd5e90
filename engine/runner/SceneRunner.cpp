// Scene changes, the virtual clock and the touch entry point.
#include "engine/runner/SceneRunner.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/actions/Action.hpp"
#include "engine/actions/ActionClock.hpp"
#include "engine/core/Log.hpp"

namespace engine {

// Drives scenes through three slots: a replacement waits in pending_, becomes running_ at the
// start of a tick, and pushes the old scene into outgoing_ while a cross-fade lasts. Each tick
// applies the pending change, steps actions, ends a finished fade, draws and then drains the pool.
// Touches go to one of two dispatchers, one for the scene and one for the overlay's cards.
// ticking_ guards all of this against calls made from inside a tick, and the pool's thread binding
// decides which thread may enter.
SceneRunner::SceneRunner()
    : pool_(AutoreleasePool::Kind::Standing), backend_(std::make_unique<HeadlessBackend>()) {
    pool_.bindToThisThread();
}

void SceneRunner::adoptThisThread() {
    pool_.bindToThisThread();
}

void SceneRunner::requireEngineThread(const char* what) const {
    if (!isEngineThread()) {
        logFormat(LogPriority::Fatal, "engine",
                  "%s on a thread that does not run the engine; the engine runs on one thread",
                  what);
        std::abort();
    }
}

void SceneRunner::hostCall(const std::function<void()>& call) {
    requireEngineThread("host call");
    // Calling an empty std::function would throw, so it is skipped.
    if (call) {
        call();
    }
}

SceneRunner::~SceneRunner() {
    end();
}

void SceneRunner::setGlView(std::unique_ptr<GlView> view) {
    view_ = std::move(view);
}

Size SceneRunner::designSize() const {
    return view_ ? view_->designResolutionSize() : Size{};
}

Size SceneRunner::frameSize() const {
    return view_ ? view_->frameSize() : Size{};
}

bool SceneRunner::setAnimationInterval(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0) {
        logFormat(LogPriority::Error, "engine", "refused animation interval %g", seconds);
        return false;
    }
    interval_ = seconds;
    return true;
}

void SceneRunner::runWithScene(Scene* scene) {
    if (scene == nullptr) {
        logWrite(LogPriority::Error, "engine", "runWithScene: the scene is null");
        return;
    }
    if (running_ || pending_) {
        logWrite(LogPriority::Warn, "engine", "runWithScene: a scene runs already; replacing it");
        replaceScene(scene, 0.0f);
        return;
    }
    enter(scene);
}

void SceneRunner::replaceScene(Scene* scene, float crossFadeSeconds) {
    if (scene == nullptr) {
        logWrite(LogPriority::Error, "engine", "replaceScene: the scene is null");
        return;
    }
    // With an empty stage the scene enters at once, but inside a tick even a first scene waits in
    // pending_, so the tree does not change under the action step.
    if (!running_ && !ticking_) {
        enter(scene);
        return;
    }
    pending_ = RefPtr<Scene>(scene);
    // NaN, infinite and negative fades all become 0, a plain cut.
    pendingFade_ = std::isfinite(crossFadeSeconds) ? std::max(crossFadeSeconds, 0.0f) : 0.0f;
}

void SceneRunner::enter(Scene* scene) {
    // Set before onEnter(), so a replaceScene() made from there finds a running scene and queues
    // instead of entering a second one.
    running_ = RefPtr<Scene>(scene);
    scene->onEnter();
}

void SceneRunner::leave(RefPtr<Scene>& scene) {
    if (!scene) {
        return;
    }
    // The local reference keeps the scene alive through onExit() and cleanup(), even if the slot
    // held the last one.
    const RefPtr<Scene> keep = std::move(scene);
    if (keep->isRunning()) {
        keep->onExit();
    }
    keep->cleanup();
}

void SceneRunner::applyPendingScene() {
    // While a fade runs the request stays in pending_ and is tried again on each tick, so no more
    // than two scenes are on stage.
    if (!pending_ || outgoing_) {
        return;
    }
    RefPtr<Scene> next = std::move(pending_);
    // Replacing the running scene with itself drops the request, with no exit or second entry.
    if (next == running_) {
        return;
    }
    // Only fades longer than kTimeEpsilon go on to set fadeDuration_, which fill() divides by.
    if (pendingFade_ <= kTimeEpsilon || !running_) {
        leave(running_);
    } else {
        outgoing_ = std::move(running_);
        fadeDuration_ = pendingFade_;
        fadeElapsed_ = 0.0;
    }
    enter(next.get());
}

bool SceneRunner::tick(double dt) {
    requireEngineThread("tick");
    if (ticking_) {
        logWrite(LogPriority::Error, "engine", "tick inside a tick refused");
        return false;
    }
    if (!std::isfinite(dt) || dt < 0.0) {
        logFormat(LogPriority::Error, "engine", "tick refused: %g is no time step", dt);
        return false;
    }
    // A stalled frame (a debugger, the return from the background) must not move the game in
    // one jump past what the player should have seen.
    dt = std::min(dt, kLongestTick);
    ticking_ = true;
    time_ += dt;
    ++frames_;
    applyPendingScene();
    clock_.tick({outgoing_.get(), running_.get(), &overlay_.root()}, dt);
    if (outgoing_) {
        fadeElapsed_ += dt;
        if (fadeElapsed_ + kTimeEpsilon >= fadeDuration_) {
            leave(outgoing_);
        }
    }
    if (drawing_) {
        draw();
    }
    ticking_ = false;
    touches_.dropLapsedClaims();
    cardTouches_.dropLapsedClaims();
    pool_.drain();
    return true;
}

bool SceneRunner::redraw() {
    requireEngineThread("redraw");
    if (ticking_) {
        logWrite(LogPriority::Error, "engine", "redraw inside a tick refused");
        return false;
    }
    if (drawing_) {
        draw();
    }
    return true;
}

void SceneRunner::setDrawing(bool on) {
    if (on && !drawing_) {
        // The lists kept are of a frame long past: nothing is copied from them.
        drawnPass_ = 0;
    }
    drawing_ = on;
}

void SceneRunner::draw() {
    // The reference is taken before the index flips between 0 and 1, so it names the frame just
    // drawn. Before the first pass drawnPass_ is 0 and no previous list is handed over.
    const DrawList& previous = lists_[current_];
    current_ ^= 1;
    DrawPass pass{lists_[current_], drawnPass_ != 0 ? &previous : nullptr, drawnPass_,
                  DrawPass::nextNumber()};
    drawnPass_ = pass.number;
    fill(pass);
    backend_->render(pass.list);
}

DrawList SceneRunner::drawnAfresh() const {
    DrawList list;
    DrawPass pass{list};
    pass.record = false;
    fill(pass);
    return list;
}

void SceneRunner::fill(DrawPass& pass) const {
    DrawList& list = pass.list;
    list.quads.clear();
    list.groups.clear();
    list.designSize = view_ ? view_->designResolutionSize() : Size{};
    list.frameSize = view_ ? view_->frameSize() : Size{};
    // Each scene is one group, so the backend fades whole scenes rather than every quad.
    const auto group = [&list, &pass](const Node* root, float opacity, GroupBlend blend) {
        // The count is known only after the visit: a group that starts at quad 12 and leaves 20 in
        // the list holds 8. A null root still adds a group, with no quads.
        DrawGroup drawn{list.quads.size(), 0, opacity, blend};
        if (root != nullptr) {
            root->visit(pass, 255.0f, root->drawnBefore(pass));
        }
        drawn.quadCount = list.quads.size() - drawn.firstQuad;
        list.groups.push_back(drawn);
    };
    if (outgoing_) {
        const auto fadeIn = static_cast<float>(std::clamp(fadeElapsed_ / fadeDuration_, 0.0, 1.0));
        group(outgoing_.get(), 1.0f - fadeIn, GroupBlend::CrossFadeFrom);
        group(running_.get(), fadeIn, GroupBlend::CrossFadeTo);
    } else {
        group(running_.get(), 1.0f, GroupBlend::Over);
    }
    // The cards lie over whatever the scenes show, in a group of their own; with none up the
    // list is the scenes' alone.
    if (overlay_.hasCards()) {
        group(&overlay_.root(), 1.0f, GroupBlend::Over);
    }
}

void SceneRunner::handleTouch(TouchPhase phase, int touchId, Vec2 windowPoint) {
    requireEngineThread("touch");
    // A touch the cards' dispatcher still tracks stays with it after the modal card has gone, so
    // the scene does not receive the tail of a gesture begun on a card.
    if (view_ && !ticking_ && (overlay_.isModal() || cardTouches_.tracks(touchId))) {
        // The scene's own claim on this touch, if any, lapses without a word.
        touches_.forget(touchId);
        if (!std::isfinite(windowPoint.x) || !std::isfinite(windowPoint.y)) {
            logWrite(LogPriority::Error, "engine", "touch refused: the point is not finite");
            return;
        }
        cardTouches_.dispatch(phase, touchId, view_->windowToDesign(windowPoint), overlay_.root());
        return;
    }
    // Forgetting the touch, not just skipping the event, keeps a claim made before a transition
    // from resuming after it.
    if (!view_ || !running_ || outgoing_ || ticking_) {
        touches_.forget(touchId);
        return;
    }
    if (!std::isfinite(windowPoint.x) || !std::isfinite(windowPoint.y)) {
        logWrite(LogPriority::Error, "engine", "touch refused: the point is not finite");
        return;
    }
    touches_.dispatch(phase, touchId, view_->windowToDesign(windowPoint), *running_);
}

void SceneRunner::setRenderBackend(std::unique_ptr<RenderBackend> backend) {
    // Null brings back the headless backend, so draw() can use backend_ without a check.
    backend_ = backend ? std::move(backend) : std::make_unique<HeadlessBackend>();
}

// Can run more than once, as the destructor calls it again: leave() returns on an empty slot. A
// pending scene was not entered, so it is released without exit steps.
void SceneRunner::end() {
    overlay_.hideAll();
    pending_.reset();
    leave(outgoing_);
    leave(running_);
    clock_.clear();
    touches_.dropLapsedClaims();
    cardTouches_.dropLapsedClaims();
    pool_.drain();
}

} // namespace engine
