// libFuzzer target of template compilation and the compiled evaluator. An input that starts like
// a template text ("a", "o", "(" or ")") is that text, a newline, then the draws, so that the
// compiler's refusals are fuzzed too. Any other input is a recipe for a well-formed template (its
// operand count, then the brackets opened before and closed after each operand) followed by the
// draws; such a template must compile, so most runs reach the checks. Whatever compiles must
// format to a text on which calculator::calculate succeeds and agrees with the compiled value bit
// for bit, on which the literal evaluator finds a zero divisor exactly when the compiled one
// does, and whose exact value by recursive descent is the compiled exact value.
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

// The input's bytes one at a time, then zeros.
class Bytes {
public:
    explicit Bytes(std::string_view bytes) : bytes_(bytes) {}
    std::uint8_t next() {
        return at_ < bytes_.size() ? static_cast<std::uint8_t>(bytes_[at_++]) : 0;
    }
    [[nodiscard]] std::string_view rest() const { return bytes_.substr(at_); }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

// 2 to 9 operands; before each up to three "(" (32 pairs at most), after each up to three ")"
// of those still open; the rest closed at the end.
std::string wellFormed(Bytes& in) {
    const int operands = 2 + in.next() % 8;
    std::string schema;
    int open = 0;
    int pairs = 0;
    for (int slot = 1; slot <= operands; ++slot) {
        const std::uint8_t shape = in.next();
        for (int n = shape % 4; n > 0 && pairs < puzzle::SchemaProgram::kMaxPairs; --n) {
            schema += '(';
            ++open;
            ++pairs;
        }
        schema += 'a';
        schema += static_cast<char>('0' + slot);
        for (int n = shape / 4 % 4; n > 0 && open > 0; --n) {
            schema += ')';
            --open;
        }
        if (slot < operands) {
            schema += 'o';
            schema += static_cast<char>('0' + slot);
        }
    }
    schema.append(static_cast<std::size_t>(open), ')');
    return schema;
}

bool looksLikeATemplate(std::string_view input) {
    return !input.empty() && std::string_view("ao()").find(input[0]) != std::string_view::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string schema;
    std::string_view draws;
    const bool literal = looksLikeATemplate(input);
    if (literal) {
        const std::size_t split = input.find('\n');
        schema = input.substr(0, split);
        draws = split == std::string_view::npos ? std::string_view{} : input.substr(split + 1);
    } else {
        Bytes recipe(input);
        schema = wellFormed(recipe);
        draws = recipe.rest();
    }

    puzzle::SlotDraw draw;
    for (std::size_t slot = 1; slot <= 11; ++slot) {
        const std::size_t at = 2 * (slot - 1);
        draw.digit[slot] = at < draws.size() ? static_cast<std::uint8_t>(draws[at]) % 10 : 0;
        draw.op[slot] = at + 1 < draws.size() ? static_cast<std::uint8_t>(draws[at + 1]) % 4 : 0;
    }

    std::optional<puzzle::SchemaProgram> program;
    try {
        program = puzzle::SchemaProgram::compile(schema);
    } catch (const std::invalid_argument& refusal) {
        if (!literal) {
            std::fprintf(stderr, "a well-formed template was refused: %s\n", refusal.what());
            std::abort();
        }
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
