// Call-back actions.
#include "engine/CallFunc.hpp"

#include "engine/ActionClock.hpp"

namespace engine {

std::unique_ptr<CallFunc> CallFunc::create(std::function<void()> function) {
    return std::make_unique<CallFunc>(std::move(function));
}

std::unique_ptr<Action> CallFunc::clone() const {
    auto copy = std::make_unique<CallFunc>(function_);
    copy->setTag(tag());
    return copy;
}

double CallFunc::onStep(double dt) {
    // Finished before the call, so a call that stops this action finds it already over.
    finish();
    if (function_) {
        // dt is what is left of the tick after the moment this call is due.
        const ActionClock::Scope moment(dt);
        function_();
    }
    return dt;
}

} // namespace engine
