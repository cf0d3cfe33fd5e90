// Fuzz target of the expression evaluator: any text yields a value or a domain_error, without and
// with variables, and the direct route and toRPN + evaluate agree on the outcome.
#include "calc/calculator.hpp"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <variant>

namespace {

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

bool same(const Outcome& a, const Outcome& b) {
    if (a.index() != b.index()) {
        return false;
    }
    if (const auto* x = std::get_if<double>(&a)) {
        const double y = std::get<double>(b);
        return (std::isnan(*x) && std::isnan(y)) || *x == y;
    }
    return a == b;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A NUL inside the input simply ends the text, as it would for any caller.
    const std::string text(reinterpret_cast<const char*>(data), size);
    static const Vars vars{{"x", 2.0}, {"y", -0.5}, {"big", 1e300}, {"_", 0.0}};
    for (const Vars* map : {static_cast<const Vars*>(nullptr), &vars}) {
        const Outcome direct = outcomeOf([&] { return calculator::calculate(text.c_str(), map); });
        const Outcome queued = outcomeOf([&] {
            return calculator::evaluate(
                calculator::toRPN(text.c_str(), map, calculator::precedences()));
        });
        if (!same(direct, queued)) {
            std::fprintf(stderr, "calculate and toRPN + evaluate disagree\n");
            std::abort();
        }
    }
    return 0;
}
