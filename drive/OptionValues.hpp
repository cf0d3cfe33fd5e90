// Values of command-line options shared by the programs that drive the game: whole numbers,
// seconds, and the pop-up choices of a script.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "drive/ScriptedPlayer.hpp"

namespace drive {

[[nodiscard]] inline std::optional<std::int64_t> wholeNumber(const std::string& text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc{} || stop != end) {
        return std::nullopt;
    }
    return value;
}

[[nodiscard]] inline std::optional<double> seconds(const std::string& text, double low,
                                                   double high) {
    if (text.empty() || text.find_first_not_of("0123456789.+-eE") != std::string::npos) {
        return std::nullopt;
    }
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(value) || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

// "retry,close": one choice a game over; nothing for anything else.
[[nodiscard]] inline std::optional<std::vector<PopupChoice>> popupChoices(const std::string& text) {
    std::vector<PopupChoice> choices;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        const std::string choice = text.substr(start, comma - start);
        if (choice == "retry") {
            choices.push_back(PopupChoice::Retry);
        } else if (choice == "close") {
            choices.push_back(PopupChoice::Close);
        } else {
            return std::nullopt;
        }
        if (comma == std::string::npos) {
            return choices;
        }
        start = comma + 1;
    }
}

// The seconds that seed a game: 0 to 2147483647.
inline constexpr std::int64_t kLargestSeed = 2147483647;

} // namespace drive
