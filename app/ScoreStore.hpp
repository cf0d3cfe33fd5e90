// The best score's two settings, and writing them into a settings file from outside the game (a
// replay starts from the best score its run began with).
#pragma once

#include <filesystem>
#include <string_view>

#include "engine/core/Result.hpp"

namespace app {

inline constexpr const char* kScoreKey = "user_score";
inline constexpr const char* kScoreDigestKey = "user_score_hash";

// Stores the score with its digest, as the game stores a new best.
[[nodiscard]] engine::Status storeBestScore(const std::filesystem::path& settingsFile,
                                            std::string_view score);

} // namespace app
