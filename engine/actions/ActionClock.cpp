// The tick's walk over the actions, late starts and the rounds that catch them up.
#include "engine/actions/ActionClock.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

#include "engine/actions/Action.hpp"
#include "engine/nodes/Node.hpp"

namespace engine {

namespace {

// The clock whose tick is in progress on this thread, or null.
thread_local ActionClock* ticking = nullptr;

} // namespace

void ActionClock::tick(std::initializer_list<Node*> roots, double dt) {
    assert(std::isfinite(dt) && dt >= 0.0);
    // Collected first: call-backs may add, remove and release nodes while actions run. A subtree
    // without actions is not entered, and the list of the last tick is taken again while no node
    // was made, gone, moved in the tree, or got its first action or lost its last.
    bool same = hasFound_ && foundAt_ == Node::treeChanges() && roots.size() == foundRoots_.size();
    if (same) {
        const Node* const* kept = foundRoots_.data();
        for (const Node* root : roots) {
            if (root != *kept++) {
                same = false;
                break;
            }
        }
    }
    if (!same) {
        found_.clear();
        const auto collect = [this](auto& self, Node& node) -> void {
            if (!node.actions_.empty()) {
                found_.push_back(&node);
            }
            for (const auto& child : node.children()) {
                if (child->subtreeActions_ != 0) {
                    self(self, *child);
                }
            }
        };
        for (Node* root : roots) {
            if (root != nullptr && root->subtreeActions_ != 0) {
                collect(collect, *root);
            }
        }
        foundRoots_.assign(roots.begin(), roots.end());
        foundAt_ = Node::treeChanges();
        hasFound_ = true;
    }
    // Held from the first call-back or purge of the tick (see holdFound), released in order at
    // its end.
    struct Hold {
        ActionClock& clock;
        ~Hold() {
            if (std::exchange(clock.held_, false)) {
                for (Node* node : clock.found_) {
                    node->release();
                }
            }
        }
    } const hold{*this};
    ActionClock* const outer = ticking;
    ticking = this;
    if (!waiting_.empty()) {
        release(dt);
    }
    round_ = ClockMark::running();
    for (Node* node : found_) {
        if (node->isRunning()) {
            walk(*node, dt);
        }
    }
    if (!late_.empty()) {
        catchUpAll();
    }
    moment_ = 0.0;
    ticking = outer;
}

void ActionClock::started(Node& node, Action& action) {
    ActionClock* clock = ticking;
    if (clock == nullptr) {
        return; // outside a tick: the next tick's walk steps it
    }
    if (clock->round_.is(ClockMark::State::Late) &&
        clock->moment_ + kTimeEpsilon >= clock->round_.lag()) {
        action.mark_ = ClockMark::waiting(); // its round used no time (rule 3)
        clock->waiting_.emplace_back(&node);
    } else {
        action.mark_ = ClockMark::late(clock->moment_);
        clock->late_.emplace_back(&node);
    }
}

void ActionClock::callAt(double lag, const std::function<void()>& function) {
    ActionClock* const clock = ticking;
    if (clock == nullptr) {
        function();
        return;
    }
    // Restored however the function leaves: call-backs may nest.
    struct Restore {
        ActionClock& clock;
        double saved;
        ~Restore() { clock.moment_ = saved; }
    } const restore{*clock, clock->moment_};
    clock->moment_ = lag;
    clock->holdFound();
    function();
}

void ActionClock::holdFound() {
    if (held_) {
        return;
    }
    held_ = true;
    for (Node* node : found_) {
        node->retain();
    }
}

double ActionClock::momentLag() {
    return ticking != nullptr ? ticking->moment_ : 0.0;
}

void ActionClock::clear() {
    waiting_.clear();
    hasFound_ = false;
}

bool ActionClock::isWalking(const Node& node) {
    return ticking != nullptr && ticking->walking_ == &node;
}

void ActionClock::walk(Node& node, double dt) {
    walking_ = &node;
    // Only the actions there when the step began; late and waiting ones have their own turn.
    const std::size_t count = node.actions_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Action& action = *node.actions_[i];
        if (action.isRunning() && action.mark_.is(ClockMark::State::Running)) {
            (void)action.step(dt);
        }
    }
    walking_ = nullptr;
    // Most steps end no action: the list is purged only when one has ended or been stopped.
    for (const auto& action : node.actions_) {
        if (!action->isRunning()) {
            holdFound(); // an ended call-back may hold the last reference to a node
            node.purgeActions();
            break;
        }
    }
}

void ActionClock::catchUp(Node& node) {
    if (!node.isRunning()) {
        // Rule 6: the actions start with the node's first tick on stage.
        for (const auto& action : node.actions_) {
            if (action->mark_.is(ClockMark::State::Late)) {
                action->mark_ = ClockMark::running();
            }
        }
        return;
    }
    walking_ = &node;
    const std::size_t count = node.actions_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Action& action = *node.actions_[i];
        if (!action.mark_.is(ClockMark::State::Late)) {
            continue;
        }
        const ClockMark mark = action.mark_;
        action.mark_ = ClockMark::running();
        if (action.isRunning()) {
            round_ = mark;
            (void)action.step(mark.lag());
        }
    }
    walking_ = nullptr;
    holdFound();
    node.purgeActions();
}

void ActionClock::catchUpAll() {
    // Lags only shrink from round to round, and a round that used no time waits (rule 3).
    while (!late_.empty()) {
        std::vector<RefPtr<Node>> round;
        round.swap(late_);
        for (const RefPtr<Node>& node : round) {
            catchUp(*node);
        }
    }
}

void ActionClock::release(double dt) {
    std::vector<RefPtr<Node>> waited;
    waited.swap(waiting_);
    for (const RefPtr<Node>& node : waited) {
        bool any = false;
        for (const auto& action : node->actions_) {
            if (action->mark_.is(ClockMark::State::Waiting)) {
                action->mark_ = ClockMark::late(dt);
                any = true;
            }
        }
        if (any) {
            late_.push_back(node);
        }
    }
}

} // namespace engine
