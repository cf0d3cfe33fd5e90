// Today's game and the scores board as every host has them: the streak kept when a daily game
// ends, each finished game handed to the board (when there is one), and the scores card's lines
// under the best games.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "drive/BoardConnection.hpp"

namespace engine {
class SettingsStore;
}

namespace drive {

class HostCards;

class DailyBoard {
public:
    // `board` may be null: no board, and nothing goes out. `now` is the wall clock's seconds.
    DailyBoard(engine::SettingsStore& settings, BoardConnection* board,
               std::function<std::time_t()> now);

    // At launch. `dailySeed`: the seed of today's game when the run's first game is one (later
    // games of the run are free games); its ticket is asked for, and today's board.
    void launched(std::optional<std::int64_t> dailySeed);
    // A game ended: `seed` is the seed it was set up with, `replay` the run's replay text.
    void gameOver(std::int64_t seed, int score, const std::function<std::string()>& replay);
    // Whether the game that ended last was today's game.
    [[nodiscard]] bool lastWasDaily() const { return lastWasDaily_; }

    // The streak ("Today's game streak: 3 days", while it can go on) and, once the board
    // answered, "Today's board" with its lines.
    [[nodiscard]] std::vector<std::string> cardLines();
    [[nodiscard]] bool hasBoard() const { return board_ != nullptr; }

    // Seconds between askings for today's board while the scores card is up.
    static constexpr double kRefreshSeconds = 10.0;
    // The scores card came up: today's board is asked for at once.
    void cardShown();
    // A host's frame of `seconds`: while the card is up, today's board is asked for again now
    // and then, and the card is drawn again when its lines changed.
    void cardFrame(double seconds, HostCards& cards);

private:
    engine::SettingsStore& settings_;
    BoardConnection* board_;
    std::function<std::time_t()> now_;
    std::optional<std::int64_t> dailySeed_;
    bool lastWasDaily_ = false;
    double sinceAsked_ = 0.0;
};

} // namespace drive
