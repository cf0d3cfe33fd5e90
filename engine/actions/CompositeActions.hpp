// Actions made of actions: a sequence runs its parts one after another, a repeat runs its part
// again and again. Time left over when a part ends goes on to the next part or the next run.
#pragma once

#include <memory>
#include <vector>

#include "engine/actions/Action.hpp"

namespace engine {

// Stopped in the middle of a step (by a call-back of its own), it still runs the instant parts
// that follow, which are due at that same moment, and nothing after them.
class Sequence final : public Action {
public:
    // Null parts are left out.
    explicit Sequence(std::vector<std::unique_ptr<Action>> parts);
    [[nodiscard]] static std::unique_ptr<Sequence>
    create(std::vector<std::unique_ptr<Action>> parts);
    template <class... Parts>
    [[nodiscard]] static std::unique_ptr<Sequence> create(std::unique_ptr<Parts>... parts) {
        std::vector<std::unique_ptr<Action>> list;
        (list.push_back(std::move(parts)), ...);
        return create(std::move(list));
    }

    [[nodiscard]] std::unique_ptr<Action> clone() const override;
    [[nodiscard]] double duration() const override { return duration_; }
    [[nodiscard]] std::size_t size() const { return parts_.size(); }

private:
    void onStart() override;
    double onStep(double dt) override;
    void onStop() override;

    std::vector<std::unique_ptr<Action>> parts_;
    double duration_ = 0.0;
    std::size_t current_ = 0;
};

// Never ends. A part that ends without using any time is run once a step, never in a loop.
class RepeatForever final : public Action {
public:
    explicit RepeatForever(std::unique_ptr<Action> part);
    // Null for a null part.
    [[nodiscard]] static std::unique_ptr<RepeatForever> create(std::unique_ptr<Action> part);

    [[nodiscard]] std::unique_ptr<Action> clone() const override;
    [[nodiscard]] double duration() const override;
    [[nodiscard]] const Action& part() const { return *part_; }

private:
    void onStart() override;
    double onStep(double dt) override;
    void onStop() override;

    std::unique_ptr<Action> part_;
};

} // namespace engine
