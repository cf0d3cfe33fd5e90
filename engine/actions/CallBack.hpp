// An action that calls a function once and ends at once; the usual last part of a sequence.
#pragma once

#include <functional>
#include <memory>

#include "engine/actions/Action.hpp"

namespace engine {

class CallBack final : public Action {
public:
    explicit CallBack(std::function<void()> function) : function_(std::move(function)) {}
    [[nodiscard]] static std::unique_ptr<CallBack> create(std::function<void()> function);
    // A member operation without arguments. The target is not retained: it must outlive the
    // action, as the node running it or one of that node's ancestors does.
    template <class T>
    [[nodiscard]] static std::unique_ptr<CallBack> create(T* target, void (T::*operation)()) {
        return create([target, operation] { (target->*operation)(); });
    }

    [[nodiscard]] std::unique_ptr<Action> clone() const override;
    [[nodiscard]] double duration() const override { return 0.0; }

private:
    double onStep(double dt) override;

    std::function<void()> function_;
};

} // namespace engine
