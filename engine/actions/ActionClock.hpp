// The moment within a tick at which an action call-back runs. An action started from a call-back
// begins at that moment rather than at the next tick, so chains of actions (a crawl whose end
// starts a bite whose end starts a crawl) keep exact time however long they are.
#pragma once

#include <vector>

#include "engine/core/Ref.hpp"

namespace engine {

class Node;

// Installed by the scene runner around its action walk; at most one per thread at a time.
class ActionClock {
public:
    ActionClock();
    ~ActionClock();
    ActionClock(const ActionClock&) = delete;
    ActionClock& operator=(const ActionClock&) = delete;

    // The clock of the walk in progress, or null outside one.
    [[nodiscard]] static ActionClock* current();

    // Seconds from the running call-back's moment to the end of the tick.
    [[nodiscard]] double lag() const { return lag_; }

    // Notes that the node got an action that must first be stepped by its lag.
    void noteLateStart(Node& node);

    // Steps every late-started action by its lag, including those that these steps start.
    void catchUp();

    // Sets the lag for the duration of one call-back.
    class Scope {
    public:
        explicit Scope(double lag);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ActionClock* clock_;
        double saved_ = 0.0;
    };

private:
    ActionClock* previous_;
    double lag_ = 0.0;
    std::vector<RefPtr<Node>> late_;
};

} // namespace engine
