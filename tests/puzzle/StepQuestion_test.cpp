// One step's question: known seeds, four distinct answers everywhere, no division by zero, and the
// display text.
#include "puzzle/StepQuestion.hpp"
#include "tests/calc/support/LiteralCalculator.hpp"
#include "tests/puzzle/support/LiteralStep.hpp"
#include "tests/puzzle/support/SeedBudget.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <stdexcept>

namespace {

// The groups are built on the first call and then kept, so the tests share one copy. The qualified
// puzzle:: call is needed: unqualified, the name would find this function itself.
const puzzle::SchemaGroups& catalogueGroups() {
    static const puzzle::SchemaGroups groups = puzzle::catalogueGroups();
    return groups;
}

class StepQuestionTest : public ::testing::Test {
protected:
    // The framework makes a new fixture for each test. Holding a reference spares regrouping the
    // catalogue each time.
    const puzzle::SchemaGroups& groups = catalogueGroups();
};

TEST_F(StepQuestionTest, KnownSeedGivesKnownFirstQuestion) {
    srand48(1);
    const puzzle::StepQuestion step = puzzle::buildStepQuestion(groups, 0, 0);
    EXPECT_EQ(step.filled, "3-5");
    EXPECT_EQ(step.display, "3-5=?");
    EXPECT_EQ(step.rightAnswer, -2);
    EXPECT_EQ(step.answers, (std::array<int, 4>{0, -2, 2, -6}));
    // The count covers the question and its three wrong answers together, so this step uses 1 + 22
    // x 20 + 200 = 641 draws.
    EXPECT_EQ(step.attempts, 20);
}

TEST_F(StepQuestionTest, KnownSeedNoLongerAsksADivisionByZero) {
    // Before the mend this seed asked 2÷(((4-3x8x2x8÷0)+4)+5) with the answer 0.
    srand48(1);
    const puzzle::StepQuestion step = puzzle::buildStepQuestion(groups, 7, 3);
    // The literal is split because a hex escape takes in following hex digits: the 0 would
    // otherwise join \xB7.
    EXPECT_NE(step.display, "2\xC3\xB7(((4-3x8x2x8\xC3\xB7"
                            "0)+4)+5)=?");
    // The filled text is checked and not the display, since the calculator reads * and / and not
    // the shown symbols.
    EXPECT_FALSE(calc_testing::literalCalculate(step.filled.c_str(), nullptr).dividedByZero)
        << step.filled;
}

// Gives 150 seeds in a plain build and 30 under AddressSanitizer.
constexpr long kSeedsPerDifficulty = literal::seedBudget(150);

TEST_F(StepQuestionTest, NoQuestionDividesByZeroAndEveryAnswerIsExactlyWhole) {
    // 36 difficulties x 150 seeds: before the mend about one question in twenty divided by zero.
    for (int category = 0; category < 8; ++category) {
        // Stops at the category's own index because the groups above it are empty and would throw.
        for (int group = 0; group <= category; ++group) {
            for (long seed = 1; seed <= kSeedsPerDifficulty; ++seed) {
                srand48(seed);
                const puzzle::StepQuestion step =
                    puzzle::buildStepQuestion(groups, category, group);
                ASSERT_FALSE(
                    calc_testing::literalCalculate(step.filled.c_str(), nullptr).dividedByZero)
                    << step.filled;
                // Works in fractions because floating point can round a near miss to a whole
                // number. The fraction comes back reduced, so a denominator of 1 is the exact test
                // for whole.
                const std::optional<literal::Fraction> exact = literal::exactValue(step.filled);
                ASSERT_TRUE(exact.has_value()) << step.filled;
                EXPECT_EQ(exact->denominator, 1) << step.filled;
                EXPECT_EQ(exact->numerator, step.rightAnswer) << step.filled;
            }
        }
    }
}

TEST_F(StepQuestionTest, FourDistinctAnswersAtEveryDifficulty) {
    for (int category = 0; category < 8; ++category) {
        for (int group = 0; group <= category; ++group) {
            for (long seed = 1; seed <= 10; ++seed) {
                srand48(seed);
                const puzzle::StepQuestion step =
                    puzzle::buildStepQuestion(groups, category, group);
                SCOPED_TRACE(step.filled);
                // Sorting a copy brings equal answers side by side for adjacent_find and leaves
                // the shuffled order in step.answers alone.
                std::array<int, 4> sorted = step.answers;
                std::sort(sorted.begin(), sorted.end());
                EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
                EXPECT_EQ(std::count(sorted.begin(), sorted.end(), step.rightAnswer), 1);
                for (int value : step.answers) {
                    EXPECT_LT(std::abs(value), 100);
                }
                EXPECT_EQ(step.display, puzzle::displayText(step.filled));
                const auto pairs = std::count(step.filled.begin(), step.filled.end(), '(');
                // Only the all-enclosing pair of a template may have been removed.
                EXPECT_TRUE(pairs == group + 1 || pairs == group) << pairs;

                // One draw for the template, 22 an attempt, 200 for the shuffle.
                const long next = lrand48();
                // Replays the seed by the expected number of draws. The following value matches if
                // the builder stopped at that point of the stream. An attempt takes 22 because a
                // digit and an operator are drawn for 11 slots, used or not.
                srand48(seed);
                for (std::int64_t i = 0; i < 1 + 22 * step.attempts + 200; ++i) {
                    (void)lrand48();
                }
                EXPECT_EQ(next, lrand48());
            }
        }
    }
}

TEST_F(StepQuestionTest, EmptyGroupIsAnError) {
    // Category 1 has templates in groups 0 and 1, so group 2 exists but is empty.
    EXPECT_THROW((void)puzzle::buildStepQuestion(groups, 1, 2), std::out_of_range);
}

TEST(StepQuestionText, StripsOnlyAnEnclosingPairAndShowsSymbols) {
    // A pair goes when the text both starts with '(' and ends with ')'. "(a1o1a2)o2a3" ends in a
    // digit and stays whole, and a single "(" must not be cut.
    const struct {
        const char* in;
        const char* out;
    } strip[] = {
        {"(a1o1a2)", "a1o1a2"},
        {"((a1o1a2)o2a3)", "(a1o1a2)o2a3"},
        {"(a1o1a2)o2a3", "(a1o1a2)o2a3"},
        {"a1o1(a2o2a3)", "a1o1(a2o2a3)"},
        {"", ""},
        {"(", "("},
    };
    for (const auto& c : strip) {
        EXPECT_EQ(puzzle::stripEnclosingPair(c.in), c.out) << c.in;
    }
    EXPECT_EQ(puzzle::displayText("8/2*3"), "8\xC3\xB7"
                                            "2x3=?");
    // Brackets that are still in the filled text are shown as they are: displayText does not strip
    // them.
    EXPECT_EQ(puzzle::displayText("(7-3)"), "(7-3)=?");
}

} // namespace
