// Reading a score text the way atoi does (leading white space, an optional sign, decimal digits,
// anything else ends the number; no number is 0), but clamped to the int range instead of
// overflowing, so a forged "99999999999" is the largest score rather than undefined behaviour.
#pragma once

#include <string_view>

namespace app {

[[nodiscard]] int scoreValue(std::string_view text);

} // namespace app
