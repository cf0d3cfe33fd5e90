// UTC days: "YYYY-MM-DD" and the day's number since 1970-01-01. Today's game is seeded with its
// day's first second, day * 86400, so every player of a day gets the same questions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace drive {

inline constexpr std::int64_t kSecondsADay = 86400;

// Only real dates from 1970-01-01 to 9999-12-31, written with all their digits.
[[nodiscard]] std::optional<std::int64_t> parseDay(std::string_view text);
[[nodiscard]] std::string formatDay(std::int64_t day);
// The day a unix time falls in (UTC).
[[nodiscard]] constexpr std::int64_t dayOf(std::int64_t unixSeconds) {
    return unixSeconds >= 0 ? unixSeconds / kSecondsADay : (unixSeconds + 1) / kSecondsADay - 1;
}
[[nodiscard]] constexpr std::int64_t dailySeed(std::int64_t day) {
    return day * kSecondsADay;
}

} // namespace drive
