// The player model's curves and its random stream.
#include "drive/PlayerModel.hpp"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cmath>
#include <vector>

namespace drive {
namespace {

// The expected chances fit 1 / (1 + exp(-1.25 * (h - d))), where h = 1 + 8 * skill and d is the
// question's difficulty. For skill 0.5 and d 1.5, h is 5, the exponent is -4.375 and the chance is
// 0.9876.
struct ChanceCase {
    double skill;
    int category;
    int group;
    double chance; // worked out by hand from the curve
};

void PrintTo(const ChanceCase& c, std::ostream* out) {
    *out << "skill " << c.skill << ", category " << c.category << ", group " << c.group;
}

class Chance : public ::testing::TestWithParam<ChanceCase> {};

TEST_P(Chance, FollowsTheLogisticCurveOfTheSkill) {
    const ChanceCase& c = GetParam();
    EXPECT_NEAR(chanceOfRight(c.skill, questionDifficulty(c.category, c.group)), c.chance, 1e-4);
}

// The rows with chance 0.5 pin the point where ability equals difficulty; the others fix the slope
// on both sides of it. Chances are written to four decimals, hence the tolerance of 1e-4.
INSTANTIATE_TEST_SUITE_P(
    Cases, Chance,
    ::testing::Values(ChanceCase{0.0, 0, 0, 0.3486},    // d 1.5 against h 1
                      ChanceCase{0.1875, 1, 0, 0.5},    // d 2.5 = h
                      ChanceCase{0.1875, 1, 1, 0.3486}, // a second bracket pair
                      ChanceCase{0.5, 0, 0, 0.9876},    // h 5
                      ChanceCase{0.5625, 3, 2, 0.5},    // d 4 + 1.5 = h 5.5
                      ChanceCase{1.0, 4, 4, 0.8670},    // d 7.5 against h 9
                      ChanceCase{1.0, 7, 7, 0.0230}));  // the hardest question, d 12

// Group never exceeds category, which gives 36 pairs. The comparisons are strict, so a curve
// clamped to a flat stretch at either end would fail.
TEST(Chance, RisesWithTheSkillAndFallsWithTheDifficulty) {
    for (int category = 0; category < 8; ++category) {
        for (int group = 0; group <= category; ++group) {
            const double d = questionDifficulty(category, group);
            for (double skill = 0.0; skill < 1.0; skill += 0.05) {
                EXPECT_LT(chanceOfRight(skill, d), chanceOfRight(skill + 0.05, d));
                EXPECT_GT(chanceOfRight(skill, d), chanceOfRight(skill, d + 0.5));
            }
        }
    }
}

TEST(Think, MedianGrowsWithTheCharactersShownAndShrinksWithTheSpeed) {
    EXPECT_EQ(questionLength("7-3=?"), 3);
    // The literal is split because a hex escape takes in all the hex digits that follow: unsplit,
    // the 2 would be read as part of \xB7. The sign takes two bytes in UTF-8, so counting bytes
    // would give 6.
    EXPECT_EQ(questionLength("8\xC3\xB7"
                             "2x3=?"),
              5); // the division sign is one character
    EXPECT_EQ(questionLength("(4+5)x2-1=?"), 9);
    EXPECT_EQ(questionLength("=?"), 0);
    // These values fit (0.4 + 0.3 * length) / speed: three characters give 1.3 s at full speed and
    // 2.6 s at half speed.
    EXPECT_DOUBLE_EQ(medianThink(1.0, 3), 1.3);
    EXPECT_DOUBLE_EQ(medianThink(0.5, 3), 2.6);
    EXPECT_DOUBLE_EQ(medianThink(1.0, 13), 4.3);
}

// The logarithm of think / median should be normal with mean 0 and deviation kThinkSpread. The
// fixed seed keeps the sampled figures the same from run to run.
TEST(Think, IsLogNormalAboutItsMedian) {
    PlayerRandom random(99);
    std::vector<double> draws;
    for (int i = 0; i < 20001; ++i) {
        draws.push_back(drawThink(random, 0.5, 7));
    }
    const double median = medianThink(0.5, 7);
    std::vector<double> sorted = draws;
    // With 20001 draws, index 10000 is the exact middle; nth_element puts the right value there
    // without a full sort.
    std::nth_element(sorted.begin(), sorted.begin() + 10000, sorted.end());
    EXPECT_NEAR(sorted[10000] / median, 1.0, 0.02);
    double sum = 0.0;
    double squares = 0.0;
    for (const double think : draws) {
        // A zero or negative time would spoil the logarithm below, so the test stops here.
        ASSERT_GT(think, 0.0);
        const double log = std::log(think / median);
        sum += log;
        squares += log * log;
    }
    const double mean = sum / static_cast<double>(draws.size());
    EXPECT_NEAR(mean, 0.0, 0.01);
    EXPECT_NEAR(std::sqrt(squares / static_cast<double>(draws.size()) - mean * mean), kThinkSpread,
                0.01);
}

TEST(PlayerRandom, ASeedGivesItsOwnSequenceAgain) {
    PlayerRandom a(7);
    PlayerRandom b(7);
    PlayerRandom c(8);
    int same = 0;
    for (int i = 0; i < 100; ++i) {
        const std::uint64_t x = a.next();
        EXPECT_EQ(x, b.next());
        same += x == c.next() ? 1 : 0;
    }
    EXPECT_EQ(same, 0);
    // Changing either argument alone must change the mixed seed.
    EXPECT_NE(mixSeed(1, 2), mixSeed(1, 3));
    EXPECT_NE(mixSeed(1, 2), mixSeed(2, 2));
    EXPECT_EQ(mixSeed(5, 6), mixSeed(5, 6));
}

TEST(PlayerRandom, UniformAndBelowCoverTheirRangesEvenly) {
    PlayerRandom random(3);
    std::vector<int> thirds(3, 0);
    std::vector<int> tenths(10, 0);
    constexpr int kDraws = 30000;
    for (int i = 0; i < kDraws; ++i) {
        const double u = random.uniform();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        // The checks above come first because u = 1 would index an eleventh slot.
        ++tenths[static_cast<std::size_t>(u * 10)];
        const int k = random.below(3);
        ASSERT_GE(k, 0);
        ASSERT_LT(k, 3);
        ++thirds[static_cast<std::size_t>(k)];
    }
    // Both tolerances are a tenth of the expected count: 10000 ± 1000 for the thirds and 3000 ±
    // 300 for the tenths. The standard deviations are about 82 and 52, so an even generator stays
    // well inside.
    for (const int count : thirds) {
        EXPECT_NEAR(count, kDraws / 3, kDraws / 30);
    }
    for (const int count : tenths) {
        EXPECT_NEAR(count, kDraws / 10, kDraws / 100);
    }
}

} // namespace
} // namespace drive
