// Filling a template with random digits and operators until its value is acceptable.
#pragma once

#include "puzzle/Lrand48Draws.hpp"
#include "puzzle/SchemaProgram.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace puzzle {

// The answer of an evaluated text: the double taken to single precision and truncated, when that
// is a whole number of magnitude below 100; nothing for every other result (NaN, infinities and
// huge values included, which are screened before any conversion).
[[nodiscard]] std::optional<int> answerValue(double result);

struct Filling {
    std::string text;          // digits, "+-*/" and the template's brackets
    int value = 0;             // answerValue of the text
    std::int64_t attempts = 0; // draws of 22 numbers made to find it
};

// The tests of one attempt, in order: no division by zero anywhere (an infinity divided away
// later still answers nothing) and not NaN; when limited, strictly within tolerance of centre;
// not in excluded; below 100 in magnitude and whole in single precision; last, whole in exact
// fractions, since single precision can round a value such as 9-1/9/9/9/9/9/9/9 to a whole
// number. Gives the value the attempt is accepted with, or nothing.
[[nodiscard]] std::optional<int> acceptedValue(const SchemaProgram& program, const SlotDraw& draw,
                                               std::span<const int> excluded, bool limited,
                                               int centre, std::int64_t tolerance);

// Draws until acceptedValue accepts. The tolerance grows by 10 every 1001 attempts. Each
// attempt makes 22 lrand48 draws, a digit and an operator for slots 1 to 11, whatever it is
// rejected for.
[[nodiscard]] Filling fill(const SchemaProgram& program, std::span<const int> excluded,
                           bool limited, int centre, int tolerance);
// The same with the draws taken from `draws`, which holds the lrand48 stream meanwhile.
[[nodiscard]] Filling fill(const SchemaProgram& program, std::span<const int> excluded,
                           bool limited, int centre, int tolerance, Lrand48Draws& draws);

// The same on a template text; throws std::invalid_argument if schema is not a template.
[[nodiscard]] std::string setnumandop(std::string schema, std::vector<int> excluded, bool limited,
                                      int centre, int tolerance);

} // namespace puzzle
