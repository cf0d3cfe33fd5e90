// One-by-one touch listeners: a listener that claims a touch when it begins receives its moves,
// its end or its cancellation; swallowing keeps the touch from the listeners behind it. A claim
// lasts while the listener's node stays on stage: when the node leaves, the claim is dropped
// without a call, so a button leaving with a finger on it never fires.
#pragma once

#include <functional>

#include "engine/core/Geometry.hpp"

namespace engine {

class Node;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// Locations are in design points, origin at the bottom left.
struct Touch {
    int id = 0;
    Vec2 location;
    Vec2 previousLocation;
    Vec2 startLocation;
};

class TouchListener {
public:
    // True claims the touch. A listener without it claims nothing.
    std::function<bool(const Touch&)> onBegan;
    std::function<void(const Touch&)> onMoved;
    std::function<void(const Touch&)> onEnded;
    std::function<void(const Touch&)> onCancelled;

    // Off by default.
    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    [[nodiscard]] bool swallowTouches() const { return swallow_; }

    // The node it is registered on; null before registration and once it is dropped.
    [[nodiscard]] Node* node() const { return node_; }
    // How many times its node has left the stage; a claim made before the last time is void.
    [[nodiscard]] unsigned departures() const { return departures_; }

private:
    friend class Node;

    Node* node_ = nullptr;
    unsigned departures_ = 0;
    bool swallow_ = false;
};

} // namespace engine
