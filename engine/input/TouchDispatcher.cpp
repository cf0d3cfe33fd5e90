// Touch dispatch over a snapshot of the listeners, so call-backs may change the tree freely.
#include "engine/input/TouchDispatcher.hpp"

#include "engine/core/Log.hpp"
#include "engine/nodes/Node.hpp"

namespace engine {

namespace {

// Lists a scene's listeners from front to back, offers a new touch to them in that order until one
// swallows it, and sends its later phases only to those that claimed it. A claim is a weak
// reference plus the node's departure count at the time, and holder() checks both before each use,
// so a claim lapses without the node knowing about it. Call-backs may change the tree and the
// tracked touches, which is why the loops around them run over copies.
void collect(Node& node, std::vector<std::shared_ptr<TouchListener>>& out) {
    if (node.isVisible()) {
        const auto& children = node.children();
        std::size_t i = children.size();
        // The children are sorted by z, so going backwards meets those drawn over the node first.
        // With children at z -1, 0 and 2 the order is 2, 0, the node's own listeners, then -1.
        for (; i > 0 && children[i - 1]->localZOrder() >= 0; --i) {
            collect(*children[i - 1], out);
        }
        const auto& own = node.touchListeners();
        out.insert(out.end(), own.rbegin(), own.rend());
        for (; i > 0; --i) {
            collect(*children[i - 1], out);
        }
    } else {
        const auto& own = node.touchListeners();
        out.insert(out.end(), own.rbegin(), own.rend());
    }
}

// Still registered on a node of the running scene.
bool live(const TouchListener& listener) {
    const Node* node = listener.node();
    return node != nullptr && node->isRunning();
}

// Starts at the parent; the node's own visibility is left to the caller, which treats it
// differently.
bool ancestorsVisible(const Node& node) {
    for (const Node* n = node.parent(); n != nullptr; n = n->parent()) {
        if (!n->isVisible()) {
            return false;
        }
    }
    return true;
}

} // namespace

std::vector<std::shared_ptr<TouchListener>> TouchDispatcher::listenersInOrder(Node& scene) {
    std::vector<std::shared_ptr<TouchListener>> out;
    collect(scene, out);
    return out;
}

void TouchDispatcher::dispatch(TouchPhase phase, int touchId, Vec2 designPoint, Node& scene) {
    if (phase == TouchPhase::Began) {
        begin(touchId, designPoint, scene);
    } else {
        follow(phase, touchId, designPoint);
    }
}

void TouchDispatcher::begin(int touchId, Vec2 point, Node& scene) {
    if (touches_.erase(touchId) > 0) {
        logFormat(LogPriority::Warn, "engine",
                  "touch %d began again before it ended; its old claims are dropped", touchId);
    }
    Tracked tracked;
    tracked.touch = Touch{touchId, point, point, point};
    // The shared pointers keep each listener alive through the loop even if an earlier call-back
    // unregisters it; live() then passes over it.
    const auto order = listenersInOrder(scene);
    // Nodes hidden before the touch began keep hearing it; their widgets look for themselves.
    std::vector<bool> shownAtStart;
    shownAtStart.reserve(order.size());
    for (const auto& listener : order) {
        shownAtStart.push_back(listener->node() != nullptr && listener->node()->isVisible());
    }
    for (std::size_t i = 0; i < order.size(); ++i) {
        const auto& listener = order[i];
        if (!live(*listener) || !listener->onBegan) {
            continue;
        }
        const Node& node = *listener->node();
        if (!ancestorsVisible(node) || (shownAtStart[i] && !node.isVisible())) {
            continue; // hidden by a listener in front
        }
        // The node stays alive through its own call-back, whatever the call-back removes.
        const RefPtr<Node> keep(listener->node());
        // A copy, so the function stays whole while it runs even if it replaces or clears the
        // listener's onBegan.
        const auto onBegan = listener->onBegan;
        if (!onBegan(tracked.touch)) {
            continue;
        }
        // The count is read after the call-back, so a node that left and came back during its own
        // onBegan still holds the claim.
        tracked.claims.push_back({listener, listener->departures()});
        if (listener->swallowTouches()) {
            break;
        }
    }
    // An unclaimed touch is not stored, so its later phases stop at the lookup in follow().
    if (!tracked.claims.empty()) {
        touches_[touchId] = std::move(tracked);
    }
}

std::shared_ptr<TouchListener> TouchDispatcher::holder(const Claim& claim) {
    auto listener = claim.listener.lock();
    // A claim made at count 2 is void once the node has left and returned: it is live again, but
    // the count is 3.
    if (!listener || !live(*listener) || listener->departures() != claim.departures) {
        return nullptr;
    }
    return listener;
}

void TouchDispatcher::dropClaimsOfTheGone() {
    for (auto it = touches_.begin(); it != touches_.end();) {
        std::erase_if(it->second.claims, [](const Claim& claim) { return !holder(claim); });
        it = it->second.claims.empty() ? touches_.erase(it) : std::next(it);
    }
}

void TouchDispatcher::follow(TouchPhase phase, int touchId, Vec2 point) {
    const auto it = touches_.find(touchId);
    if (it == touches_.end()) {
        return;
    }
    it->second.touch.previousLocation = it->second.touch.location;
    it->second.touch.location = point;
    // Copies: a call-back may start new touches or end this one's tracking.
    const Touch touch = it->second.touch;
    const auto claims = it->second.claims;
    // Erased before the handlers run, so a handler that begins a new touch with the same id does
    // not have it wiped out afterwards.
    if (phase != TouchPhase::Moved) {
        touches_.erase(it);
    }
    for (const Claim& claim : claims) {
        // Checked just before each call, since the handler before it may have taken this node off
        // the stage.
        const auto listener = holder(claim);
        if (!listener) {
            continue; // its node left the stage: the claim lapsed without a word
        }
        const RefPtr<Node> keep(listener->node());
        const auto handler = phase == TouchPhase::Moved   ? listener->onMoved
                             : phase == TouchPhase::Ended ? listener->onEnded
                                                          : listener->onCancelled;
        if (handler) {
            handler(touch);
        }
    }
}

} // namespace engine
