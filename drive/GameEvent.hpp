// What a played game reports, as the simulator and the window print it: one JSON line an event.
#pragma once

#include <string>

#include "scenes/GameHooks.hpp"

namespace drive {

struct Event {
    enum class Kind { Step, Answer, Bite, Host, GameOver, Exit, Scene, Sound };
    Kind kind = Kind::Step;
    double t = 0.0; // virtual seconds since launch
    scenes::StepReport step;
    scenes::AnswerReport answer;
    int number = 0;   // bite: the apple's stage after it; game over: the score
    std::string call; // host: the host method
    // host: its argument; exit: the best score; scene: the tree as JSON; sound: the cue
    std::string text;
    bool hasText = false;
};

// `{"t": 0.2, "event": "step", ...}`
[[nodiscard]] std::string toJsonLine(const Event& event);

} // namespace drive
