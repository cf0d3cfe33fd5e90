// The page's keys by the browser's names for them (KeyboardEvent.key), as the hosts hand keys
// on (drive::GameHost makes them the phone's keys in a game without the extras).
#pragma once

#include <string_view>

#include "drive/Extras.hpp"

namespace web {

// Digits of the row and of the pad alike, since both are named by their character; a key the
// game has no use for is Other.
[[nodiscard]] drive::HostKey hostKeyOf(std::string_view key);

} // namespace web
