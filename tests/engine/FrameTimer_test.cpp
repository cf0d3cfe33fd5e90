// The frame ticks of a host's loop: real time between frames, clamped, restarted after the
// background, or a fixed step.
#include "engine/runner/FrameTimer.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(FrameTimer, TicksTheTimeBetweenFramesWithinTheLongestTick) {
    FrameTimer timer;
    // (frame start, tick): the first frame ticks 0; a stall ticks the longest tick; a clock
    // that went back ticks 0.
    const std::pair<double, double> frames[] = {
        {100.0, 0.0}, {100.016, 0.016}, {100.05, 0.034}, {103.0, SceneRunner::kLongestTick},
        {102.0, 0.0}, {102.02, 0.02},
    };
    for (const auto& [now, tick] : frames) {
        EXPECT_NEAR(timer.tick(now), tick, 1e-9) << now;
    }
}

TEST(FrameTimer, ARestartTicksZeroThenGoesOnFromThere) {
    FrameTimer timer;
    (void)timer.tick(1.0);
    EXPECT_TRUE(timer.running());
    timer.restart();
    EXPECT_FALSE(timer.running());
    EXPECT_EQ(timer.tick(50.0), 0.0);
    EXPECT_NEAR(timer.tick(50.01), 0.01, 1e-9);
}

TEST(FrameTimer, AFixedStepIsEveryTickUntilItIsTakenAway) {
    FrameTimer timer;
    timer.setFixedStep(1.0 / 60.0);
    EXPECT_EQ(timer.tick(0.0), 1.0 / 60.0);
    EXPECT_EQ(timer.tick(500.0), 1.0 / 60.0);
    timer.setFixedStep(-1.0);
    EXPECT_EQ(timer.fixedStep(), 0.0);
    EXPECT_EQ(timer.tick(500.0), 0.0);
    EXPECT_NEAR(timer.tick(500.05), 0.05, 1e-9);
}

} // namespace
} // namespace engine
