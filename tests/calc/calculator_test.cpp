// Tests of the expression evaluator: queue shapes, values, failure messages and the limits of the
// integer operators. Every outcome is also checked through toRPN + evaluate, the slow path, and
// against the literal oracle, which shares no code with the evaluator; random texts compare the
// evaluator with the oracle where no table reaches.
#include "calc/calculator.hpp"
#include "tests/calc/support/Outcome.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace {

using namespace std::string_literals;
using calc_testing::Outcome;
using calc_testing::outcomeOf;
using calc_testing::sameOutcome;
using calc_testing::Vars;
using calc_testing::viaCalculate;
using calc_testing::viaLiteral;
using calc_testing::viaQueue;
using Table = std::map<std::string, int>;

// A queue entry as data: a number or an operator text.
using Entry = std::variant<double, std::string>;

// Cases borrow these maps by address. Names and values matter to the tables: "e" lets "2e" split
// into the number 2 and a variable worth 5, and "_" shows that a lone underscore is a name.
const Vars kX{{"x", 4.0}};
const Vars kSeveral{{"x", 4.0}, {"y", 0.5}, {"long_name", -2.0}, {"_", 10.0}, {"e", 5.0}};

// A queue can only be read from its front, so the function takes it by value and empties that one.
// The raw token pointer is used only before the pop that removes its owner.
std::vector<Entry> entries(TokenQueue_t queue) {
    std::vector<Entry> out;
    for (; !queue.empty(); queue.pop()) {
        const TokenBase* token = queue.front().get();
        // The cast matches the exact token type, so a number held as something other than double
        // lands in the failure branch.
        if (const auto* number = dynamic_cast<const Token<double>*>(token)) {
            out.emplace_back(number->val);
        } else if (const auto* op = dynamic_cast<const Token<std::string>*>(token)) {
            out.emplace_back(op->val);
        } else {
            // The failure is not fatal: the loop goes on without adding an entry, so the
            // comparison that follows sees a shorter list too.
            ADD_FAILURE() << "token of an unexpected kind";
        }
    }
    return out;
}

// std::to_string prints six decimals, so two values that differ further down look alike in a
// message. The "error" prefix and the quotes keep a failure text from ever matching a printed
// value.
std::string describe(const Outcome& outcome) {
    if (const auto* value = std::get_if<double>(&outcome)) {
        return std::to_string(*value);
    }
    return "error \"" + std::get<std::string>(outcome) + "\"";
}

// The pointers are borrowed, so the maps and tables behind them must outlive the case. A null vars
// stands for no variable map, which differs from an empty one.
struct RpnCase {
    const char* expr;
    const Vars* vars;
    // Front of the queue first: "3+4*2" is listed as 3, 4, 2, *, +.
    std::vector<Entry> queue;
    const Table* table = nullptr; // null: the built-in table
};

