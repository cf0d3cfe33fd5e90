// Compiled templates: their text, value, zero divisors and exact value for given draws, and what
// they refuse to compile.
#include "puzzle/SchemaProgram.hpp"

#include "tests/support/Bits.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

// digits[k] and ops[k] fill slot k + 1.
puzzle::SlotDraw drawOf(std::initializer_list<int> digits, std::initializer_list<int> ops) {
    // Slot 0 is left alone because templates number their slots from 1. The lengths are not
    // checked, so a list must fit the slots of SlotDraw.
    puzzle::SlotDraw draw;
    std::size_t slot = 1;
    for (int d : digits) {
        draw.digit[slot++] = static_cast<std::uint8_t>(d);
    }
    // Operators are numbered separately from digits, so a1 and o1 both read slot 1.
    slot = 1;
    for (int o : ops) {
        draw.op[slot++] = static_cast<std::uint8_t>(o);
    }
    return draw;
}

// The order is fixed by the operator codes in SlotDraw: 0 to 3 stand for + - * /, the same order
// the literal builder draws them in.
enum : int { Add, Sub, Mul, Div };

// The zero divisor flag is kept apart from the value because the value can hide it: in 4/(8+8/0)/4
// the inner quotient is infinite, 4 over infinity is 0, and the result looks like an ordinary 0.
struct Case {
    const char* schema;
    puzzle::SlotDraw draw;
    const char* text;
    double value; // worked out by hand with the grouping the text implies
    bool dividesByZero = false;
};

// Compiles each template once and uses the same draw for text and value, so the two must agree on
// which slot goes where. A draw may hold more than the template uses: the fourth operator of
// 7/3/9+6 has no slot and must not matter.
TEST(SchemaProgram, FormatsAndEvaluatesWithInfixGrouping) {
    const Case cases[] = {
        {"a1o1a2", drawOf({7, 3}, {Sub}), "7-3", 4.0},
        {"a1o1a2o2a3", drawOf({8, 2, 3}, {Div, Mul}), "8/2*3", (8.0 / 2.0) * 3.0},
        {"a1o1a2o2a3", drawOf({1, 2, 3}, {Add, Mul}), "1+2*3", 1.0 + 2.0 * 3.0},
        {"a1o1a2o2a3o3a4", drawOf({8, 3, 2, 1}, {Sub, Sub, Sub}), "8-3-2-1", ((8.0 - 3) - 2) - 1},
        {"a1o1a2o2a3o3a4", drawOf({7, 3, 9, 6}, {Div, Div, Add, Sub}), "7/3/9+6",
         ((7.0 / 3.0) / 9.0) + 6.0},
        {"a1o1a2o2a3o3a4", drawOf({1, 7, 3, 9}, {Sub, Div, Mul}), "1-7/3*9",
         1.0 - ((7.0 / 3.0) * 9.0)},
        {"(a1o1a2)o2a3", drawOf({1, 2, 3}, {Add, Mul}), "(1+2)*3", 9.0},
        {"a1o1(a2o2(a3o3a4))", drawOf({2, 9, 1, 7}, {Div, Sub, Div}), "2/(9-(1/7))",
         2.0 / (9.0 - (1.0 / 7.0))},
        {"((a1o1a2)o2a3)o3a4", drawOf({5, 0, 4, 2}, {Div, Mul, Sub}), "((5/0)*4)-2",
         (5.0 / 0.0) * 4.0 - 2.0, true},
        {"a1o1(a2o2a3)", drawOf({4, 3, 3}, {Div, Sub}), "4/(3-3)", 4.0 / 0.0, true},
        {"a1o1(a2o2a3o3a4)o4a5", drawOf({4, 8, 8, 0, 4}, {Div, Add, Div, Div}), "4/(8+8/0)/4", 0.0,
         true},
        {"a1o1(a2o2a3)", drawOf({0, 3, 1}, {Div, Sub}), "0/(3-1)", 0.0},
        {"((a1))o1a2", drawOf({6, 7}, {Mul}), "((6))*7", 42.0},
    };
    for (const Case& c : cases) {
        const auto program = puzzle::SchemaProgram::compile(c.schema);
        EXPECT_EQ(program.format(c.draw), c.text) << c.schema;
        const puzzle::Evaluation evaluation = program.evaluate(c.draw);
        // Exact comparison of doubles is intended. It demands the same order of operations as the
        // hand calculation, and equal infinities pass.
        EXPECT_EQ(evaluation.value, c.value) << c.schema;
        EXPECT_EQ(evaluation.dividesByZero, c.dividesByZero) << c.schema;
    }
    // 0/0 gives NaN, which is unequal even to itself, so this case cannot go through the table's
    // EXPECT_EQ.
    const auto zero = puzzle::SchemaProgram::compile("a1o1a2").evaluate(drawOf({0, 0}, {Div}));
    EXPECT_TRUE(std::isnan(zero.value));
    EXPECT_TRUE(zero.dividesByZero);
}

