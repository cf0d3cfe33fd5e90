// The simulator's command line: what to press and when, where to keep the settings, what to show.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "drive/ScriptedPlayer.hpp"
#include "engine/core/Arguments.hpp"
#include "engine/core/Result.hpp"

namespace sim {

using drive::PopupChoice;

struct SimOptions {
    std::optional<std::int64_t> seed; // the real time when absent
    int windowWidth = 720;
    int windowHeight = 1280;
    std::string answers; // R and W, one a step
    double think = 1.0;
    std::string settings;           // a fresh temporary file when empty
    std::vector<double> backs;      // in order
    std::vector<PopupChoice> thens; // one a game over, in order
    std::vector<double> dumps;      // in order
    std::optional<double> until;
    std::string replay;  // a replay file to play instead of a script
    bool extras = false; // what the hosts add: sound lines, typed answers, cards, the ribbon
    engine::cli::Asked asked = engine::cli::Asked::Run; // --help or --version
};

// Every error names the option and the value it refused.
[[nodiscard]] engine::Result<SimOptions> parseSimOptions(const std::vector<std::string>& args);

[[nodiscard]] const char* simUsage();

} // namespace sim
