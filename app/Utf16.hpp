// Text between the game's UTF-8 and Java's UTF-16. A stored score or a link may be any bytes, and
// the JVM must never see a malformed string, so every byte that is not part of a well-formed
// UTF-8 character becomes U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace app {

[[nodiscard]] std::u16string utf8ToUtf16(std::string_view text);
// Lone surrogates become U+FFFD.
[[nodiscard]] std::string utf16ToUtf8(std::u16string_view text);

} // namespace app
