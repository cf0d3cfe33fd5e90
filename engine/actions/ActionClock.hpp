// The rules of action timing on the virtual clock, gathered in one place. The scene runner owns
// one clock and hands it each tick; nodes tell it when they start an action; call-backs tell it
// their moment. What holds:
//
// 1. A tick of dt steps every action that was running on a node on stage when the tick began by
//    dt, once, in tree order. An action ending inside a step hands the rest of it on (sequences,
//    repeats), so a chain of timed parts never drifts from the sum of its durations.
// 2. A call-back runs at a moment inside the tick, `lag` seconds before its end. An action that
//    it starts, on any node, begins at that moment: the tick's walk leaves it alone and, once
//    the walk is over, it is stepped by its lag. What that starts is caught up the same way,
//    round after round, each round with a smaller lag.
// 3. A round that uses no time (a call-back that restarts itself after Delay(0), the "next
//    frame" idiom) is not run again in the same tick: what it starts waits for the next tick and
//    begins with it. So a tick always returns, as a repeat of an instant part runs once a step.
// 4. Stopping an action takes it off its node: nothing of it runs at a later moment. The parts
//    of a sequence already due at the moment of the stop (the instant parts right after the
//    call-back that stopped it) still run, in order, at that moment.
// 5. A node's list of actions is not changed under the walk: stopped actions stay in it, not
//    running, until the node's step is over, and actions started meanwhile wait for their turn.
// 6. Off stage nothing is stepped: an action started on a node off stage begins its time with
//    the node's first tick on stage.
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/core/Ref.hpp"

namespace engine {

class Action;
class Node;

class ActionClock {
public:
    ActionClock() = default;
    ActionClock(const ActionClock&) = delete;
    ActionClock& operator=(const ActionClock&) = delete;

    // Steps the actions below the given roots (null roots are skipped) by dt seconds.
    void tick(std::initializer_list<Node*> roots, double dt);

    // Forgets the actions waiting for the next tick (the scenes ended), letting their nodes go.
    void clear();

    // Node::runAction reports every start: inside a tick the action begins at the moment of
    // the running call-back (rules 2 and 3).
    static void started(Node& node, Action& action);
    // While true the node's action list must not be purged (rule 5).
    [[nodiscard]] static bool isWalking(const Node& node);
    // Seconds from the running call-back's moment to the end of the tick; 0 outside call-backs.
    // What a call-back sees of the time: the runner's time minus this.
    [[nodiscard]] static double momentLag();

    // The moment of one call-back: `lag` seconds before the end of the tick.
    class Moment {
    public:
        explicit Moment(double lag);
        ~Moment();
        Moment(const Moment&) = delete;
        Moment& operator=(const Moment&) = delete;

    private:
        ActionClock* clock_;
        double saved_ = 0.0;
    };

private:
    // The ordinary step of one node's actions.
    void walk(Node& node, double dt);
    // Steps a node's late actions by their lags.
    void catchUp(Node& node);
    void catchUpAll();
    // Actions that waited from the last tick begin at the start of this one.
    void release(double dt);

    // The lag of the running call-back.
    double lag_ = 0.0;
    // The lag at which the action being caught up began; in the tick's walk, before the tick.
    double roundStart_ = 0.0;
    const Node* walking_ = nullptr;
    std::vector<RefPtr<Node>> late_;
    std::vector<RefPtr<Node>> waiting_;
    // Storage for the nodes a tick walks, kept between ticks.
    std::vector<RefPtr<Node>> walkList_;
};

} // namespace engine