TEST(CalculatorToRpn, QueueShapes) {
    // A higher number binds tighter. With "*" below "+", the text 2*3+4 queues as 2 3 4 + *, that
    // is 2*(3+4).
    const Table looseStar{{"+", 5}, {"*", 1}};
    // Without an entry, "(" ties with the unknown "?" at 0. In "(1?2" the tie moves "(" to the
    // queue before "?" is stacked, giving 1 ( 2 ?, where the built-in table gives 1 2 ? (.
    const Table noBracket{{"+", 1}};
    // The literal holding \xc3\x97 is split in two because a hex escape would otherwise take the 3
    // after it as one more digit.
    const std::vector<RpnCase> cases{
        {"3+4*2", nullptr, {3.0, 4.0, 2.0, "*"s, "+"s}},
        {"(3+4)*2", nullptr, {3.0, 4.0, "+"s, 2.0, "*"s}},
        {"8-3-2", nullptr, {8.0, 3.0, "-"s, 2.0, "-"s}},
        {"2^3^2", nullptr, {2.0, 3.0, "^"s, 2.0, "^"s}},
        {"1<<2+1", nullptr, {1.0, 2.0, 1.0, "+"s, "<<"s}},
        {"((1))", nullptr, {1.0}},
        // Brackets leave the operand flag as it was.
        {"()-3", nullptr, {0.0, 3.0, "-"s}},
        {"(-3)", nullptr, {0.0, 3.0, "-"s}},
        {"(2)-3", nullptr, {2.0, 3.0, "-"s}},
        {"2*()-3", nullptr, {2.0, 0.0, "*"s, 3.0, "-"s}},
        // Unary signs: a 0 in front, then the ordinary operator.
        {"-3", nullptr, {0.0, 3.0, "-"s}},
        {"+3", nullptr, {0.0, 3.0, "+"s}},
        {"2*(-3)", nullptr, {2.0, 0.0, 3.0, "-"s, "*"s}},
        {"2* -3", nullptr, {2.0, 0.0, "*"s, 3.0, "-"s}},
        {"-2^2", nullptr, {0.0, 2.0, 2.0, "^"s, "-"s}},
        // Adjacent symbols make one operator text; adjacent operands get nothing between them.
        {"2*-3", nullptr, {2.0, 3.0, "*-"s}},
        {"1 <= 2", nullptr, {1.0, 2.0, "<="s}},
        {"2\xc3\x97"
         "3",
         nullptr,
         {2.0, 3.0, "\xc3\x97"s}},
        {"3.5.2", nullptr, {3.5, 2.0, "."s}},
        {"2 3", nullptr, {2.0, 3.0}},
        {"2(3)", nullptr, {2.0, 3.0}},
        {"(2+3", nullptr, {2.0, 3.0, "+"s, "("s}},
        // Unknown texts count 0: below every operator, above "(".
        {"1<<2?3", nullptr, {1.0, 2.0, "<<"s, 3.0, "?"s}},
        {"1?2<<3", nullptr, {1.0, 2.0, 3.0, "<<"s, "?"s}},
        {"(1?2", nullptr, {1.0, 2.0, "?"s, "("s}},
        // White space and numbers as strtod reads them.
        {"", nullptr, {}},
        {" \t\n\v\f\r", nullptr, {}},
        {"  12.5  ", nullptr, {12.5}},
        {"1e2+1", nullptr, {100.0, 1.0, "+"s}},
        {"25E-1", nullptr, {2.5}},
        {"1.5e+3", nullptr, {1500.0}},
        {"007", nullptr, {7.0}},
        {"0x1A", nullptr, {26.0}},
        {"12345678901234567", nullptr, {12345678901234568.0}},
        {"2e", &kSeveral, {2.0, 5.0}},
        // Variables become their values.
        {"x+1", &kX, {4.0, 1.0, "+"s}},
        {"x1", &kX, {4.0, 1.0}},
        {"long_name*_", &kSeveral, {-2.0, 10.0, "*"s}},
        // The caller's table rules; a "(" missing from it counts 0 like any unknown text.
        {"2*3+4", nullptr, {2.0, 3.0, 4.0, "+"s, "*"s}, &looseStar},
        {"(2+3)", nullptr, {2.0, 3.0, "+"s}, &noBracket},
        {"(1?2", nullptr, {1.0, "("s, 2.0, "?"s}, &noBracket},
    };
    for (const RpnCase& c : cases) {
        const Table& table = c.table != nullptr ? *c.table : calculator::precedences();
        // Numbers are compared exactly, with no tolerance, along with their order and the length
        // of the queue.
        EXPECT_EQ(entries(calculator::toRPN(c.expr, c.vars, table)), c.queue) << c.expr;
    }
}

struct ValueCase {
    const char* expr;
    double value;
    const Vars* vars = nullptr;
};

