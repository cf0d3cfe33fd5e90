// One setting holds every kept game, a line each ("12 2026-12-24 13:05"), so a save replaces the
// whole list at once.
#include "drive/ScoreBook.hpp"

#include <algorithm>
#include <charconv>
#include <sstream>
#include <string_view>

namespace drive {

namespace {

constexpr const char* kKey = "best_games";
constexpr std::size_t kDateLength = 16; // YYYY-MM-DD HH:MM

// Checks the shape only, not the calendar: "2026-99-99 99:99" passes, and so does formatDate's
// fallback of zeros, so a game stored with it is read back.
bool isDate(std::string_view text) {
    if (text.size() != kDateLength) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool wanted = i == 4 || i == 7 ? c == '-'
                            : i == 10        ? c == ' '
                            : i == 13        ? c == ':'
                                             : c >= '0' && c <= '9';
        if (!wanted) {
            return false;
        }
    }
    return true;
}

} // namespace

std::vector<ScoreEntry> parseScoreLines(std::string_view text) {
    std::vector<ScoreEntry> out;
    std::istringstream lines{std::string(text)};
    std::string line;
    while (std::getline(lines, line) && out.size() < ScoreBook::kKept) {
        const auto space = line.find(' ');
        if (space == std::string::npos) {
            continue;
        }
        int score = 0;
        const char* end = line.data() + space;
        const auto [stop, error] = std::from_chars(line.data(), end, score);
        const std::string_view date = std::string_view(line).substr(space + 1);
        if (error != std::errc{} || stop != end || score < 0 || !isDate(date)) {
            continue;
        }
        out.push_back({score, std::string(date)});
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const ScoreEntry& a, const ScoreEntry& b) { return a.score > b.score; });
    return out;
}

std::string formatScoreLines(const std::vector<ScoreEntry>& entries) {
    std::string text;
    for (const ScoreEntry& entry : entries) {
        text += std::to_string(entry.score) + " " + entry.date + "\n";
    }
    return text;
}

ScoreBook::ScoreBook(std::filesystem::path file)
    : store_(std::move(file)), best_(parseScoreLines(store_.getString(kKey))) {}

engine::Status ScoreBook::add(int score, std::string date) {
    const auto after = std::find_if(best_.begin(), best_.end(),
                                    [score](const ScoreEntry& e) { return e.score < score; });
    if (after == best_.end() && best_.size() >= kKept) {
        justPlayed_.reset();
        return {}; // not among the ten best
    }
    justPlayed_ = static_cast<std::size_t>(after - best_.begin());
    best_.insert(after, {score, std::move(date)});
    if (best_.size() > kKept) {
        best_.pop_back();
    }
    return store_.setString(kKey, formatScoreLines(best_));
}

std::string formatDate(std::time_t when) {
    std::tm local{};
    if (localtime_r(&when, &local) == nullptr) {
        return "0000-00-00 00:00";
    }
    char text[32] = {};
    // strftime returns the length without the terminator, so a five-digit year (17) gets the
    // fallback too.
    if (std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local) != kDateLength) {
        return "0000-00-00 00:00";
    }
    return text;
}

} // namespace drive
