// Call-back actions.
#include "engine/actions/CallBack.hpp"

#include "engine/actions/ActionClock.hpp"

namespace engine {

std::unique_ptr<CallBack> CallBack::create(std::function<void()> function) {
    return std::make_unique<CallBack>(std::move(function));
}

std::unique_ptr<Action> CallBack::clone() const {
    auto copy = std::make_unique<CallBack>(function_);
    copy->setTag(tag());
    return copy;
}

double CallBack::onStep(double dt) {
    // Finished before the call, so a call that stops this action finds it already over.
    finish();
    if (function_) {
        // dt is what is left of the tick after the moment this call is due.
        ActionClock::callAt(dt, function_);
    }
    return dt;
}

} // namespace engine
