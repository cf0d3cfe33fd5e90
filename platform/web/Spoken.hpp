// What the page's live region reads out for the game's events: a step's question with its four
// answers and how to press them, each answer's outcome with the score, the bites and the game
// over. Other events say nothing.
#pragma once

#include <optional>
#include <string>

#include "drive/GameEvent.hpp"

namespace web {

// How answers are pressed from the keyboard: by typing their value (the player's page, with the
// extras) or by the keys 1 to 4 of their slots (the phone's game alone).
enum class AnswerKeys { Typed, Slots };

[[nodiscard]] std::optional<std::string> spokenText(const drive::Event& event, AnswerKeys keys);

} // namespace web
