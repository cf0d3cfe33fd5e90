// Where an action stands with the action clock inside a tick. Only the clock reads and writes
// marks; the rules it keeps with them are in ActionClock.hpp.
#pragma once

#include <cassert>

namespace engine {

class ClockMark {
public:
    enum class State {
        Running, // stepped by the tick's walk, in tree order
        Late,    // started at a moment inside the tick: stepped by its lag once the walk is over
        Waiting, // started in a round that used no time: begins with the next tick
    };

    [[nodiscard]] static constexpr ClockMark running() { return ClockMark(State::Running, 0.0); }
    // Started `lag` seconds before the end of the tick.
    [[nodiscard]] static constexpr ClockMark late(double lag) {
        return ClockMark(State::Late, lag);
    }
    [[nodiscard]] static constexpr ClockMark waiting() { return ClockMark(State::Waiting, 0.0); }

    [[nodiscard]] constexpr State state() const { return state_; }
    [[nodiscard]] constexpr bool is(State state) const { return state_ == state; }
    // Seconds from the start to the end of the tick; a late mark only.
    [[nodiscard]] double lag() const {
        assert(state_ == State::Late);
        return lag_;
    }

private:
    constexpr ClockMark(State state, double lag) : state_(state), lag_(lag) {}

    State state_;
    double lag_;
};

} // namespace engine
