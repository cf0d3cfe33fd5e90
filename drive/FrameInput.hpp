// One frame of input to the game, whoever gives it (a window, a script, a replay): its touches in
// order, then the back key if pressed, then a tick of dt seconds.
#pragma once

#include <vector>

#include "engine/core/Geometry.hpp"
#include "engine/input/TouchListener.hpp"

namespace drive {

struct TouchInput {
    engine::TouchPhase phase = engine::TouchPhase::Began;
    int id = 0;
    engine::Vec2 window; // pixels, origin top left, y down

    friend bool operator==(const TouchInput&, const TouchInput&) = default;
};

struct FrameInput {
    double dt = 1.0 / 60.0;
    std::vector<TouchInput> touches;
    bool back = false;

    friend bool operator==(const FrameInput&, const FrameInput&) = default;
};

} // namespace drive
