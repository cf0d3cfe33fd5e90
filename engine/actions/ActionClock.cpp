// Bookkeeping of call-back moments during the runner's action walk.
#include "engine/actions/ActionClock.hpp"

#include "engine/nodes/Node.hpp"

namespace engine {

namespace {

thread_local ActionClock* installed = nullptr;

} // namespace

ActionClock::ActionClock() : previous_(installed) {
    installed = this;
}

ActionClock::~ActionClock() {
    installed = previous_;
}

ActionClock* ActionClock::current() {
    return installed;
}

void ActionClock::noteLateStart(Node& node) {
    late_.emplace_back(&node);
}

void ActionClock::catchUp() {
    // Each round may start more actions; their lags only shrink, and a chain of call-backs that
    // take no time is bounded by the actions it can create, as within a tick.
    while (!late_.empty()) {
        std::vector<RefPtr<Node>> round;
        round.swap(late_);
        for (const RefPtr<Node>& node : round) {
            node->stepLateActions();
        }
    }
}

ActionClock::Scope::Scope(double lag) : clock_(installed) {
    if (clock_ != nullptr) {
        saved_ = clock_->lag_;
        clock_->lag_ = lag;
    }
}

ActionClock::Scope::~Scope() {
    if (clock_ != nullptr) {
        clock_->lag_ = saved_;
    }
}

} // namespace engine
