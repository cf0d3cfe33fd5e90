// The filling: which values it accepts, how the tolerance widens, and how many draws it takes.
#include "puzzle/Filling.hpp"
#include "puzzle/SlotName.hpp"
#include "tests/puzzle/support/LiteralStep.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

// The lrand48 value that follows `draws` draws after srand48(seed).
long drawAfter(long seed, std::int64_t draws) {
    // Reseeding resets the one stream the whole process shares, so a caller must take its own next
    // value before calling this.
    srand48(seed);
    for (std::int64_t i = 0; i < draws; ++i) {
        (void)lrand48();
    }
    return lrand48();
}

// One attempt's 22 raw draws: digit 1, operator 1, digit 2, operator 2, ...
using AttemptDraws = std::array<long, 22>;
// Goes on from wherever the stream stands: seed once, then call it once for each attempt. The
// values stay raw; callers take % 10 for a digit and % 4 for an operator.
AttemptDraws nextAttempt() {
    AttemptDraws draws;
    for (long& draw : draws) {
        draw = lrand48();
    }
    return draws;
}

// Value of a one-operator text such as "8/2", worked out from its characters.
std::optional<int> valueOfPair(const std::string& text) {
    // The fixed positions 0, 1 and 2 hold only for single-digit operands.
    const double a = text[0] - '0';
    const double b = text[2] - '0';
    const double r = text[1] == '+'   ? a + b
                     : text[1] == '-' ? a - b
                     : text[1] == '*' ? a * b
                                      : a / b;
    // 8/0 gives an infinity, 0/0 a NaN, and 7/2 gives 3.5, which differs from its truncation 3.
    // None of them counts as a value.
    if (std::isnan(r) || std::isinf(r) || r != std::trunc(r)) {
        return std::nullopt;
    }
    return static_cast<int>(r);
}

// A filled text as the template and draw that give it: "4/(8+0)" is a1o1(a2o2a3) drawn 4 / 8 + 0.
struct Drawn {
    puzzle::SchemaProgram program;
    puzzle::SlotDraw draw;
};
Drawn drawnAs(std::string_view text) {
    // The position in this string is the operator's code: + is 0, - is 1, * is 2 and / is 3.
    static constexpr std::string_view kSymbols = "+-*/";
    std::string schema;
    puzzle::SlotDraw draw;
    int operands = 0;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            // The increment comes first, so slots count from 1 and index 0 is not written. Each
            // digit is an operand of its own; "12" would become two.
            draw.digit[static_cast<std::size_t>(++operands)] = static_cast<std::uint8_t>(c - '0');
            schema += puzzle::slotName('a', operands);
        } else if (kSymbols.find(c) != std::string_view::npos) {
            // An operator takes the number of the operand before it. In "4/(8+0)" the / goes to
            // op[1] as 3 and the + to op[2] as 0.
            draw.op[static_cast<std::size_t>(operands)] =
                static_cast<std::uint8_t>(kSymbols.find(c));
            schema += puzzle::slotName('o', operands);
        } else {
            schema += c;
        }
    }
    return {puzzle::SchemaProgram::compile(schema), draw};
}