// Runs kLanes unrelated draws through evaluateLanes at once and holds each result against evaluate
// on the same draw, which serves as the reference.
TEST(SchemaProgram, LanesEvaluateEachDrawAsAloneBitForBit) {
    // Shapes from flat to deeply nested, each lane drawn on its own so that the lanes take
    // different operators, zero divisors and NaNs at the same element.
    const char* const schemas[] = {"a1o1a2", "a1o1a2o2a3o3a4o4a5o5a6o6a7o7a8o8a9",
                                   "(a1o1a2)o2(a3o3a4)", "a1o1(a2o2(a3o3(a4o4(a5o5a6))))",
                                   "((a1o1a2)o2a3)o3(a4o4a5)o5a6"};
    // A fixed start makes the sweep repeat exactly. The multiplication wraps modulo 2^32, which is
    // well defined for unsigned values, and the result is taken from the upper half because the
    // low bits of such a generator repeat quickly.
    std::uint32_t stream = 12345;
    const auto draw = [&stream](std::uint32_t below) {
        stream = stream * 1664525u + 1013904223u;
        return static_cast<std::uint8_t>((stream >> 16) % below);
    };
    constexpr std::size_t kLanes = puzzle::SchemaProgram::kLanes;
    for (const char* schema : schemas) {
        const auto program = puzzle::SchemaProgram::compile(schema);
        int zeroDivisors = 0;
        for (int round = 0; round < 2000; ++round) {
            std::array<puzzle::SlotDraw, kLanes> draws{};
            for (auto& lane : draws) {
                for (std::size_t slot = 1; slot <= 11; ++slot) {
                    // Mostly small digits and divisions, so zero divisors come often.
                    lane.digit[slot] = draw(3);
                    lane.op[slot] = draw(4);
                }
            }
            std::array<puzzle::Evaluation, kLanes> lanes{};
            program.evaluateLanes(draws, lanes);
            for (std::size_t lane = 0; lane < kLanes; ++lane) {
                const puzzle::Evaluation alone = program.evaluate(draws[lane]);
                const std::string text = program.format(draws[lane]);
                // NaNs are matched as a class, without regard to their bits. Other values are
                // compared by bits, which also tells 0.0 from -0.0, where == would not.
                ASSERT_EQ(std::isnan(lanes[lane].value), std::isnan(alone.value)) << text;
                if (!std::isnan(alone.value)) {
                    ASSERT_EQ(testing_support::bitsOf(lanes[lane].value),
                              testing_support::bitsOf(alone.value))
                        << text;
                }
                ASSERT_EQ(lanes[lane].dividesByZero, alone.dividesByZero) << text;
                zeroDivisors += alone.dividesByZero ? 1 : 0;
            }
        }
        // Without this check the flag comparison could pass on a sweep that had no zero divisor in
        // it.
        EXPECT_GT(zeroDivisors, 0) << schema;
    }
}

