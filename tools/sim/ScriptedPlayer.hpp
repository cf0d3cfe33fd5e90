// The simulator's run of a script: the host's scripted player, plus the scene dumps and the end
// of the run (--until, or nothing left to do).
#pragma once

#include "drive/ScriptedPlayer.hpp"
#include "tools/sim/Session.hpp"
#include "tools/sim/SimOptions.hpp"

namespace sim {

// The script of the options, as the session's host plays it.
[[nodiscard]] drive::Script scriptOf(const SimOptions& options);

class ScriptedPlayer {
public:
    // The session's host plays the options' script from now on.
    ScriptedPlayer(Session& session, SimOptions options);

    // Plays frame by frame until the run is over; the session's last event is then the exit.
    void run();

private:
    Session& session_;
    SimOptions options_;
    std::size_t dumps_ = 0; // next scene dump
};

} // namespace sim
