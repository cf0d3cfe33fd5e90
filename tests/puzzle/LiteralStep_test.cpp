// The fast filling against the literal transcription: same values, zero divisors, exact values,
// texts and draws.
#include "tests/puzzle/support/LiteralStep.hpp"
#include "tests/puzzle/support/SeedBudget.hpp"

#include "calc/calculator.hpp"
#include "puzzle/GlobalArray.hpp"
#include "puzzle/SchemaProgram.hpp"
#include "puzzle/StepQuestion.hpp"
#include "tests/calc/support/LiteralCalculator.hpp"
#include "tests/support/Bits.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Runs the fast puzzle code and its literal counterpart on the same random draws and demands
// identical results. The first test does so for single templates, the StepAgreement suite for
// whole step questions in every category and group. Both read one catalogue that is built on first
// use and then shared. Since srand48 sets a stream common to the process, each side of a step
// comparison is seeded again just before it runs.
constexpr long kSeeds = literal::literalSweepBudget(2000);

// A new GlobalArray is empty until initArrays runs, so the lambda fills it before it becomes
// const.
const puzzle::GlobalArray& catalogue() {
    static const puzzle::GlobalArray built = [] {
        puzzle::GlobalArray array;
        array.initArrays();
        return array;
    }();
    return built;
}

const puzzle::SchemaGroups& catalogueGroups() {
    static const puzzle::SchemaGroups groups =
        puzzle::groupSchemas(catalogue().get_schema_ques(), catalogue().get_schema_brack_count());
    return groups;
}

TEST(LiteralStep, CompiledTemplatesEvaluateLikeTheEvaluator) {
    srand48(2024);
    for (const auto& category : catalogue().get_schema_ques()) {
        for (const std::string& schema : category) {
            // Each template is tried as it stands and again after stripEnclosingPair.
            for (const std::string& text : {schema, puzzle::stripEnclosingPair(schema)}) {
                const auto program = puzzle::SchemaProgram::compile(text);
                for (int round = 0; round < 30; ++round) {
                    puzzle::SlotDraw draw;
                    // All 11 slots are drawn whatever the template's size, so each round uses 22
                    // draws and format reads no unset slot.
                    for (std::size_t slot = 1; slot <= 11; ++slot) {
                        draw.digit[slot] = static_cast<std::uint8_t>(lrand48() % 10);
                        draw.op[slot] = static_cast<std::uint8_t>(lrand48() % 4);
                    }
                    const std::string filled = program.format(draw);
                    const double expected = calculator::calculate(filled.c_str(), nullptr);
                    const puzzle::Evaluation evaluation = program.evaluate(draw);
                    const double actual = evaluation.value;
                    // Bit for bit; NaNs compare by being NaN.
                    if (std::isnan(expected)) {
                        // A NaN never equals itself and may carry different bits, so both being
                        // NaN is enough.
                        ASSERT_TRUE(std::isnan(actual)) << filled;
                    } else {
                        // Comparing bits also tells 0.0 from -0.0, which == would treat as equal.
                        ASSERT_EQ(testing_support::bitsOf(actual),
                                  testing_support::bitsOf(expected))
                            << filled << ": " << actual << " vs " << expected;
                    }
                    ASSERT_EQ(evaluation.dividesByZero,
                              calc_testing::literalCalculate(filled.c_str(), nullptr).dividedByZero)
                        << filled;
                    const auto exact = program.exactValue(draw);
                    const auto oracle = literal::exactValue(filled);
                    // Both must agree on having a value before either is dereferenced below.
                    ASSERT_EQ(exact.has_value(), oracle.has_value()) << filled;
                    if (exact) {
                        ASSERT_TRUE(literal::sameValue(*exact, *oracle)) << filled;
                    }
                }
            }
        }
    }
}

class StepAgreement : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(StepAgreement, FastStepEqualsLiteralStep) {
    const auto [category, group] = GetParam();
    for (long seed = 1; seed <= kSeeds; ++seed) {
        srand48(seed);
        const puzzle::StepQuestion literal =
            literal::buildStepQuestion(catalogueGroups(), category, group);
        // The next value shows where the stream stands. Equal questions alone would not reveal
        // that one side drew more numbers than the other.
        const long literalNext = lrand48();

        srand48(seed);
        const puzzle::StepQuestion fast =
            puzzle::buildStepQuestion(catalogueGroups(), category, group);
        const long fastNext = lrand48();

        ASSERT_EQ(fast, literal) << "seed " << seed << ": " << fast.filled << " vs "
                                 << literal.filled;
        ASSERT_EQ(fastNext, literalNext) << "seed " << seed;
    }
}

std::vector<std::pair<int, int>> difficulties() {
    std::vector<std::pair<int, int>> all;
    for (int category = 0; category < puzzle::kCategoryCount; ++category) {
        // A category has groups only up to its own number: category 2 gives 0, 1 and 2.
        for (int group = 0; group <= category; ++group) {
            all.emplace_back(category, group);
        }
    }
    return all;
}

INSTANTIATE_TEST_SUITE_P(EveryDifficulty, StepAgreement, ::testing::ValuesIn(difficulties()),
                         [](const auto& info) {
                             // Gives names such as c2g1, since GoogleTest wants unique names made
                             // of letters, digits and underscores.
                             return "c" + std::to_string(info.param.first) + "g" +
                                    std::to_string(info.param.second);
                         });

} // namespace
