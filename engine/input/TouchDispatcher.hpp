// Hands touches to the one-by-one listeners of a scene, front-most first, and follows each
// claimed touch to its end. Callers pass design-space points; the scene runner converts.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/input/TouchListener.hpp"

namespace engine {

class TouchDispatcher {
public:
    void dispatch(TouchPhase phase, int touchId, Vec2 designPoint, Node& scene);
    // Forgets a touch without telling its listeners (the scene under it went away).
    void forget(int touchId) { touches_.erase(touchId); }
    // Lets go of the claims whose node has left the stage (no handler is called) and of the
    // touches left without a claim. The runner calls it after every tick.
    void dropLapsedClaims();
    [[nodiscard]] std::size_t trackedTouches() const { return touches_.size(); }
    [[nodiscard]] bool tracks(int touchId) const { return touches_.contains(touchId); }

    // The listeners of the scene in the order a beginning touch is offered to them: reverse
    // drawing order (higher z first, later arrival first among equals, children before their
    // parent). A hidden node's own listeners stay in the list, since widgets check visibility
    // themselves; the subtree of a hidden node is left out. A node hidden while the touch is
    // offered (it or an ancestor, by a listener in front) is not offered it.
    [[nodiscard]] static std::vector<std::shared_ptr<TouchListener>> listenersInOrder(Node& scene);

private:
    // Held weakly: a claim keeps nothing alive.
    struct Claim {
        std::weak_ptr<TouchListener> listener;
        unsigned departures = 0;
    };
    struct Tracked {
        Touch touch;
        std::vector<Claim> claims;
    };

    // The claim's listener, or null once the claim has lapsed.
    [[nodiscard]] static std::shared_ptr<TouchListener> holder(const Claim& claim);
    void begin(int touchId, Vec2 point, Node& scene);
    void follow(TouchPhase phase, int touchId, Vec2 point);

    std::map<int, Tracked> touches_;
};

} // namespace engine
