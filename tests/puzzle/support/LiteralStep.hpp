// The question building of a step start transcribed as directly as possible: every attempt
// formats its texts, substitutes on a copy of the template and runs the evaluator. Slow; kept as
// the oracle that the fast filling must match draw for draw.
#pragma once

#include "puzzle/SchemaGroups.hpp"
#include "puzzle/SchemaProgram.hpp"
#include "puzzle/StepQuestion.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace literal {

struct Filled {
    std::string text;
    std::int64_t attempts = 0;
};

// The value of an accepted filled text: evaluated, taken to float, truncated.
[[nodiscard]] int valueOf(const std::string& text);

// A filled text's exact value, reduced, with a positive denominator.
struct Fraction {
    std::int64_t numerator = 0;
    std::int64_t denominator = 1;
};

// By recursive descent over digits, "+-*/" and brackets; nothing when a divisor is exactly 0.
// Throws std::overflow_error should 64 bits not hold a step, std::invalid_argument for any other
// text.
[[nodiscard]] std::optional<Fraction> exactValue(std::string_view text);

// Whether the compiled program's unreduced fraction is this one.
[[nodiscard]] bool sameValue(puzzle::Fraction compiled, Fraction oracle);

// The tests of one attempt on its filled text, each at its point: the value it is accepted with,
// or nothing.
[[nodiscard]] std::optional<int> acceptedValue(const std::string& text,
                                               const std::vector<int>& excluded, bool limited,
                                               int centre, std::int64_t reach);

[[nodiscard]] Filled setnumandop(std::string schema, std::vector<int> excluded, bool limited,
                                 int centre, int tolerance);

[[nodiscard]] puzzle::StepQuestion buildStepQuestion(const puzzle::SchemaGroups& groups,
                                                     int category, int group);

} // namespace literal
