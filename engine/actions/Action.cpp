// Run bookkeeping shared by every action, and the time keeping of fixed-duration actions.
#include "engine/actions/Action.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

void Action::start(Node& target) {
    target_ = &target;
    done_ = false;
    stopped_ = false;
    running_ = true;
    onStart();
}

void Action::stop() {
    if (!isRunning()) {
        stopped_ = true;
        return;
    }
    stopped_ = true;
    running_ = false;
    onStop();
}

void Action::startPart(Action& part) {
    // Set before start(), because the part's onStart() may start parts of its own and hand this
    // root on.
    part.root_ = root_;
    part.start(*target_);
}

IntervalAction::IntervalAction(float duration)
    : duration_(std::isnan(duration) || duration < 0.0f ? 0.0 : static_cast<double>(duration)) {}

void IntervalAction::onStart() {
    elapsed_ = 0.0;
    begin();
}

double IntervalAction::onStep(double dt) {
    elapsed_ += dt;
    if (elapsed_ + kTimeEpsilon >= duration_) {
        finish();
        update(1.0f);
        // With a duration of 0.5 and 0.45 elapsed, a step of 0.1 leaves 0.05 for the next part.
        return std::max(elapsed_ - duration_, 0.0);
    }
    update(static_cast<float>(elapsed_ / duration_));
    return 0.0;
}

} // namespace engine