TEST(Filling, NoTextThatDividesByZeroOrIsNotExactlyWholeIsAccepted) {
    // An empty value means the text must be refused. In 4/(8+8/0)/4 the bracket is infinite, 4
    // divided by it is 0, and 0/4 is 0, so the result alone would pass as a whole number.
    const struct {
        const char* text;
        std::optional<int> value;
    } cases[] = {
        {"8/0", {}},
        {"0/0", {}},
        {"5/(3-3)", {}},
        {"6/(2*0)", {}},
        {"0*(7/0)", {}},
        // An infinity divided away leaves a finite, whole-looking value.
        {"4/(8+8/0)/4", {}},
        {"8/((2/1)/0)/3+7", {}},
        {"2/(((4-3*8*2*8/0)+4)+5)", {}},
        {"9-1/9/9/9/9/9/9/9", {}}, // 8.99999979, which single precision rounds to 9
        {"9-1/9/9/9/9/9/9", {}},   // 8.9999981, which it does not
        // Near zero is not zero.
        {"0/5", 0},
        {"(3-3)/5", 0},
        {"5/(3-2)", 5},
        {"1/(1/9/9)", 81},
        {"7/(4-3)/(1/2)", 14},
        {"9/7*7", 9},
        {"1/7/5*7*5", 1}, // 0.9999999999999999 in double, whole in fact
        {"1+2*3", 7},
        {"8-9", -1},
    };
    for (const auto& c : cases) {
        const Drawn drawn = drawnAs(c.text);
        // If the text did not come back unchanged, the checks below would be judging some other
        // expression.
        ASSERT_EQ(drawn.program.format(drawn.draw), c.text);
        // With the limit flag false, the closing 0, 0 does not confine the value, which is why 81
        // and 14 are accepted.
        EXPECT_EQ(puzzle::acceptedValue(drawn.program, drawn.draw, {}, false, 0, 0), c.value)
            << c.text;
        EXPECT_EQ(literal::acceptedValue(c.text, {}, false, 0, 0), c.value)
            << c.text << " (literal)";
    }
}

TEST(Filling, AnswerValueScreensBeforeConverting) {
    const double inf = std::numeric_limits<double>::infinity();
    // 99 passes and 100 does not, on either side of zero. Floats just below 100 lie about
    // 0.0000076 apart, so 99.99999999999 rounds up to 100 and falls out of range. NaN, infinities
    // and huge values must be refused before the conversion, as casting them to int is undefined.
    const struct {
        double result;
        std::optional<int> expected;
    } cases[] = {
        {4.0, 4},
        {-99.0, -99},
        {99.0, 99},
        {-0.0, 0},
        {4.000000000001, 4},  // whole once in single precision
        {99.99999999999, {}}, // becomes 100 in single precision
        {100.0, {}},
        {-100.0, {}},
        {3.5, {}},
        {-0.25, {}},
        {std::nan(""), {}},
        {inf, {}},
        {-inf, {}},
        {1e300, {}}, // beyond float
        {-3e9, {}},  // beyond int
        {2147483647.0, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(puzzle::answerValue(c.result), c.expected) << c.result;
    }
}

TEST(Filling, OneOperatorFillingsAreWholeAndSmall) {
    const auto program = puzzle::SchemaProgram::compile("a1o1a2");
    for (long seed = 1; seed <= 300; ++seed) {
        // An attempt's draws start with digit 1, operator 1 and digit 2: the filling must stop at
        // the first attempt whose three make an acceptable pair, and no sooner.
        srand48(seed);
        // Attempts count from 1, which leaves 0 free to mean that none has been found yet.
        std::int64_t firstAcceptable = 0;
        for (std::int64_t attempt = 1; firstAcceptable == 0; ++attempt) {
            // All 22 draws are taken though only three are used, which keeps the next attempt
            // aligned with fill's.
            const AttemptDraws draws = nextAttempt();
            const char pair[] = {static_cast<char>('0' + draws[0] % 10), "+-*/"[draws[1] % 4],
                                 static_cast<char>('0' + draws[2] % 10), '\0'};
            firstAcceptable = valueOfPair(pair) ? attempt : 0;
        }

        // The search above used up the stream; seeding again gives fill the same numbers.
        srand48(seed);
        const puzzle::Filling filled = puzzle::fill(program, {}, false, 0, 0);
        ASSERT_EQ(filled.text.size(), 3u) << filled.text;
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(filled.text[0])) &&
                    std::string_view("+-*/").find(filled.text[1]) != std::string_view::npos &&
                    std::isdigit(static_cast<unsigned char>(filled.text[2])))
            << filled.text;
        EXPECT_EQ(valueOfPair(filled.text), filled.value) << filled.text;
        EXPECT_EQ(filled.attempts, firstAcceptable) << filled.text;
        // Must be read before drawAfter reseeds. If fill took 3 attempts it used 66 draws, so this
        // is the 67th: a two-operand template costs as many draws as a longer one.
        const long next = lrand48();
        EXPECT_EQ(next, drawAfter(seed, 22 * filled.attempts)) << "22 draws an attempt";
    }
}

