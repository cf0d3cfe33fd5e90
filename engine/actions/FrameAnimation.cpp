// Frame-by-frame animation of sprites.
#include "engine/actions/FrameAnimation.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/nodes/Sprite.hpp"
#include "engine/runner/Application.hpp"

namespace engine {

namespace {

// Zero, negative, NaN and infinite times become 0, which makes the whole duration 0: the first
// step then ends the run.
double secondsOrZero(float secondsPerFrame) {
    return std::isfinite(secondsPerFrame) && secondsPerFrame > 0.0f
               ? static_cast<double>(secondsPerFrame)
               : 0.0;
}

} // namespace

FrameAnimation::FrameAnimation(std::vector<SpriteFrame> frames, float secondsPerFrame)
    : perFrame_(secondsOrZero(secondsPerFrame)) {
    frames_.reserve(frames.size());
    for (SpriteFrame& frame : frames) {
        // Held by shared pointer, so clones copy pointers and not the frames themselves.
        frames_.push_back(std::make_shared<const SpriteFrame>(std::move(frame)));
    }
}

FrameAnimation::FrameAnimation(Frames frames, double perFrame)
    : frames_(std::move(frames)), perFrame_(perFrame) {}

std::unique_ptr<FrameAnimation> FrameAnimation::create(std::vector<SpriteFrame> frames,
                                                       float secondsPerFrame) {
    return std::make_unique<FrameAnimation>(std::move(frames), secondsPerFrame);
}

std::unique_ptr<FrameAnimation>
FrameAnimation::createWithFrameNames(const std::vector<std::string>& names, float secondsPerFrame) {
    Frames frames;
    Application* app = Application::instance();
    for (const auto& name : names) {
        std::shared_ptr<const SpriteFrame> frame =
            app != nullptr ? app->spriteFrameCache().share(name) : nullptr;
        // A name that is not found is skipped, so the animation gets shorter by one frame time.
        // Without an application that happens to each name and the animation is empty.
        if (frame == nullptr) {
            logFormat(LogPriority::Error, "engine", "animation: frame %s not found", name.c_str());
            continue;
        }
        frames.push_back(std::move(frame));
    }
    return std::unique_ptr<FrameAnimation>(
        new FrameAnimation(std::move(frames), secondsOrZero(secondsPerFrame)));
}

std::unique_ptr<Action> FrameAnimation::clone() const {
    auto copy = std::unique_ptr<FrameAnimation>(new FrameAnimation(frames_, perFrame_));
    copy->setTag(tag());
    return copy;
}

double FrameAnimation::duration() const {
    return perFrame_ * static_cast<double>(frames_.size());
}

// On a target that is not a sprite the run still takes its full time, but show() and restore() do
// nothing. The sprite's own frame is taken before show(0) replaces it, so restore() can put it
// back.
void FrameAnimation::onStart() {
    elapsed_ = 0.0;
    original_.reset();
    auto* sprite = dynamic_cast<Sprite*>(target());
    onSprite_ = sprite != nullptr;
    if (!onSprite_) {
        logWrite(LogPriority::Error, "engine", "animation run on a node that is not a sprite");
        return;
    }
    original_ = sprite->sharedSpriteFrame();
    if (!frames_.empty()) {
        show(0);
    }
}

double FrameAnimation::onStep(double dt) {
    elapsed_ += dt;
    const double total = perFrame_ * static_cast<double>(frames_.size()); // duration()
    if (elapsed_ + kTimeEpsilon >= total) {
        finish();
        restore();
        return std::max(elapsed_ - total, 0.0);
    }
    // Not negative, so the conversion's truncation is the floor.
    const auto index = static_cast<std::size_t>((elapsed_ + kTimeEpsilon) / perFrame_);
    const std::size_t next = std::min(index, frames_.size() - 1);
    if (next != shown_) {
        show(next);
    }
    return 0.0;
}

void FrameAnimation::onStop() {
    restore();
}

void FrameAnimation::show(std::size_t index) {
    shown_ = index;
    if (onSprite_) {
        static_cast<Sprite*>(target())->setSpriteFrame(frames_[index]);
    }
}

void FrameAnimation::restore() {
    if (onSprite_ && original_) {
        static_cast<Sprite*>(target())->setSpriteFrame(original_);
    }
}

} // namespace engine
