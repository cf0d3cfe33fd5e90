// The fixed-duration actions that change one property of their node in a straight line from its
// value at the start of the run to a target, which they reach exactly when the time is up.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/actions/Action.hpp"
#include "engine/core/Geometry.hpp"

namespace engine {

// Waits.
class Delay final : public IntervalAction {
public:
    explicit Delay(float seconds) : IntervalAction(seconds) {}
    [[nodiscard]] static std::unique_ptr<Delay> create(float seconds);
    [[nodiscard]] std::unique_ptr<Action> clone() const override;

private:
    void update(float) override {}
};

class MoveTo final : public IntervalAction {
public:
    MoveTo(float seconds, Vec2 destination) : IntervalAction(seconds), to_(destination) {}
    [[nodiscard]] static std::unique_ptr<MoveTo> create(float seconds, Vec2 destination);
    [[nodiscard]] std::unique_ptr<Action> clone() const override;

private:
    void begin() override;
    void update(float progress) override;

    Vec2 from_;
    Vec2 to_;
};

class ScaleTo final : public IntervalAction {
public:
    ScaleTo(float seconds, float scaleX, float scaleY)
        : IntervalAction(seconds), toX_(scaleX), toY_(scaleY) {}
    [[nodiscard]] static std::unique_ptr<ScaleTo> create(float seconds, float scale);
    [[nodiscard]] static std::unique_ptr<ScaleTo> create(float seconds, float scaleX, float scaleY);
    [[nodiscard]] std::unique_ptr<Action> clone() const override;

private:
    void begin() override;
    void update(float progress) override;

    float fromX_ = 1.0f;
    float fromY_ = 1.0f;
    float toX_;
    float toY_;
};

// Turns the shorter way round and ends on the given angle itself (degrees, clockwise).
class RotateTo final : public IntervalAction {
public:
    RotateTo(float seconds, float degrees) : IntervalAction(seconds), to_(degrees) {}
    [[nodiscard]] static std::unique_ptr<RotateTo> create(float seconds, float degrees);
    [[nodiscard]] std::unique_ptr<Action> clone() const override;

private:
    void begin() override;
    void update(float progress) override;

    float from_ = 0.0f;
    float turn_ = 0.0f;
    float to_;
};

class FadeTo final : public IntervalAction {
public:
    FadeTo(float seconds, std::uint8_t opacity) : IntervalAction(seconds), to_(opacity) {}
    [[nodiscard]] static std::unique_ptr<FadeTo> create(float seconds, std::uint8_t opacity);
    [[nodiscard]] std::unique_ptr<Action> clone() const override;

private:
    void begin() override;
    void update(float progress) override;

    std::uint8_t from_ = 255;
    std::uint8_t to_;
};

} // namespace engine
