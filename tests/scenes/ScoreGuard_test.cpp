// The running score's tamper guard: honest counts pass, a value changed from outside gives way to
// the sealed one, and a damaged seal never stops the game.
#include "scenes/ScoreGuard.hpp"

#include <gtest/gtest.h>

#include <cstring>

namespace scenes {
namespace {

TEST(ScoreGuard, HonestCountingVerifiesAtEveryStep) {
    ScoreGuard guard;
    int score = 0;
    EXPECT_TRUE(guard.verify(score));
    for (int i = 0; i < 1000; ++i) {
        score = guard.settle(score) + 1;
        guard.seal(score);
        ASSERT_TRUE(guard.verify(score));
    }
    EXPECT_EQ(guard.settle(score), 1000);
}

TEST(ScoreGuard, AScoreChangedFromOutsideGivesWay) {
    ScoreGuard guard;
    guard.seal(7);
    EXPECT_FALSE(guard.verify(9999));
    EXPECT_EQ(guard.settle(9999), 7);
    EXPECT_EQ(guard.settle(-1), 7);
}

TEST(ScoreGuard, ADamagedSealKeepsThePlainScoreAndSealsItAgain) {
    ScoreGuard guard;
    guard.seal(5);
    // Flip one bit of each word in turn: no word of the guard can be changed unnoticed.
    for (std::size_t word = 0; word < sizeof(ScoreGuard) / sizeof(std::uint32_t); ++word) {
        ScoreGuard damaged = guard;
        std::uint32_t value = 0;
        auto* bytes = reinterpret_cast<unsigned char*>(&damaged) + word * sizeof value;
        std::memcpy(&value, bytes, sizeof value);
        value ^= 0x10u;
        std::memcpy(bytes, &value, sizeof value);
        EXPECT_FALSE(damaged.verify(5)) << "word " << word;
        EXPECT_EQ(damaged.settle(5), 5);
        EXPECT_TRUE(damaged.verify(5));
    }
}

TEST(ScoreGuard, EachGuardHasItsOwnMask) {
    ScoreGuard a;
    ScoreGuard b;
    a.seal(3);
    b.seal(3);
    EXPECT_NE(std::memcmp(&a, &b, sizeof a), 0) << "the same score looks the same in memory";
}

} // namespace
} // namespace scenes
