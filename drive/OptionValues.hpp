// The options the programs that drive the game share (krodwell-sim, the desktop host, the page's
// query): one table of their names, one reader for each, and the refusals built from the limits
// below. Each program takes the rows it has, under its own spelling ("--seed", "seed=") and now
// and then its own name (the simulator's --answers is the hosts' autoplay). Numbers are read by
// engine/core/Arguments.hpp.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "drive/ScriptedPlayer.hpp"
#include "engine/core/Arguments.hpp"

namespace drive {

// The seconds that seed a game.
inline constexpr std::int64_t kLargestSeed = 2147483647;
// A window's side in pixels.
inline constexpr int kLargestWindow = 16384;
// The virtual seconds any time option may name: a day.
inline constexpr double kLongestTime = 86400.0;

enum class SharedOption {
    Seed,     // the first game's seed
    Window,   // WIDTHxHEIGHT in pixels
    Autoplay, // the script's letters, R and W
    Think,    // the script's seconds from a step's start to its press
    Then,     // the script's pop-up choices
    Until,    // virtual seconds at which the run stops
    Fast,     // frames of 1/60 s back to back (no value)
    Events,   // the events as JSON lines (no value)
};

struct SharedOptionRow {
    SharedOption option;
    const char* name; // as the page's query spells it; "--" in front on a command line
    bool takesValue;
};

[[nodiscard]] const std::vector<SharedOptionRow>& sharedOptions();
[[nodiscard]] const SharedOptionRow& rowOf(SharedOption option);

// What the shared options read into; a row not given leaves its value as it was.
struct SharedValues {
    std::optional<std::int64_t> seed;
    std::optional<std::pair<int, int>> window;
    std::optional<std::string> autoplay;
    std::optional<double> think;
    std::optional<std::vector<PopupChoice>> thens;
    std::optional<double> until;
    bool fast = false;
    bool events = false;

    // The script of autoplay, think and then (think and then alone make none).
    [[nodiscard]] std::optional<Script> script() const;
};

// What a refused value should have been: "a whole number of seconds from 0 to 2147483647".
[[nodiscard]] std::string wantedBy(SharedOption option);
// "seconds from 0 to 86400", or "seconds above 0, at most 86400" for a time that must pass.
[[nodiscard]] std::string wantedTime(bool aboveZero);
// A time option's value, as wantedTime says; nothing when refused.
[[nodiscard]] std::optional<double> timeValue(std::string_view text, bool aboveZero);

// Reads a value of an option that takes one: nothing once taken, else what it wants (wantedBy).
[[nodiscard]] std::optional<std::string> readShared(SharedOption option, std::string_view value,
                                                    SharedValues& into);
// The command line's option over the row ("--seed"), or under another name ("--answers").
[[nodiscard]] engine::cli::Option commandLineOption(SharedOption option, SharedValues& into,
                                                    std::string name = {});

// "retry,close": one choice a game over; nothing for anything else.
[[nodiscard]] std::optional<std::vector<PopupChoice>> popupChoices(std::string_view text);

} // namespace drive
