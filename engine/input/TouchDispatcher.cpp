// Touch dispatch over a snapshot of the listeners, so call-backs may change the tree freely.
#include "engine/input/TouchDispatcher.hpp"

#include "engine/core/Log.hpp"
#include "engine/nodes/Node.hpp"

namespace engine {

namespace {

void collect(Node& node, std::vector<std::shared_ptr<TouchListener>>& out) {
    if (node.isVisible()) {
        const auto& children = node.children();
        std::size_t i = children.size();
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
    const auto order = listenersInOrder(scene);
    for (const auto& listener : order) {
        if (!live(*listener) || !listener->onBegan) {
            continue;
        }
        // The node stays alive through its own call-back, whatever the call-back removes.
        const RefPtr<Node> keep(listener->node());
        const auto onBegan = listener->onBegan;
        if (!onBegan(tracked.touch)) {
            continue;
        }
        tracked.claimants.push_back(listener);
        if (listener->swallowTouches()) {
            break;
        }
    }
    if (!tracked.claimants.empty()) {
        touches_[touchId] = std::move(tracked);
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
    const auto claimants = it->second.claimants;
    if (phase != TouchPhase::Moved) {
        touches_.erase(it);
    }
    for (const auto& listener : claimants) {
        if (!live(*listener)) {
            continue;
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
