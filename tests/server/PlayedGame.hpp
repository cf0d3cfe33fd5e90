// Games for the board's tests and benchmark: played by the scripted player on the simulator's
// session from launch to their game over, and kept as the replay a client would send.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "drive/Replay.hpp"

namespace boardtest {

struct PlayedGame {
    std::string replay;    // the replay file's text, up to the game over's frame
    int score = 0;         // of the last game
    double seconds = 0.0;  // from launch to the last game over
    std::int64_t seed = 0; // the last game's
};

// `answers`: the simulator's R and W letters, one a step (past them, wrong ones). With `games`
// above 1 the player retries after each game over; the replay ends at the last one's.
[[nodiscard]] PlayedGame playGame(std::int64_t seed, const std::string& answers,
                                  const std::filesystem::path& scratch, double think = 0.8,
                                  int games = 1);

} // namespace boardtest