// The expected number is checked once, on the direct result; the other two paths are then compared
// with that result, so a disagreement between paths is reported apart from a wrong value.
void expectValues(const std::vector<ValueCase>& cases) {
    for (const ValueCase& c : cases) {
        const Outcome got = viaCalculate(c.expr, c.vars);
        // Must be fatal, since std::get<double> would throw on a failure text. It returns from
        // this helper only, which skips the remaining cases of the table.
        ASSERT_TRUE(std::holds_alternative<double>(got)) << c.expr << ": " << describe(got);
        // Allows a few units in the last place, as 2^0.5 needs. Equal infinities pass, but NaN
        // never does, so such cases belong in NotANumberIsAResult.
        EXPECT_DOUBLE_EQ(std::get<double>(got), c.value) << c.expr;
        const Outcome slow = viaQueue(c.expr, c.vars);
        EXPECT_TRUE(sameOutcome(got, slow)) << c.expr << ": " << describe(slow);
        const Outcome literal = viaLiteral(c.expr, c.vars);
        EXPECT_TRUE(sameOutcome(got, literal)) << c.expr << ": oracle " << describe(literal);
    }
}

// Equal precedence groups from the left, even for "^": 2^3^2 is 8^2 = 64, not 2^9 = 512. Operands
// with nothing between them leave the last one as the result, so "2 3" gives 3.
TEST(CalculatorValue, Arithmetic) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    expectValues({
        {"3+4*2", 11},
        {"(3+4)*2", 14},
        {"8-3-2", 3},
        {"3-4*2/8", 2},
        {"2^3^2", 64},
        {"2^(0-1)", 0.5},
        {"2^0.5", 1.4142135623730951},
        {"7/2", 3.5},
        {"1/0", inf},
        {"-1/0", -inf},
        {"1e308*10", inf},
        {" 1 +\t2\n", 3},
        {"0x10+1", 17},
        {"2 3", 3},
        {"2(3)", 3},
    });
}

// The sign's leading 0 is an ordinary operand, so precedence decides what it joins. "2* -3"
// becomes 2*0-3 = -3, while the brackets in "2*(-3)" keep 0-3 together and give -6. In "-16>>2"
// the minus binds tighter than the shift: (0-16)>>2 = -4.
TEST(CalculatorValue, UnarySigns) {
    expectValues({
        {"-3", -3},
        {"()-3", -3},
        {"(())+3", 3},
        {"(-3)", -3},
        {"((-3))*2", -6},
        {"2*()-3", -3},
        {"(2)-3", -1},
        {"(2)*3", 6},
        {"2*(-3)", -6},
        {"2* -3", -3},
        {"-2^2", -4},
        {"2-(-3)", 5},
        {"-16>>2", -4},
    });
}

// Truncation applies to the operands, before the operator: 7.9%2.5 is 7%2 = 1. The right shift
// itself rounds down, so (0-5)>>1 is -3. Left shifts keep the low 32 bits as a signed number, so
// 3<<31 comes out as -2147483648. The lowest int % -1 must give 0, although that division
// overflows in plain C++ int arithmetic.
TEST(CalculatorValue, IntegerOperatorsTruncateTowardZero) {
    expectValues({
        {"7%3", 1},
        {"(0-7)%3", -1},
        {"7%(0-3)", 1},
        {"7.9%2.5", 1},
        {"(0-2147483648)%(0-1)", 0},
        {"1<<4", 16},
        {"1<<2+1", 8},
        {"8>>1+1", 2},
        {"2.9<<1.9", 4},
        {"1<<(0-0.5)", 1},
        {"-2.9>>0", -2},
        {"(0-5)>>1", -3},
        {"1<<31", -2147483648.0},
        {"3<<31", -2147483648.0},
        {"2147483647.9>>0", 2147483647},
        {"(0-2147483648.9)>>0", -2147483648.0},
    });
}

