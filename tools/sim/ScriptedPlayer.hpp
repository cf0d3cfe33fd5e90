// The simulator's player: presses play, answers each step by its script letter after thinking,
// chooses the pop-up's button after a game over, presses the back key and dumps the scene when
// told, and ends the run when nothing is left to do.
#pragma once

#include <optional>

#include "tools/sim/Session.hpp"
#include "tools/sim/SimOptions.hpp"

namespace sim {

class ScriptedPlayer {
public:
    ScriptedPlayer(Session& session, SimOptions options);

    // Plays frame by frame until the run is over; the session's last event is then the exit.
    void run();

    // The frame before `time` in which `at` falls is the one that handles it.
    static constexpr double kSlack = 1e-6;

private:
    void track(const Event& event);
    // The touches of the frame that starts now.
    [[nodiscard]] std::vector<TouchInput> touchesNow(double now);
    [[nodiscard]] bool atRest(double now) const;
    void tapAt(std::vector<TouchInput>& touches, const engine::Node& node) const;

    Session& session_;
    SimOptions options_;
    bool playPressed_ = false;
    bool seenGame_ = false;
    std::size_t script_ = 0; // next letter of the answers
    std::size_t thens_ = 0;  // next pop-up choice
    std::size_t backs_ = 0;  // next back key
    std::size_t dumps_ = 0;  // next scene dump
    // The step waiting for its answer.
    std::optional<scenes::StepReport> step_;
    double stepStart_ = 0.0;
    std::optional<double> gameOverAt_;
    bool popupChosen_ = false;
};

} // namespace sim
