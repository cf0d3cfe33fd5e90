// Reading the board's JSON, its requests and its answers: one flat JSON object whose members are
// strings, whole numbers, booleans or null. Anything else (nesting, fractions, duplicate keys,
// invalid UTF-8, text after the object) is refused with a message a client can show.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/Result.hpp"

namespace drive {

using JsonValue = std::variant<std::nullptr_t, bool, std::int64_t, std::string>;
using JsonObjectMap = std::map<std::string, JsonValue, std::less<>>;

inline constexpr std::size_t kJsonMostMembers = 32;

[[nodiscard]] engine::Result<JsonObjectMap> parseFlatJson(std::string_view text);

// Decodes valid UTF-8 into code points; false on any invalid sequence (overlong forms, surrogates,
// past U+10FFFF, cut off).
[[nodiscard]] bool decodeUtf8(std::string_view text, std::u32string& out);
void appendUtf8(std::string& out, char32_t code);

} // namespace drive
