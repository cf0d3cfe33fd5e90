// The streak's rule and its two settings.
#include "drive/DailyGame.hpp"

#include <charconv>
#include <optional>
#include <string>

#include "engine/resources/SettingsStore.hpp"

namespace drive {

namespace {

constexpr const char* kLastKey = "daily_last";
constexpr const char* kStreakKey = "daily_streak";

std::optional<std::int64_t> whole(const std::string& text) {
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || value < 0) {
        return std::nullopt;
    }
    return value;
}

} // namespace

Streak afterDailyGame(Streak streak, std::int64_t day) {
    if (streak.lastDay == day && streak.days > 0) {
        return streak;
    }
    if (streak.lastDay == day - 1 && streak.days > 0) {
        return {day, streak.days + 1};
    }
    return {day, 1};
}

int streakShown(Streak streak, std::int64_t today) {
    return streak.lastDay == today || streak.lastDay == today - 1 ? streak.days : 0;
}

Streak loadStreak(const engine::SettingsStore& settings) {
    const auto day = parseDay(settings.getString(kLastKey));
    const auto days = whole(settings.getString(kStreakKey));
    if (!day || !days || *days < 1 || *days > 1'000'000) {
        return {};
    }
    return {*day, static_cast<int>(*days)};
}

engine::Status saveStreak(engine::SettingsStore& settings, Streak streak) {
    const std::string day = formatDay(streak.lastDay);
    const std::string days = std::to_string(streak.days);
    return settings.setStrings({{kLastKey, day}, {kStreakKey, days}});
}

} // namespace drive
