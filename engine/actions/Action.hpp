// Timed actions run on a node and stepped by the scene runner's virtual clock. An action that
// ends inside a step reports the unused part of it, so sequences and repeats carry it on and
// never drift from the sum of their steps. The rules of timing are in ActionClock.hpp.
#pragma once

#include <memory>

#include "engine/actions/ClockMark.hpp"
#include "engine/core/Tag.hpp"

namespace engine {

class Node;

// Slack for comparing accumulated tick times with durations (seconds).
inline constexpr double kTimeEpsilon = 1e-6;

class Action {
public:
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;
    virtual ~Action() = default;

    // A fresh, unstarted copy: actions carry the state of their run, so one cannot run twice.
    [[nodiscard]] virtual std::unique_ptr<Action> clone() const = 0;
    // Seconds of one run; infinite for an action that never ends.
    [[nodiscard]] virtual double duration() const = 0;

    void setTag(int tag) { tag_ = tag; }
    [[nodiscard]] int tag() const { return tag_; }
    [[nodiscard]] Node* target() const { return target_; }
    [[nodiscard]] bool isDone() const { return done_; }
    // Started, and neither finished nor stopped.
    [[nodiscard]] bool isRunning() const { return running_; }

    // Engine side: Node::runAction starts a run, the runner steps it, Node::stopAction stops it.
    void start(Node& target);
    // Advances by dt seconds; returns the part of dt left over if the action finished in it.
    // Inline: the clock and the composites call it for every running part every frame.
    double step(double dt) {
        if (!isRunning()) {
            return dt;
        }
        return onStep(dt < 0.0 ? 0.0 : dt); // as std::max(dt, 0.0)
    }
    // Ends a run before its time; what it changed stays as it is.
    void stop();

protected:
    Action() = default;

    virtual void onStart() {}
    // Advances by dt (never negative); calls finish() when the run is over.
    virtual double onStep(double dt) = 0;
    virtual void onStop() {}

    void finish() {
        done_ = true;
        running_ = false;
    }
    // True when the outermost action of this run was stopped, perhaps by a call-back inside it:
    // composites then run only the parts due at that very moment (see ActionClock).
    [[nodiscard]] bool cancelled() const { return root_->stopped_; }
    // Starts a part of a composite on the same target, as part of the same run.
    void startPart(Action& part);

private:
    friend class ActionClock; // for the mark alone

    Node* target_ = nullptr;
    Action* root_ = this;
    int tag_ = kNoTag;
    bool done_ = false;
    bool stopped_ = false;
    // Started, and neither done nor stopped: kept as one flag, since the clock and the
    // composites ask it of every running part every frame.
    bool running_ = false;
    ClockMark mark_ = ClockMark::running();
};

// An action of fixed duration, driven by its progress from 0 to 1.
class IntervalAction : public Action {
public:
    [[nodiscard]] double duration() const override { return duration_; }

protected:
    // Negative and NaN durations count as 0.
    explicit IntervalAction(float duration);

    // Captures the starting state of the target.
    virtual void begin() {}
    // Progress 1 is the end state, applied exactly once when the time is up.
    virtual void update(float progress) = 0;
    [[nodiscard]] double elapsed() const { return elapsed_; }

private:
    void onStart() final;
    double onStep(double dt) final;

    double duration_;
    double elapsed_ = 0.0;
};

} // namespace engine
