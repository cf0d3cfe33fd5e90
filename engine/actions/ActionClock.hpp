// The rules of action timing on the virtual clock, gathered in one place. The scene runner owns
// one clock and hands it each tick; nodes tell it when they start an action; call-backs run
// their function through it at their moment. Each action carries a ClockMark that only the
// clock reads and writes, and the clock keeps the mark of the round it is in: running during
// the tick's walk, late by L while it catches up actions started L seconds before the end.
// What holds:
//
// 1. A tick of dt steps every action marked running on a node on stage when the tick began by
//    dt, once, in tree order. An action ending inside a step hands the rest of it on (sequences,
//    repeats), so a chain of timed parts never drifts from the sum of its durations.
// 2. A call-back runs at a moment inside the tick, `lag` seconds before its end. An action that
//    it starts, on any node, is marked late by that lag: the tick's walk leaves it alone and,
//    once the walk is over, it is marked running again and stepped by its lag. What that starts
//    is caught up the same way, round after round, each round with a smaller lag.
// 3. A round that uses no time (a call-back that restarts itself after Delay(0), the "next
//    frame" idiom) is not run again in the same tick: an action started at a moment no earlier
//    than the round's own lag is marked waiting, and the next tick marks it late by the whole
//    tick, so it begins with that tick. So a tick always returns, as a repeat of an instant part
//    runs once a step.
// 4. Stopping an action takes it off its node: nothing of it runs at a later moment. The parts
//    of a sequence already due at the moment of the stop (the instant parts right after the
//    call-back that stopped it) still run, in order, at that moment.
// 5. A node's list of actions is not changed under the walk: stopped actions stay in it, not
//    running, until the node's step is over, and actions started meanwhile wait for their turn.
// 6. Off stage nothing is stepped: a late action on a node off stage is marked running again
//    and begins its time with the node's first tick on stage.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/actions/ClockMark.hpp"
#include "engine/core/Ref.hpp"

namespace engine {

class Action;
class Node;

class ActionClock {
public:
    ActionClock() = default;
    ActionClock(const ActionClock&) = delete;
    ActionClock& operator=(const ActionClock&) = delete;

    // Steps the actions below the given roots (null roots are skipped) by dt seconds, finite and
    // not negative.
    void tick(std::initializer_list<Node*> roots, double dt);

    // Forgets the actions waiting for the next tick (the scenes ended), letting their nodes go.
    void clear();

    // Node::runAction reports every start: inside a tick the action begins at the moment of
    // the running call-back (rules 2 and 3).
    static void started(Node& node, Action& action);
    // While true the node's action list must not be purged (rule 5).
    [[nodiscard]] static bool isWalking(const Node& node);
    // Runs a call-back's function at its moment, `lag` seconds before the end of the tick
    // (rule 2); outside a tick it simply runs it.
    static void callAt(double lag, const std::function<void()>& function);
    // Seconds from the running call-back's moment to the end of the tick; 0 outside call-backs.
    // What a call-back sees of the time: the runner's time minus this.
    [[nodiscard]] static double momentLag();

private:
    // The ordinary step of one node's actions.
    void walk(Node& node, double dt);
    // Steps a node's late actions by their lags.
    void catchUp(Node& node);
    void catchUpAll();
    // Actions that waited from the last tick begin at the start of this one.
    void release(double dt);
    // Retains the nodes of the tick's walk until it ends, once a call-back is about to run or
    // actions are about to go (either may release a node the walk has still to reach); a tick
    // of actions that only step holds nothing.
    void holdFound();

    // The moment of the running call-back, as its lag; 0 outside call-backs.
    double moment_ = 0.0;
    // The round in progress: running in the tick's walk, late by the lag of the action being
    // caught up.
    ClockMark round_ = ClockMark::running();
    const Node* walking_ = nullptr;
    std::vector<RefPtr<Node>> late_;
    std::vector<RefPtr<Node>> waiting_;
    // The nodes with actions as the last collection found them below its roots, in tree order,
    // and the count of tree changes it saw: while neither moves, a tick takes the list as it is.
    std::vector<Node*> found_;
    std::vector<const Node*> foundRoots_;
    std::uint64_t foundAt_ = 0;
    bool hasFound_ = false;
    bool held_ = false; // found_ is retained for the tick in progress
};

} // namespace engine
