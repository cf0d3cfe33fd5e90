// Straight-line property changes over a fixed time.
#include "engine/actions/TimedActions.hpp"

#include <cmath>

#include "engine/nodes/Node.hpp"

namespace engine {

namespace {

// Apart from Delay, the actions here take the node's current value in begin() and, in update(),
// write a blend of it and the stored target, so begin() must run before the first update(). From
// progress 1 on the blend returns the target itself, because from + (to - from) can miss it by
// rounding. Clones carry the duration, target and tag, but not the start value.
float lerp(float from, float to, float progress) {
    return progress >= 1.0f ? to : from + (to - from) * progress;
}

} // namespace

std::unique_ptr<Delay> Delay::create(float seconds) {
    return std::make_unique<Delay>(seconds);
}

std::unique_ptr<Action> Delay::clone() const {
    auto copy = std::make_unique<Delay>(static_cast<float>(duration()));
    copy->setTag(tag());
    return copy;
}

std::unique_ptr<MoveTo> MoveTo::create(float seconds, Vec2 destination) {
    return std::make_unique<MoveTo>(seconds, destination);
}

std::unique_ptr<Action> MoveTo::clone() const {
    auto copy = std::make_unique<MoveTo>(static_cast<float>(duration()), to_);
    copy->setTag(tag());
    return copy;
}

void MoveTo::begin() {
    from_ = target()->position();
}

void MoveTo::update(float progress) {
    target()->setPosition(lerp(from_.x, to_.x, progress), lerp(from_.y, to_.y, progress));
}

std::unique_ptr<ScaleTo> ScaleTo::create(float seconds, float scale) {
    return std::make_unique<ScaleTo>(seconds, scale, scale);
}

std::unique_ptr<ScaleTo> ScaleTo::create(float seconds, float scaleX, float scaleY) {
    return std::make_unique<ScaleTo>(seconds, scaleX, scaleY);
}

std::unique_ptr<Action> ScaleTo::clone() const {
    auto copy = std::make_unique<ScaleTo>(static_cast<float>(duration()), toX_, toY_);
    copy->setTag(tag());
    return copy;
}

void ScaleTo::begin() {
    fromX_ = target()->scaleX();
    fromY_ = target()->scaleY();
}

void ScaleTo::update(float progress) {
    target()->setScaleX(lerp(fromX_, toX_, progress));
    target()->setScaleY(lerp(fromY_, toY_, progress));
}

std::unique_ptr<RotateTo> RotateTo::create(float seconds, float degrees) {
    return std::make_unique<RotateTo>(seconds, degrees);
}

std::unique_ptr<Action> RotateTo::clone() const {
    auto copy = std::make_unique<RotateTo>(static_cast<float>(duration()), to_);
    copy->setTag(tag());
    return copy;
}

void RotateTo::begin() {
    from_ = target()->rotation();
    // The turn folded into [-180, 180).
    float turn = std::fmod(to_ - from_, 360.0f);
    // fmod keeps the sign of its first operand and stays within 360 either way, so one correction
    // is enough. From 350 to 10 the remainder is -340, which becomes a turn of 20. A half turn of
    // exactly 180 becomes -180.
    if (turn >= 180.0f) {
        turn -= 360.0f;
    } else if (turn < -180.0f) {
        turn += 360.0f;
    }
    // An infinite or NaN angle makes fmod yield NaN; a turn of 0 keeps that out of the steps
    // before the end.
    turn_ = std::isfinite(turn) ? turn : 0.0f;
}

void RotateTo::update(float progress) {
    // The end needs to_ itself: from 350 to 10, from_ + turn_ would leave the node at 370.
    target()->setRotation(progress >= 1.0f ? to_ : from_ + turn_ * progress);
}

std::unique_ptr<FadeTo> FadeTo::create(float seconds, std::uint8_t opacity) {
    return std::make_unique<FadeTo>(seconds, opacity);
}

std::unique_ptr<Action> FadeTo::clone() const {
    auto copy = std::make_unique<FadeTo>(static_cast<float>(duration()), to_);
    copy->setTag(tag());
    return copy;
}

void FadeTo::begin() {
    from_ = target()->opacity();
}

void FadeTo::update(float progress) {
    const float value = lerp(from_, to_, progress);
    // Rounds where a plain cast would cut off: halfway from 255 to 0 the value 127.5 becomes 128.
    target()->setOpacity(static_cast<std::uint8_t>(std::lround(value)));
}

} // namespace engine