TEST(Filling, LimitedStaysInsideTheToleranceAndAvoidsExclusions) {
    const auto program = puzzle::SchemaProgram::compile("a1o1a2o2a3");
    const int excluded[] = {7, 9};
    for (long seed = 1; seed <= 300; ++seed) {
        srand48(seed);
        const puzzle::Filling filled = puzzle::fill(program, excluded, true, 7, 5);
        // Checked first, because the bounds below hold only for the starting tolerance. That
        // tolerance is strict: 7 with 5 allows 3 to 11, not 2 or 12.
        ASSERT_LE(filled.attempts, 1000) << "the range widened";
        EXPECT_GE(filled.value, 3);
        EXPECT_LE(filled.value, 11);
        EXPECT_NE(filled.value, 7);
        EXPECT_NE(filled.value, 9);
    }
}

TEST(Filling, ToleranceGrowsEvery1001Attempts) {
    // Near 81 a digit pair reaches only 63, 64 (beyond 15), 72 (beyond 5) and 81 itself.
    const auto program = puzzle::SchemaProgram::compile("a1o1a2");
    // 72 lies 9 from 81, and 64 and 63 lie 17 and 18 away. Excluding 81 leaves nothing within 5,
    // so one widening is needed; excluding 72 as well calls for another.
    const struct {
        std::vector<int> excluded;
        std::vector<int> allowed;
        std::int64_t moreThan, atMost; // attempts
    } cases[] = {
        {{81}, {72}, 1000, 2002},
        {{81, 72}, {63, 64}, 2002, 3003},
    };
    for (const auto& c : cases) {
        for (long seed : {1L, 2L, 3L}) {
            srand48(seed);
            const puzzle::Filling filled = puzzle::fill(program, c.excluded, true, 81, 5);
            EXPECT_GT(filled.attempts, c.moreThan) << seed;
            EXPECT_LE(filled.attempts, c.atMost) << seed;
            EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), filled.value), c.allowed.end())
                << filled.text;
        }
    }
}

TEST(Filling, FirstWidenedAttemptIsThe1001st) {
    // Read the raw draws: attempt k uses draws 22(k-1).. as digit 1, operator 1, digit 2, ...
    const auto program = puzzle::SchemaProgram::compile("a1o1a2");
    const int excluded[] = {81};
    for (long seed : {4L, 5L, 6L}) {
        srand48(seed);
        std::int64_t expected = 0;
        for (std::int64_t attempt = 1; expected == 0; ++attempt) {
            const AttemptDraws draws = nextAttempt();
            // Operator code 2 is multiplication, and 8*9 and 9*8 are the only digit pairs that
            // give 72.
            const bool is72 = draws[1] % 4 == 2 && (draws[0] % 10) * (draws[2] % 10) == 72;
            // A 72 drawn earlier is still 9 away under a tolerance of 5, so it must be passed
            // over, though its draws are spent.
            if (attempt >= 1001 && is72) {
                expected = attempt;
            }
        }
        srand48(seed);
        const puzzle::Filling filled = puzzle::fill(program, excluded, true, 81, 5);
        EXPECT_EQ(filled.attempts, expected) << seed;
        EXPECT_EQ(filled.value, 72);
    }
}

TEST(Filling, SetnumandopRejectsNonTemplates) {
    // The + stands where an operator slot belongs, so this is not a template.
    EXPECT_THROW((void)puzzle::setnumandop("a1+a2", {}, false, 0, 0), std::invalid_argument);
    srand48(9);
    const std::string text = puzzle::setnumandop("(a1o1a2)o2a3", {}, false, 0, 0);
    // A slot letter left in the text would mean a slot was not filled.
    EXPECT_EQ(text.find_first_of("ao"), std::string::npos);
    EXPECT_EQ(text.front(), '(');
    // Each slot becomes one character, as in (3+4)*2, so the closing bracket lands at index 4.
    EXPECT_EQ(text[4], ')');
}

} // namespace
