// A player of the model in drive/PlayerModel.hpp at the game: presses play on the menu, then
// answers each step by real touches. Its think time runs from the first frame in which the
// step's four answer buttons can be pressed (settled, inside the window, no bite under way);
// once it has passed, the player taps the chosen button at the first frame that allows it.
// Whoever runs the frames asks it for each frame's input at the start of the frame.
#pragma once

#include <cstdint>
#include <optional>

#include "drive/GameRun.hpp"
#include "drive/PlayerModel.hpp"

namespace drive {

// One answer as the player decided it, when the step's buttons had settled.
struct Decision {
    bool right = false;
    int slot = 0;         // the button pressed, 0 to 3
    double think = 0.0;   // seconds
    double settled = 0.0; // virtual time the buttons could first be pressed
};

class ModelledPlayer {
public:
    // `seed` starts the player's own random stream.
    ModelledPlayer(GameRun& run, PlayerTraits traits, std::uint64_t seed);

    // The touches of the frame that starts now (dt left at its default).
    [[nodiscard]] FrameInput nextFrame();
    // The game has ended (its pop-up is up); the player does nothing more.
    [[nodiscard]] bool done() const { return gameOver_; }

private:
    void track(const Event& event);
    void decide(double now);

    GameRun& run_;
    PlayerTraits traits_;
    PlayerRandom random_;
    bool playPressed_ = false;
    bool gameOver_ = false;
    std::optional<scenes::StepReport> step_; // waiting for its answer
    std::optional<Decision> decision_;
};

} // namespace drive
