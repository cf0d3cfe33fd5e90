// Hands touches to the one-by-one listeners of a scene, front-most first, and follows each
// claimed touch to its end. Callers pass design-space points; the scene runner converts.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/input/TouchListener.hpp"

namespace engine {

// Which listeners a beginning touch is offered to, by when their node was hidden. Widgets such
// as buttons check their own visibility, so a hidden node keeps its own listeners; what lies
// inside it does not, since nothing there is on screen. The asymmetry is deliberate.
//
//   the listener's node ...                                   | offered the touch?
//   ----------------------------------------------------------+-----------------------------
//   shown, and its ancestors shown                            | yes
//   hidden itself before the touch began, ancestors shown     | yes (the widget decides)
//   inside a node hidden before the touch began               | no (left out of the list)
//   shown when the touch began, then hidden by a listener     | no
//     in front while the touch is offered                     |
//   any whose ancestor a listener in front hides meanwhile    | no
//   off the stage (removed, or in another scene)              | no
//
// Once claimed, a touch follows its claimants to its end whatever is hidden later; a claim
// lapses without a word when its node leaves the stage, even if the node comes back.
class TouchDispatcher {
public:
    void dispatch(TouchPhase phase, int touchId, Vec2 designPoint, Node& scene);
    // Forgets a touch without telling its listeners (the scene under it went away).
    void forget(int touchId) { touches_.erase(touchId); }
    // Lets go of the claims whose node has left the stage (no handler is called) and of the
    // touches left without a claim. The runner calls it after every tick.
    void dropLapsedClaims() {
        if (!touches_.empty()) { // as between touches, nearly every tick
            dropClaimsOfTheGone();
        }
    }
    [[nodiscard]] std::size_t trackedTouches() const { return touches_.size(); }
    [[nodiscard]] bool tracks(int touchId) const { return touches_.contains(touchId); }

    // The listeners of the scene in the order a beginning touch is offered to them: reverse
    // drawing order (higher z first, later arrival first among equals, children before their
    // parent). See the visibility rules above the class for which of them hear it.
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
    void dropClaimsOfTheGone();

    std::map<int, Tracked> touches_;
};

} // namespace engine
