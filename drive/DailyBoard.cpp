// A daily game counts as one only when its seed is the day's (a later game of the same run is
// seeded later, so it is a free game of today).
#include "drive/DailyBoard.hpp"

#include <utility>

#include "drive/BoardQueue.hpp"
#include "drive/DailyGame.hpp"
#include "drive/Day.hpp"
#include "drive/HostCards.hpp"
#include "engine/core/Log.hpp"

namespace drive {

DailyBoard::DailyBoard(engine::SettingsStore& settings, BoardConnection* board,
                       std::function<std::time_t()> now)
    : settings_(settings), board_(board), now_(std::move(now)) {}

void DailyBoard::launched(std::optional<std::int64_t> dailySeed) {
    dailySeed_ = dailySeed;
    if (board_ == nullptr) {
        return;
    }
    if (dailySeed_) {
        board_->askTicket();
    }
    board_->refreshBoard(dayOf(static_cast<std::int64_t>(now_())));
}

void DailyBoard::gameOver(std::int64_t seed, int score,
                          const std::function<std::string()>& replay) {
    lastWasDaily_ = dailySeed_ && seed == *dailySeed_;
    const std::int64_t day =
        lastWasDaily_ ? dayOf(*dailySeed_) : dayOf(static_cast<std::int64_t>(now_()));
    if (lastWasDaily_) {
        if (const engine::Status kept =
                saveStreak(settings_, afterDailyGame(loadStreak(settings_), day));
            !kept) {
            engine::logWrite(engine::LogPriority::Error, "board", kept.error());
        }
    }
    if (board_ == nullptr) {
        return;
    }
    board_->submit(submissionBody(replay(), score, lastWasDaily_, day, boardToken(settings_),
                                  lastWasDaily_ ? board_->ticket() : ""));
    board_->refreshBoard(day);
}

void DailyBoard::cardShown() {
    sinceAsked_ = 0.0;
    if (board_ != nullptr) {
        board_->refreshBoard(dayOf(static_cast<std::int64_t>(now_())));
    }
}

void DailyBoard::cardFrame(double seconds, HostCards& cards) {
    if (!cards.scoresUp()) {
        return;
    }
    cards.updateMore(cardLines());
    sinceAsked_ += seconds;
    if (sinceAsked_ >= kRefreshSeconds) {
        cardShown();
    }
}

std::vector<std::string> DailyBoard::cardLines() {
    std::vector<std::string> lines;
    const int streak = streakShown(loadStreak(settings_), dayOf(static_cast<std::int64_t>(now_())));
    if (streak > 0) {
        lines.push_back("Today's game streak: " + std::to_string(streak) +
                        (streak == 1 ? " day" : " days"));
    }
    if (board_ != nullptr) {
        const std::vector<std::string> today = board_->boardLines();
        if (!today.empty()) {
            lines.emplace_back("Today's board");
        }
        lines.insert(lines.end(), today.begin(), today.end());
    }
    return lines;
}

} // namespace drive
