// What an evaluation ends in, a value or the domain_error's message, by either route through the
// evaluator or by the literal oracle; the tests and the fuzz target compare them with it.
#pragma once

#include "calc/calculator.hpp"
#include "tests/calc/support/LiteralCalculator.hpp"
#include "tests/support/Bits.hpp"

#include <cmath>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <variant>

namespace calc_testing {

using Vars = std::map<std::string, double>;
using Outcome = std::variant<double, std::string>;

template <class F>
Outcome outcomeOf(F&& f) {
    try {
        return f();
    } catch (const std::domain_error& error) {
        return std::string(error.what());
    }
}

inline Outcome viaCalculate(const char* expr, const Vars* vars) {
    return outcomeOf([&] { return calculator::calculate(expr, vars); });
}

inline Outcome viaQueue(const char* expr, const Vars* vars) {
    return outcomeOf([&] {
        return calculator::evaluate(calculator::toRPN(expr, vars, calculator::precedences()));
    });
}

inline Outcome viaLiteral(const char* expr, const Vars* vars) {
    return outcomeOf([&] { return literalCalculate(expr, vars).value; });
}

// Same value bit for bit, the sign of a zero included (any NaN matching any NaN), or the same
// message.
inline bool sameOutcome(const Outcome& a, const Outcome& b) {
    if (a.index() != b.index()) {
        return false;
    }
    if (const auto* x = std::get_if<double>(&a)) {
        const double y = std::get<double>(b);
        return (std::isnan(*x) && std::isnan(y)) ||
               testing_support::bitsOf(*x) == testing_support::bitsOf(y);
    }
    return a == b;
}

} // namespace calc_testing
