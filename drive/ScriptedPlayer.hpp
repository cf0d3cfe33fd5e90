// A player that follows a script: presses play on the menu, answers each step by its letter after
// thinking, chooses the pop-up's button after a game over and presses the back key when told.
// It decides each frame's input from what the game shows; whoever runs the frames (the simulator,
// the desktop host) asks it at the start of every frame. It presses a button only once it has
// settled inside the frame, as a finger could; until then the press waits.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "drive/GameRun.hpp"

namespace engine {
class Node;
}

namespace drive {

enum class PopupChoice { Retry, Close };

struct Script {
    std::string answers;            // R and W, one a step
    double think = 1.0;             // from a step's start to its press
    std::vector<PopupChoice> thens; // one a game over, in order
    std::vector<double> backs;      // back keys at these virtual times, in order
};

class ScriptedPlayer {
public:
    ScriptedPlayer(GameRun& run, Script script);

    // The touches and back key of the frame that starts now (dt left at its default).
    [[nodiscard]] FrameInput nextFrame();
    // Nothing is left to do: the back keys are pressed, and either the menu is back after a
    // game or the last game's pop-up has settled with no choice left for it.
    [[nodiscard]] bool atRest();

    // The frame before `time` in which `at` falls is the one that handles it.
    static constexpr double kSlack = 1e-6;

private:
    void track(const Event& event);
    [[nodiscard]] std::vector<TouchInput> touchesNow(double now);
    // Taps the button when it is settled and inside the frame (as the desk keys press it);
    // false when it is not.
    bool tapAt(std::vector<TouchInput>& touches, const engine::Node& node,
               const engine::Node& screen) const;

    GameRun& run_;
    Script script_;
    bool playPressed_ = false;
    bool seenGame_ = false;
    std::size_t letter_ = 0; // next letter of the answers
    std::size_t thens_ = 0;  // next pop-up choice
    std::size_t backs_ = 0;  // next back key
    // The step waiting for its answer.
    std::optional<scenes::StepReport> step_;
    double stepStart_ = 0.0;
    std::optional<double> gameOverAt_;
    bool popupChosen_ = false;
};

} // namespace drive
