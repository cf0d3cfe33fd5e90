// The page's test hooks, from its address's query: the desktop host's words for automated play
// (`?seed=S&window=WxH&autoplay=RW&think=T&then=retry,close&fast`) plus `step=manual`, with which
// a test advances the frames itself, and `extras=on|off`; and a player's: `daily` (today's game)
// and `watch=ID` (a kept game of the board, played in the page).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "drive/ScriptedPlayer.hpp"
#include "engine/core/Result.hpp"

namespace web {

struct PageOptions {
    std::optional<drive::Script> autoplay;
    std::optional<std::int64_t> seed; // the real time when absent
    std::optional<int> width;         // the frame in pixels, instead of the window's
    std::optional<int> height;
    bool daily = false;  // today's game: the seed is the UTC day's first second
    std::string watch;   // a kept game of the board to play: its id, 16 hexadecimal digits
    bool fast = false;   // frames of 1/60 s back to back
    bool manual = false; // frames only when the test asks
    // What the hosts add to the phone's game (drive/Extras: sound, typed answers, the cards, the
    // ribbon): on for a player; off by default for a test's game (seed, autoplay or step given),
    // whose lines then equal krodwell-sim's without --extras.
    bool extras = true;
    // Keys the page does not know, in the order first given: left alone, and named in one log
    // line.
    std::vector<std::string> ignored;
};

// The log line naming the keys left alone: "query keys left alone: \"fbclid\", \"ref\"", each
// quoted and cut short as an error shows a value, at most eight of them and how many more.
[[nodiscard]] std::string ignoredKeysLine(const std::vector<std::string>& ignored);

// `query` is location.search, with or without its "?". Every error names the key and the value;
// an unknown key is no error.
[[nodiscard]] engine::Result<PageOptions> parsePageOptions(std::string_view query);

} // namespace web