TEST(CalculatorValue, Variables) {
    // A fractional value shows that variables are not truncated: 1.5*2 is 3, where 1*2 would be 2.
    const Vars half{{"x", 1.5}};
    expectValues({
        {"x*2", 3, &half},
        {"x*y", 2, &kSeveral},
        {"long_name^2", 4, &kSeveral},
        {"-x", -4, &kSeveral},
        {"_+x", 14, &kSeveral},
        {"2x", 4, &kSeveral},
    });
}

// NaN is unequal even to itself, so expectValues cannot hold these cases. The path checks rely on
// sameOutcome accepting two NaN results as the same.
TEST(CalculatorValue, NotANumberIsAResult) {
    for (const char* expr : {"0/0", "(1/0)-(1/0)"}) {
        const Outcome got = viaCalculate(expr, nullptr);
        ASSERT_TRUE(std::holds_alternative<double>(got)) << expr << ": " << describe(got);
        EXPECT_TRUE(std::isnan(std::get<double>(got))) << expr;
        EXPECT_TRUE(sameOutcome(got, viaQueue(expr, nullptr))) << expr;
        EXPECT_TRUE(sameOutcome(got, viaLiteral(expr, nullptr))) << expr;
    }
}

struct FailureCase {
    const char* expr;
    const Vars* vars;
    std::string message;
};

// Comparing descriptions means that a path which wrongly yields a number fails with that number in
// the message, with no need to test the variant first.
void expectFailures(const std::vector<FailureCase>& cases) {
    for (const FailureCase& c : cases) {
        const Outcome got = viaCalculate(c.expr, c.vars);
        EXPECT_EQ(describe(got), describe(c.message)) << c.expr;
        const Outcome slow = viaQueue(c.expr, c.vars);
        EXPECT_EQ(describe(slow), describe(c.message)) << c.expr << " (toRPN + evaluate)";
        const Outcome literal = viaLiteral(c.expr, c.vars);
        EXPECT_EQ(describe(literal), describe(c.message)) << c.expr << " (oracle)";
    }
}

// Which message wins shows the order of the checks. "(2+3" reaches its "(" with one operand, 5,
// and is an invalid equation; "2 3(" has two operands there, so the operator text is looked at and
// found unknown. In "(2$3)+x" the null map is reported although "$" comes first.
TEST(CalculatorFailure, Messages) {
    const std::string nullMap = "Detected variable, but the variable map is null.";
    expectFailures({
        {"*3", nullptr, "Unrecognized unary operator: '*'."},
        {"(*2)", nullptr, "Unrecognized unary operator: '*'."},
        {".5", nullptr, "Unrecognized unary operator: '.'."},
        {"\x80", nullptr, "Unrecognized unary operator: '\x80'."},
        {"x+1", nullptr, nullMap},
        {"1+(x", nullptr, nullMap},
        {"y", &kX, "Unable to find the variable 'y'."},
        {"xy+1", &kX, "Unable to find the variable 'xy'."},
        {"X", &kX, "Unable to find the variable 'X'."},
        {"2*-3", nullptr, "Unknown operator: '*-'."},
        {"2+*3", nullptr, "Unknown operator: '+*'."},
        {"1 $ 2", nullptr, "Unknown operator: '$'."},
        {"3.5.2", nullptr, "Unknown operator: '.'."},
        {"2 3(", nullptr, "Unknown operator: '('."},
        {"2+", nullptr, "Invalid equation."},
        {"+", nullptr, "Invalid equation."},
        {"-", nullptr, "Invalid equation."},
        {"(2+3", nullptr, "Invalid equation."},
        {"1 $", nullptr, "Invalid equation."},
        // The whole text is converted before anything is evaluated.
        {"(2$3)+x", nullptr, nullMap},
        {"(+)+y", &kX, "Unable to find the variable 'y'."},
        {"(5%0)+ *3", nullptr, "Unrecognized unary operator: '*'."},
        // A bracket does not turn an operator into a unary one, nor a unary one back.
        {"(2)*", nullptr, "Invalid equation."},
        {"()*3", nullptr, "Unrecognized unary operator: '*'."},
        {"2+()*3", nullptr, "Unrecognized unary operator: '*'."},
    });
}

