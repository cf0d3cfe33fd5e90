// The names a board shows. By default each token gets a friendly name of its own words, an
// adjective and an animal ("Brave Otter"), the same every day, so no child types a name or a
// personal detail onto a public board. An operator may allow typed names instead.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Result.hpp"

namespace board {

inline constexpr std::size_t kLongestName = 16; // characters

// From the token's hash (hexadecimal): the same hash, the same name.
[[nodiscard]] std::string friendlyName(std::string_view tokenHash);

struct TypedName {
    std::string shown; // trimmed
    std::string key;   // lower-cased: the name two tokens may not share
};

// 1 to 16 characters of valid UTF-8 after trimming spaces: letters, digits and spaces only.
[[nodiscard]] engine::Result<TypedName> checkTypedName(std::string_view text);

} // namespace board
