// Values of command-line options shared by the programs that drive the game: the pop-up choices
// of a script and the range of seeds (numbers are read by engine/core/Arguments.hpp).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "drive/ScriptedPlayer.hpp"

namespace drive {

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
