// A replay: everything a game in the window was given, so that the simulator can play it again
// on the virtual clock and report the same events. Its file is text, one item a line:
//
//   krodwell-replay 1
//   window 720 1280          the frame in pixels (it sets the tier)
//   seed 1718000000          the seconds the first game's seeding saw
//   best 12                  the best score stored when the run began
//   frames 3                 how many frame lines follow
//   frame 1 0.016666666666666666
//   touch 1 began 0 360.5 640       frame, phase, touch id, window x and y in pixels
//   touch 1 ended 0 360.5 640
//   frame 2 0                (a frame's touches and back key follow its line)
//   back 2
//   frame 3 0.05
//   end
//
// Numbers are written so that they read back to the same bits.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "drive/FrameInput.hpp"
#include "engine/core/FileWrite.hpp"
#include "engine/core/Result.hpp"

namespace drive {

inline constexpr int kReplayVersion = 1;
// What a reader takes, at most.
inline constexpr std::size_t kReplayMostFrames = 10'000'000; // two days at 60 a second
inline constexpr std::size_t kReplayMostTouchesInAFrame = 1000;
inline constexpr int kReplayLargestWindow = 16384;
inline constexpr int kReplayLargestTouchId = 1000;
inline constexpr std::int64_t kReplayLargestSeed = 9'999'999'999;
// Frame steps: from 0 to the scene runner's longest tick.
inline constexpr double kReplayLongestStep = 0.1;

struct Replay {
    int width = 720;
    int height = 1280;
    std::int64_t seed = 0;
    std::string best = "0";
    std::vector<FrameInput> frames;

    friend bool operator==(const Replay&, const Replay&) = default;
};

[[nodiscard]] std::string formatReplay(const Replay& replay);
// `name` is what error messages call the text: "FILE:LINE: what is wrong", with any byte of the
// text that is not printable ASCII shown as \xHH.
[[nodiscard]] engine::Result<Replay> parseReplay(std::string_view text, std::string_view name);

// Writes the file whole or not at all: a temporary file of its own beside it, synced, renamed
// over it, and the folder synced. A device, FIFO or socket at the path is written as it is, or
// refused for the game's own file (`special`).
[[nodiscard]] engine::Status
writeReplayFile(const std::filesystem::path& file, const Replay& replay,
                engine::SpecialFile special = engine::SpecialFile::WriteInPlace);
// Reads any kind of file (a pipe, a device) a line at a time, and no further than a replay can
// go: a line past the longest one, or more bytes than the largest replay, is refused there.
[[nodiscard]] engine::Result<Replay> readReplayFile(const std::filesystem::path& file);

} // namespace drive
