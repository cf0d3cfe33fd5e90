// Reading a score text the way atoi does (leading white space, an optional sign, decimal digits,
// anything else ends the number; no number is 0), but clamped to the int range instead of
// overflowing, so a forged "99999999999" is the largest score rather than undefined behaviour.
#pragma once

#include <cstddef>
#include <string_view>

namespace app {

[[nodiscard]] int scoreValue(std::string_view text);

// The longest score text the game writes: a minus and ten digits.
inline constexpr std::size_t kLongestScoreText = 11;

// What a label shows of a score text: at most kLongestScoreText bytes of it.
[[nodiscard]] inline std::string_view scoreLabelText(std::string_view text) {
    return text.substr(0, kLongestScoreText);
}

} // namespace app