// Checks exactValue against hand-worked fractions, including one that floating point would take
// for whole: 9 - 1/9^7 is (9 x 4782969 - 1) / 4782969 = 43046720/4782969.
TEST(SchemaProgram, ExactValueIsAFractionOrNothingForAZeroDivisor) {
    const struct {
        const char* schema;
        puzzle::SlotDraw draw;
        std::optional<std::pair<std::int64_t, std::int64_t>> value; // reduced, denominator > 0
    } cases[] = {
        {"a1o1a2", drawOf({7, 3}, {Sub}), {{4, 1}}},
        {"a1o1a2", drawOf({7, 2}, {Div}), {{7, 2}}},
        {"a1o1a2o2a3", drawOf({1, 3, 3}, {Div, Mul}), {{1, 1}}},
        {"a1o1(a2o2a3)", drawOf({2, 1, 3}, {Div, Sub}), {{-1, 1}}},
        {"a1o1a2o2a3o3a4o4a5o5a6o6a7o7a8o8a9",
         drawOf({9, 1, 9, 9, 9, 9, 9, 9, 9}, {Sub, Div, Div, Div, Div, Div, Div, Div}),
         {{43046720, 4782969}}}, // 9 - 1/9^7: 9.0 in single precision, yet not whole
        {"(a1o1a2)o2a3", drawOf({3, 3, 5}, {Sub, Div}), {{0, 1}}},
        {"a1o1(a2o2a3)", drawOf({5, 3, 3}, {Div, Sub}), {}},
        {"a1o1(a2o2a3o3a4)o4a5", drawOf({4, 8, 8, 0, 4}, {Div, Add, Div, Div}), {}},
        // The largest magnitudes a template can reach stay far inside 64 bits.
        {"a1o1a2o2a3o3a4o4a5o5a6o6a7o7a8o8a9",
         drawOf({9, 9, 9, 9, 9, 9, 9, 9, 9}, {Mul, Mul, Mul, Mul, Mul, Mul, Mul, Mul}),
         {{387420489, 1}}},
        {"a1o1(a2o2(a3o3(a4o4(a5o5(a6o6(a7o7(a8o8a9)))))))",
         drawOf({9, 1, 1, 1, 1, 1, 1, 1, 9}, {Div, Div, Div, Div, Div, Div, Div, Div}),
         {{81, 1}}},
    };
    for (const auto& c : cases) {
        const auto exact = puzzle::SchemaProgram::compile(c.schema).exactValue(c.draw);
        // Both sides must agree on having a value before c.value is dereferenced. After this, an
        // empty exact means that the expected value is empty too.
        ASSERT_EQ(exact.has_value(), c.value.has_value()) << c.schema;
        if (!exact) {
            continue;
        }
        // Compare as fractions, whatever the compiled form's reduction and signs.
        const auto [numerator, denominator] = *c.value;
        // Cross multiplication accepts an unreduced or doubly negative result: 14/4 matches 7/2
        // because 14 x 2 = 7 x 4.
        EXPECT_EQ(exact->numerator * denominator, numerator * exact->denominator) << c.schema;
        // The expected fractions are reduced, so a denominator of 1 means whole. isWhole must also
        // say so for an unreduced form such as 3/3.
        EXPECT_EQ(exact->isWhole(), denominator == 1) << c.schema;
    }
}

// The bad texts cover unbalanced or empty brackets, missing operators or operands, slot numbers
// out of range or out of sequence, foreign characters, and a lone operand.
TEST(SchemaProgram, RejectsWhatIsNotATemplate) {
    const char* const bad[] = {
        "",        "a1a2",    "a1o1",  "o1a1", "(a1o1a2", "a1o1a2)", ")a1(",     "a0o1a2",
        "a10o1a2", "a1o1a",   "a1+a2", "()",   "a1()",    "a1 o1a2", "(a1)(a2)", "a1o1a2o2",
        "b1o1a2",  "a1o12a2", "a1",    "(a1)", "a2o1a1",  "a1o2a2",  "a1o1a1",   "a1o1a2o1a3",
    };
    for (const char* schema : bad) {
        EXPECT_THROW((void)puzzle::SchemaProgram::compile(schema), std::invalid_argument)
            << '"' << schema << '"';
    }
    // Wraps a valid template in exactly kMaxPairs pairs, which must compile, then in one more,
    // which must not. This pins the limit from both sides.
    std::string deep = "a1o1a2";
    for (int i = 0; i < puzzle::SchemaProgram::kMaxPairs; ++i) {
        deep = "(" + deep + ")";
    }
    EXPECT_NO_THROW((void)puzzle::SchemaProgram::compile(deep));
    deep = "(" + deep + ")";
    EXPECT_THROW((void)puzzle::SchemaProgram::compile(deep), std::invalid_argument);
    // Redundant pairs around one operand are allowed, so "(a1)" above is refused for its missing
    // operator and not for its brackets.
    EXPECT_NO_THROW((void)puzzle::SchemaProgram::compile("((a1))o1a2"));
}

} // namespace
