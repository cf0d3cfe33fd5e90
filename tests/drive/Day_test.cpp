// UTC days and their seeds, against dates worked out by hand and by date(1); the daily streak.
#include <gtest/gtest.h>

#include "drive/DailyGame.hpp"
#include "drive/Day.hpp"
#include "engine/core/ScratchFolder.hpp"
#include "engine/resources/SettingsStore.hpp"

namespace {

TEST(Day, ReadsAndWritesRealDatesOnly) {
    const struct {
        const char* text;
        std::int64_t day; // -1: refused
    } cases[] = {
        {"1970-01-01", 0},
        {"1970-01-02", 1},
        {"2000-02-29", 11016},
        {"2024-02-29", 19782},
        {"2027-01-04", 20822},
        {"9999-12-31", 2932896},
        {"2023-02-29", -1},
        {"1900-02-28", -1},
        {"1969-12-31", -1},
        {"2027-13-01", -1},
        {"2027-00-10", -1},
        {"2027-04-31", -1},
        {"2027-1-04", -1},
        {"2027/01/04", -1},
        {"2027-01-04 ", -1},
        {"+027-01-04", -1},
        {"", -1},
    };
    for (const auto& c : cases) {
        const auto day = drive::parseDay(c.text);
        EXPECT_EQ(day.value_or(-1), c.day) << c.text;
        if (day) {
            EXPECT_EQ(drive::formatDay(*day), c.text);
        }
    }
}

TEST(Day, TodaysSeedIsTheDaysFirstSecond) {
    EXPECT_EQ(drive::dayOf(1'799'020'800), 20822); // 2027-01-04 00:00:00 UTC
    EXPECT_EQ(drive::dayOf(1'799'107'199), 20822); // its last second
    EXPECT_EQ(drive::dayOf(1'799'107'200), 20823);
    EXPECT_EQ(drive::dailySeed(20822), 1'799'020'800);
}

} // namespace

namespace {

TEST(Streak, CountsDaysInARowWithAFinishedDailyGame) {
    using drive::Streak;
    const struct {
        Streak before;
        std::int64_t day;
        Streak after;
    } cases[] = {
        {{}, 100, {100, 1}},       // the first
        {{100, 1}, 100, {100, 1}}, // the same day again
        {{100, 1}, 101, {101, 2}}, // the next day
        {{101, 2}, 103, {103, 1}}, // a day missed
        {{101, 2}, 99, {99, 1}},   // a clock set back
    };
    for (const auto& c : cases) {
        EXPECT_EQ(drive::afterDailyGame(c.before, c.day), c.after) << c.day;
    }
    EXPECT_EQ(drive::streakShown({100, 4}, 100), 4);
    EXPECT_EQ(drive::streakShown({100, 4}, 101), 4); // today's game can still keep it
    EXPECT_EQ(drive::streakShown({100, 4}, 102), 0);
}

TEST(Streak, IsKeptInTheSettingsAndADamagedOneIsNone) {
    engine::ScratchFolder scratch("streak");
    const auto file = scratch.path() / "settings.txt";
    {
        engine::SettingsStore store(file);
        EXPECT_EQ(drive::loadStreak(store), drive::Streak{});
        ASSERT_TRUE(drive::saveStreak(store, {20822, 3}).ok());
    }
    engine::SettingsStore store(file);
    EXPECT_EQ(drive::loadStreak(store), (drive::Streak{20822, 3}));
    for (const char* days : {"", "0", "-2", "3x", "99999999999"}) {
        ASSERT_TRUE(store.setString("daily_streak", days).ok());
        EXPECT_EQ(drive::loadStreak(store), drive::Streak{}) << days;
    }
}

} // namespace
