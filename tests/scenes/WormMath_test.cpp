// The worm's arithmetic after an answer, on the tier 5 course (home 650, target 200, 25 s).
#include "scenes/WormMath.hpp"

#include <gtest/gtest.h>

#include <ostream>

namespace scenes {
namespace {

constexpr WormCourse kCourse{650.0f, 200.0f, 25.0f};

// The x of a worm that still has `seconds` to go.
float at(float seconds) {
    return kCourse.target + seconds * (kCourse.home - kCourse.target) / kCourse.duration;
}

struct PushCase {
    const char* name;
    float remaining;
    float seconds; // t after the answer
};

void PrintTo(const PushCase& c, std::ostream* out) {
    *out << c.name;
}

class PushBack : public ::testing::TestWithParam<PushCase> {};

TEST_P(PushBack, AddsFourSecondsNeverBeyondHome) {
    const PushCase& c = GetParam();
    const WormMove move = pushBack(kCourse, at(c.remaining));
    EXPECT_NEAR(move.remaining, c.remaining, 1e-4f);
    EXPECT_NEAR(move.seconds, c.seconds, 1e-4f);
    EXPECT_NEAR(move.x, at(c.seconds), 1e-3f);
    EXPECT_FALSE(move.reaches);
}

INSTANTIATE_TEST_SUITE_P(Cases, PushBack,
                         ::testing::Values(PushCase{"AtHome", 25.0f, 25.0f},
                                           PushCase{"NearHome", 22.5f, 25.0f},
                                           PushCase{"Panicking", 3.0f, 7.0f},
                                           PushCase{"AtTheApple", 0.0f, 4.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PullForward, TakesFiveSecondsAway) {
    const WormMove move = pullForward(kCourse, at(12.0f));
    EXPECT_NEAR(move.seconds, 7.0f, 1e-4f);
    EXPECT_NEAR(move.x, at(7.0f), 1e-3f);
    EXPECT_FALSE(move.reaches);
}

TEST(PullForward, WithinFiveSecondsGoesStraightToTheApple) {
    for (const float remaining : {5.0f, 4.0f, 0.0f}) {
        const WormMove move = pullForward(kCourse, at(remaining));
        EXPECT_TRUE(move.reaches) << remaining;
        EXPECT_EQ(move.x, kCourse.target);
    }
}

TEST(WormMath, SinglePrecisionAsTheGameComputesIt) {
    // (x - T) / L * D, each operation rounded to float.
    const float x = 433.3333f;
    const float expected = (x - 200.0f) / 450.0f * 25.0f;
    EXPECT_EQ(pushBack(kCourse, x).remaining, expected);
    EXPECT_EQ(pullForward(kCourse, x).seconds, expected - 5.0f);
}

} // namespace
} // namespace scenes
