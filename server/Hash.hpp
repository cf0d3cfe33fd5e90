// SHA-256 for what the board keeps of secrets and replays, and random identifiers for tickets.
#pragma once

#include <string>
#include <string_view>

namespace board {

// 64 lower-case hexadecimal digits.
[[nodiscard]] std::string sha256Hex(std::string_view bytes);
// 128 bits from the operating system's random source, as 32 hexadecimal digits.
[[nodiscard]] std::string randomHex128();

} // namespace board
