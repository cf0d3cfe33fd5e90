// A second expression evaluator written from the rules alone, sharing no code with calc/: a
// queue of plain tokens, an operator stack of strings, the precedence map looked up with [], and
// operators worked out their own way. Slow and obvious; the oracle of the evaluator's tests and
// fuzz target, and the one that tells whether an evaluation divided by zero.
#pragma once

#include <map>
#include <string>

namespace calc_testing {

struct LiteralResult {
    double value = 0;
    bool dividedByZero = false; // some "/" had a right operand equal to 0
};

// Same values and the same domain_error messages as calculator::calculate; vars may be null.
[[nodiscard]] LiteralResult literalCalculate(const char* expr,
                                             const std::map<std::string, double>* vars);

} // namespace calc_testing
