// Compiled templates: their text and value for given draws, and what they refuse to compile.
#include "puzzle/SchemaProgram.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace {

// digits[k] and ops[k] fill slot k + 1.
puzzle::SlotDraw drawOf(std::initializer_list<int> digits, std::initializer_list<int> ops) {
    puzzle::SlotDraw draw;
    std::size_t slot = 1;
    for (int d : digits) {
        draw.digit[slot++] = static_cast<std::uint8_t>(d);
    }
    slot = 1;
    for (int o : ops) {
        draw.op[slot++] = static_cast<std::uint8_t>(o);
    }
    return draw;
}

enum : int { Add, Sub, Mul, Div };

struct Case {
    const char* schema;
    puzzle::SlotDraw draw;
    const char* text;
    double value; // worked out by hand with the grouping the text implies
};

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
         (5.0 / 0.0) * 4.0 - 2.0},
        {"((a1))o1a2", drawOf({6, 7}, {Mul}), "((6))*7", 42.0},
    };
    for (const Case& c : cases) {
        const auto program = puzzle::SchemaProgram::compile(c.schema);
        EXPECT_EQ(program.format(c.draw), c.text) << c.schema;
        EXPECT_EQ(program.evaluate(c.draw), c.value) << c.schema;
    }
    const auto zero = puzzle::SchemaProgram::compile("a1o1a2").evaluate(drawOf({0, 0}, {Div}));
    EXPECT_TRUE(std::isnan(zero));
}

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
    std::string deep = "a1o1a2";
    for (int i = 0; i < puzzle::SchemaProgram::kMaxPairs; ++i) {
        deep = "(" + deep + ")";
    }
    EXPECT_NO_THROW((void)puzzle::SchemaProgram::compile(deep));
    deep = "(" + deep + ")";
    EXPECT_THROW((void)puzzle::SchemaProgram::compile(deep), std::invalid_argument);
    EXPECT_NO_THROW((void)puzzle::SchemaProgram::compile("((a1))o1a2"));
}

} // namespace
