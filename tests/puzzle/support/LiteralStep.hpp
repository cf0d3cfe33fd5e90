// The question building of a step start transcribed as directly as possible: every attempt
// formats its texts, substitutes on a copy of the template and runs the evaluator. Slow; kept as
// the oracle that the fast filling must match draw for draw.
#pragma once

#include "puzzle/SchemaGroups.hpp"
#include "puzzle/StepQuestion.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace literal {

struct Filled {
    std::string text;
    std::int64_t attempts = 0;
};

// The value of an accepted filled text: evaluated, taken to float, truncated.
[[nodiscard]] int valueOf(const std::string& text);

[[nodiscard]] Filled setnumandop(std::string schema, std::vector<int> excluded, bool limited,
                                 int centre, int tolerance);

[[nodiscard]] puzzle::StepQuestion buildStepQuestion(const puzzle::SchemaGroups& groups,
                                                     int category, int group);

} // namespace literal
