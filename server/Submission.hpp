// A finished game as a client sends it to the board, every field checked before anything else
// looks at it. The replay text is only length-checked here; the verifier reads it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Result.hpp"

namespace board {

enum class Mode { Daily, Free };

[[nodiscard]] const char* modeName(Mode mode);

struct Submission {
    std::string replay;
    int score = 0;
    Mode mode = Mode::Free;
    std::int64_t day = 0; // UTC day number
    std::string name;     // as sent; the board decides what is shown
    std::string token;    // 32 lower-case hexadecimal digits
    std::string ticket;   // 32 lower-case hexadecimal digits, or empty
};

inline constexpr int kLargestScore = 1'000'000;
inline constexpr std::size_t kLongestNameField = 256; // bytes, before the name rules
inline constexpr std::size_t kTokenDigits = 32;       // 128 bits

// Reads and checks the JSON body; the message names the field and what is wrong with it.
[[nodiscard]] engine::Result<Submission> parseSubmission(std::string_view body,
                                                         std::size_t longestReplay);

// 32 hexadecimal digits, any case, returned in lower case.
[[nodiscard]] std::optional<std::string> parseHex128(std::string_view text);

} // namespace board
