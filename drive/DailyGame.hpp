// Today's game: an ordinary game whose seed is the UTC day's first second, so every player of a
// day gets the same questions; and the device's streak, the days in a row with a finished daily
// game, kept in the settings ("daily_last" the day, "daily_streak" the count).
#pragma once

#include <cstdint>
#include <ctime>

#include "drive/Day.hpp"
#include "engine/core/Result.hpp"

namespace engine {
class SettingsStore;
}

namespace drive {

[[nodiscard]] inline std::int64_t todaysSeed(std::time_t now) {
    return dailySeed(dayOf(static_cast<std::int64_t>(now)));
}

struct Streak {
    std::int64_t lastDay = -1; // the last day with a finished daily game; -1 for none
    int days = 0;              // in a row up to it
    friend bool operator==(const Streak&, const Streak&) = default;
};

// A finished daily game of `day`: the next day in a row adds one, the same day nothing, any
// other starts again at one.
[[nodiscard]] Streak afterDailyGame(Streak streak, std::int64_t day);
// What the card shows today: the streak while it can still go on (its last day is today or
// yesterday), else 0.
[[nodiscard]] int streakShown(Streak streak, std::int64_t today);

// Unreadable values count as no streak.
[[nodiscard]] Streak loadStreak(const engine::SettingsStore& settings);
engine::Status saveStreak(engine::SettingsStore& settings, Streak streak);

} // namespace drive
