// Proof of a score: a submitted replay played again with the real game, headless on the virtual
// clock, as krodwell-sim plays it. The board trusts only the score that this run gives.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>

#include "drive/Replay.hpp"
#include "engine/core/Result.hpp"

namespace board {

struct VerifiedGame {
    int score = 0;
    std::int64_t seed = 0; // the seed the game's seeding saw
    double seconds = 0.0;  // the game's virtual length, from launch to its game over
};

class Verifier {
public:
    // `resources`: the game's resource tree; `scratch`: a folder of this process for the game's
    // settings file.
    Verifier(std::filesystem::path resources, std::filesystem::path scratch);

    // The replay's last game, whose game over must come in the replay's last frame (the replay
    // runs from launch, so earlier games of the same run are played too). Games run one at a
    // time: the game's seams are the process's own.
    [[nodiscard]] engine::Result<VerifiedGame> verify(const drive::Replay& replay);

private:
    std::filesystem::path resources_;
    std::filesystem::path settings_;
    // Games wait their turn in the order they came (a plain mutex lets some wait for seconds).
    std::mutex mutex_;
    std::condition_variable turn_;
    std::uint64_t nextTicket_ = 0;
    std::uint64_t serving_ = 0;
    bool settingsReady_ = false;
};

} // namespace board
