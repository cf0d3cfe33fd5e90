// A host's own scores: the ten best games played with its data folder (the desktop's, or the
// page's in the browser's keeping), each with the date it ended, in a file of their own
// ("scores.txt", saved whole by the settings store's atomic replace). The game knows only its best
// score; this is what the scores button shows on the desktop and the web.
#pragma once

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.hpp"
#include "engine/resources/SettingsStore.hpp"

namespace drive {

struct ScoreEntry {
    int score = 0;
    std::string date; // "2026-12-24 13:05", local time

    friend bool operator==(const ScoreEntry&, const ScoreEntry&) = default;
};

class ScoreBook {
public:
    static constexpr std::size_t kKept = 10;
    static constexpr const char* kFileName = "scores.txt";

    // Reads the file; a missing one is an empty book, lines that do not read are left out.
    explicit ScoreBook(std::filesystem::path file);

    // Best first; among equal scores the earlier game first.
    [[nodiscard]] const std::vector<ScoreEntry>& best() const { return best_; }

    // A finished game. Saved at once when it is among the ten best; a failed save is returned
    // (and logged by the store), the book in memory keeps the game.
    engine::Status add(int score, std::string date);
    // Where in best() the game added last (by this process) stands, when it was kept.
    [[nodiscard]] std::optional<std::size_t> justPlayed() const { return justPlayed_; }

private:
    engine::SettingsStore store_;
    std::vector<ScoreEntry> best_;
    std::optional<std::size_t> justPlayed_;
};

// The book's text, a game a line ("12 2026-12-24 13:05"), and back: lines that do not read are
// left out, at most kKept are taken, best first (the earlier first among equals).
[[nodiscard]] std::vector<ScoreEntry> parseScoreLines(std::string_view text);
[[nodiscard]] std::string formatScoreLines(const std::vector<ScoreEntry>& entries);

// "YYYY-MM-DD HH:MM" in local time.
[[nodiscard]] std::string formatDate(std::time_t when);

} // namespace drive
