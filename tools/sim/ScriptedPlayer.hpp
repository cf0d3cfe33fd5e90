// The simulator's run of a script: the shared scripted player, plus the scene dumps and the end
// of the run (--until, or nothing left to do).
#pragma once

#include "drive/ScriptedPlayer.hpp"
#include "tools/sim/Session.hpp"
#include "tools/sim/SimOptions.hpp"

namespace sim {

class ScriptedPlayer {
public:
    ScriptedPlayer(Session& session, SimOptions options);

    // Plays frame by frame until the run is over; the session's last event is then the exit.
    void run();

private:
    Session& session_;
    SimOptions options_;
    drive::ScriptedPlayer player_;
    std::size_t dumps_ = 0; // next scene dump
};

} // namespace sim
