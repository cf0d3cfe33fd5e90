// libFuzzer target of template compilation and the compiled evaluator: the input is a template
// text, a newline, then the draws. Whatever compiles must format to a text on which
// calculator::calculate succeeds and agrees with the compiled value bit for bit, on which the
// literal evaluator finds a zero divisor exactly when the compiled one does, and whose exact value
// by recursive descent is the compiled exact value.
#include "calc/calculator.hpp"
#include "puzzle/SchemaProgram.hpp"
#include "tests/calc/support/LiteralCalculator.hpp"
#include "tests/puzzle/support/LiteralStep.hpp"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void disagree(const char* what, const std::string& text) {
    std::fprintf(stderr, "%s disagree on %s\n", what, text.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\n');
    const std::string_view schema = input.substr(0, split);
    const std::string_view draws =
        split == std::string_view::npos ? std::string_view{} : input.substr(split + 1);

    puzzle::SlotDraw draw;
    for (std::size_t slot = 1; slot <= 11; ++slot) {
        const std::size_t at = 2 * (slot - 1);
        draw.digit[slot] = at < draws.size() ? static_cast<std::uint8_t>(draws[at]) % 10 : 0;
        draw.op[slot] = at + 1 < draws.size() ? static_cast<std::uint8_t>(draws[at + 1]) % 4 : 0;
    }

    std::optional<puzzle::SchemaProgram> program;
    try {
        program = puzzle::SchemaProgram::compile(schema);
    } catch (const std::invalid_argument&) {
        return 0; // not a template: rejected with a message, as it should be
    }
    const std::string text = program->format(draw);
    const puzzle::Evaluation fast = program->evaluate(draw);
    const double slow = calculator::calculate(text.c_str(), nullptr);
    const bool same = std::isnan(fast.value) ? std::isnan(slow)
                                             : std::bit_cast<std::uint64_t>(fast.value) ==
                                                   std::bit_cast<std::uint64_t>(slow);
    if (!same) {
        disagree("the compiled value and the evaluator", text);
    }
    if (fast.dividesByZero != calc_testing::literalCalculate(text.c_str(), nullptr).dividedByZero) {
        disagree("the compiled and the literal zero-divisor checks", text);
    }
    const std::optional<puzzle::Fraction> exact = program->exactValue(draw);
    const std::optional<literal::Fraction> oracle = literal::exactValue(text);
    if (exact.has_value() != oracle.has_value() ||
        (exact && !literal::sameValue(*exact, *oracle))) {
        disagree("the compiled and the literal exact values", text);
    }
    return 0;
}
