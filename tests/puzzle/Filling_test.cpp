// The filling: which values it accepts, how the tolerance widens, and how many draws it takes.
#include "puzzle/Filling.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <stdexcept>

namespace {

// The lrand48 value that follows `draws` draws after srand48(seed).
long drawAfter(long seed, std::int64_t draws) {
    srand48(seed);
    for (std::int64_t i = 0; i < draws; ++i) {
        (void)lrand48();
    }
    return lrand48();
}

// Value of a one-operator text such as "8/2", worked out from its characters.
std::optional<int> valueOfPair(const std::string& text) {
    const double a = text[0] - '0';
    const double b = text[2] - '0';
    const double r = text[1] == '+'   ? a + b
                     : text[1] == '-' ? a - b
                     : text[1] == '*' ? a * b
                                      : a / b;
    if (std::isnan(r) || std::isinf(r) || r != std::trunc(r)) {
        return std::nullopt;
    }
    return static_cast<int>(r);
}

TEST(Filling, AnswerValueScreensBeforeConverting) {
    const double inf = std::numeric_limits<double>::infinity();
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
        srand48(seed);
        const puzzle::Filling filled = puzzle::fill(program, {}, false, 0, 0);
        ASSERT_EQ(filled.text.size(), 3u) << filled.text;
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(filled.text[0])) &&
                    std::string_view("+-*/").find(filled.text[1]) != std::string_view::npos &&
                    std::isdigit(static_cast<unsigned char>(filled.text[2])))
            << filled.text;
        EXPECT_EQ(valueOfPair(filled.text), filled.value) << filled.text;
        EXPECT_GE(filled.attempts, 1);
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
            long draws[22];
            for (long& draw : draws) {
                draw = lrand48();
            }
            const bool is72 = draws[1] % 4 == 2 && (draws[0] % 10) * (draws[2] % 10) == 72;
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
    EXPECT_THROW((void)puzzle::setnumandop("a1+a2", {}, false, 0, 0), std::invalid_argument);
    srand48(9);
    const std::string text = puzzle::setnumandop("(a1o1a2)o2a3", {}, false, 0, 0);
    EXPECT_EQ(text.find_first_of("ao"), std::string::npos);
    EXPECT_EQ(text.front(), '(');
    EXPECT_EQ(text[4], ')');
}

} // namespace
