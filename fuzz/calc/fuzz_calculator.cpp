// Fuzz target of the expression evaluator: any text yields a value or a domain_error, without and
// with variables, and the direct route, toRPN + evaluate and the literal oracle all agree on the
// outcome, bit for bit.
#include "calc/calculator.hpp"
#include "tests/calc/support/Outcome.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

using calc_testing::Vars;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A NUL inside the input simply ends the text, as it would for any caller.
    const std::string text(reinterpret_cast<const char*>(data), size);
    static const Vars vars{{"x", 2.0}, {"y", -0.5}, {"big", 1e300}, {"_", 0.0}};
    for (const Vars* map : {static_cast<const Vars*>(nullptr), &vars}) {
        const calc_testing::Outcome direct = calc_testing::viaCalculate(text.c_str(), map);
        if (!calc_testing::sameOutcome(direct, calc_testing::viaQueue(text.c_str(), map))) {
            std::fprintf(stderr, "calculate and toRPN + evaluate disagree\n");
            std::abort();
        }
        if (!calc_testing::sameOutcome(direct, calc_testing::viaLiteral(text.c_str(), map))) {
            std::fprintf(stderr, "calculate and the literal oracle disagree\n");
            std::abort();
        }
    }
    return 0;
}
