// One step's question: a template of the current difficulty, filled once for the right answer
// and three times for near misses, with the four values shuffled into answer slots.
#pragma once

#include "puzzle/SchemaGroups.hpp"

#include <array>
#include <cstdint>
#include <string>

namespace puzzle {

struct StepQuestion {
    std::string filled;  // the question as evaluated, e.g. "8/2*3"
    std::string display; // as shown: "8÷2x3=?"
    int rightAnswer = 0;
    std::array<int, 4> answers{}; // by answer slot, after the shuffle
    std::int64_t attempts = 0;    // over the four fillings

    bool operator==(const StepQuestion&) const = default;
};

// The step start's draws in order: the template, four fillings, 200 for the shuffle. Throws
// std::out_of_range for an empty or missing group, std::invalid_argument for a group entry that
// is not a template.
[[nodiscard]] StepQuestion buildStepQuestion(const SchemaGroups& groups, int category, int group);

// "(a1o1a2)" -> "a1o1a2"; catalogue templates that start with "(" and end with ")" are always
// wrapped in one pair.
[[nodiscard]] std::string stripEnclosingPair(std::string schema);

// "*" shown as "x", "/" as "÷", followed by "=?".
[[nodiscard]] std::string displayText(const std::string& filled);

} // namespace puzzle