// Random texts against the oracle, where a wrong precedence, associativity, sign or operator
// shows: well-formed expressions, most of which have a value, and a soup of the same pieces,
// most of which fail.
class RandomText {
public:
    // A given seed repeats the same texts within one build. Another standard library may map the
    // engine's output to different picks.
    explicit RandomText(unsigned seed) : random_(seed) {}

    // Depth drops by one per level and 0 forces an operand, so depth 4 yields at most 16 operands.
    // The result may still fail to evaluate: "*" followed by a signed part such as "-3" runs
    // together into the unknown operator "*-".
    std::string expression(int depth) {
        switch (depth <= 0 ? 0 : pick(6)) {
        case 0:
        case 1:
            return std::string(operand());
        case 2:
            return "(" + expression(depth - 1) + ")";
        case 3:
            return std::string(pick(2) == 0 ? "-" : "+") + expression(depth - 1);
        default:
            return expression(depth - 1) + std::string(kOperators[pick(std::size(kOperators))]) +
                   expression(depth - 1);
        }
    }

    // Joins 1 to 12 pieces, each drawn from the three lists with equal chance and with no regard
    // for grammar.
    std::string soup() {
        std::string text;
        for (int n = 1 + pick(12); n > 0; --n) {
            const std::size_t kind = pick(3);
            text += kind == 0   ? operand()
                    : kind == 1 ? kOperators[pick(std::size(kOperators))]
                                : kOthers[pick(std::size(kOthers))];
        }
        return text;
    }

private:
    // The names here must exist in the map the test passes, or expressions using them would fail
    // instead of giving values.
    static constexpr std::string_view kOperands[] = {"0",  "1",   "2",   "3",    "7", "9",
                                                     "12", "0.5", "1e3", "0x1f", "x", "y"};
    // The spaced minus can stand before a sign: "2 - -3" reads as two operators, 2-0-3 = -1, while
    // "2--3" makes the single text "--".
    static constexpr std::string_view kOperators[] = {"+", "-",  "*",  "/",  "%",
                                                      "^", "<<", ">>", " - "};
    static constexpr std::string_view kOthers[] = {"(", ")", " ", "+-", "$", ".", "\x80", "()"};

    // Both bounds are inclusive, hence n - 1. n must be at least 1, as 0 would wrap round to the
    // largest size_t.
    std::size_t pick(std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
    }
    std::string_view operand() { return kOperands[pick(std::size(kOperands))]; }

    // Each draw advances this state, so adding or reordering a pick changes the texts that follow.
    std::mt19937 random_;
};

TEST(CalculatorOracle, RandomTextsAgreeWithTheLiteralEvaluator) {
    // A negative, fractional y brings signs and truncation into play without a sign in the text.
    const Vars vars{{"x", 4.0}, {"y", -0.5}};
    RandomText random(20240611);
    constexpr int kRounds = 10000;
    int values = 0;
    for (int round = 0; round < kRounds; ++round) {
        const std::string wellFormed = random.expression(4);
        for (const std::string& text : {wellFormed, random.soup()}) {
            const Outcome got = viaCalculate(text.c_str(), &vars);
            const Outcome literal = viaLiteral(text.c_str(), &vars);
            // Stops at the first mismatch and prints the text, which can then be added to a table
            // as a fixed case.
            ASSERT_TRUE(sameOutcome(got, literal))
                << text << ": " << describe(got) << " vs oracle " << describe(literal);
            // The loop has no index, so the well-formed text is recognised by its content.
            // Infinity and NaN count as values too.
            values += text == wellFormed && std::holds_alternative<double>(got) ? 1 : 0;
        }
    }
    // Guards against a run where both sides agree merely because nearly everything fails: at least
    // 5001 values are needed from 10000 rounds.
    EXPECT_GT(values, kRounds / 2) << "too few texts with a value to say much";
}

} // namespace
