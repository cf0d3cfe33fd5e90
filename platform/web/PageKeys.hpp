// The page's keys by the browser's names for them (KeyboardEvent.key), as the hosts hand keys
// on; and, for a game without the extras, the phone's keys they stand for there.
#pragma once

#include <optional>
#include <string_view>

#include "drive/Extras.hpp"
#include "drive/KeyTouches.hpp"

namespace web {

// Digits of the row and of the pad alike, since both are named by their character; a key the
// game has no use for is Other.
[[nodiscard]] drive::HostKey hostKeyOf(std::string_view key);

// Without the extras: 1 to 4 press the answer slots, Enter and Space play or retry, Escape and
// Backspace are the back key; nothing for the rest.
struct PhoneKey {
    std::optional<drive::GameKey> game;
    bool back = false;
};
[[nodiscard]] std::optional<PhoneKey> phoneKeyOf(drive::HostKey key);

} // namespace web
