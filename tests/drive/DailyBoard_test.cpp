// Today's game and the board as the hosts share them: what a game over keeps and sends, and the
// card's lines, against a board connection that records what it is asked.
#include "drive/DailyBoard.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "drive/BoardQueue.hpp"
#include "drive/DailyGame.hpp"
#include "drive/Day.hpp"
#include "drive/JsonReader.hpp"
#include "engine/core/ScratchFolder.hpp"
#include "engine/resources/SettingsStore.hpp"

namespace {

class RecordedBoard final : public drive::BoardConnection {
public:
    void askTicket() override { ++tickets; }
    std::string ticket() override { return ticketGiven; }
    void submit(const std::string& body) override { bodies.push_back(body); }
    void refreshBoard(std::int64_t day) override { refreshed.push_back(day); }
    std::vector<std::string> boardLines() override { return lines; }

    int tickets = 0;
    std::string ticketGiven;
    std::vector<std::string> bodies;
    std::vector<std::int64_t> refreshed;
    std::vector<std::string> lines;
};

constexpr std::int64_t kToday = 20822; // 2027-01-04
constexpr std::time_t kNoon = kToday * drive::kSecondsADay + 43200;

std::string member(const std::string& body, const char* key) {
    const auto json = drive::parseFlatJson(body);
    if (!json || !json->contains(key)) {
        return "(none)";
    }
    const drive::JsonValue& value = json->find(key)->second;
    return std::holds_alternative<std::string>(value)
               ? std::get<std::string>(value)
               : std::to_string(std::get<std::int64_t>(value));
}

TEST(DailyBoard, AGameOverKeepsTheStreakOfTodaysGameOnlyAndSendsEveryGameWithItsModeAndDay) {
    const std::int64_t daily = drive::dailySeed(kToday);
    const struct {
        const char* what;
        std::optional<std::int64_t> runsDaily; // the run's first game is today's
        std::int64_t seed;                     // the ended game's
        bool sentAsDaily;
    } cases[] = {
        {"today's game", daily, daily, true},
        {"a later game of today's run", daily, daily + 61, false},
        {"a free run", std::nullopt, daily, false},
    };
    for (const auto& c : cases) {
        engine::ScratchFolder scratch("daily-board");
        engine::SettingsStore settings(scratch.path() / "settings.txt");
        ASSERT_TRUE(drive::saveStreak(settings, {kToday - 1, 4}).ok());
        RecordedBoard board;
        board.ticketGiven = "ab12";
        drive::DailyBoard shared(settings, &board, [] { return kNoon; });
        shared.launched(c.runsDaily);
        EXPECT_EQ(board.tickets, c.runsDaily ? 1 : 0) << c.what;
        EXPECT_EQ(board.refreshed, std::vector<std::int64_t>{kToday}) << c.what;

        shared.gameOver(c.seed, 17, [] { return std::string("krodwell-replay 1\n"); });
        EXPECT_EQ(shared.lastWasDaily(), c.sentAsDaily) << c.what;
        EXPECT_EQ(drive::loadStreak(settings).days, c.sentAsDaily ? 5 : 4) << c.what;
        ASSERT_EQ(board.bodies.size(), 1u) << c.what;
        const std::string& body = board.bodies[0];
        EXPECT_EQ(member(body, "mode"), c.sentAsDaily ? "daily" : "free") << c.what;
        EXPECT_EQ(member(body, "day"), "2027-01-04") << c.what;
        EXPECT_EQ(member(body, "score"), "17") << c.what;
        EXPECT_EQ(member(body, "replay"), "krodwell-replay 1\n") << c.what;
        EXPECT_EQ(member(body, "token"), drive::boardToken(settings)) << c.what;
        EXPECT_EQ(member(body, "ticket"), c.sentAsDaily ? "ab12" : "(none)") << c.what;
        EXPECT_EQ(board.refreshed.size(), 2u) << "the board again after the game: " << c.what;
    }
}

TEST(DailyBoard, WithoutABoardTheStreakIsKeptAndTheCardHasItsLineOnly) {
    engine::ScratchFolder scratch("daily-board");
    engine::SettingsStore settings(scratch.path() / "settings.txt");
    drive::DailyBoard alone(settings, nullptr, [] { return kNoon; });
    alone.launched(drive::dailySeed(kToday));
    EXPECT_TRUE(alone.cardLines().empty()) << "no streak yet";
    alone.gameOver(drive::dailySeed(kToday), 3, [] { return std::string("never asked"); });
    EXPECT_EQ(alone.cardLines(), std::vector<std::string>{"Today's game streak: 1 day"});
    EXPECT_TRUE(settings.getString("board_token").empty()) << "no token made without a board";
}

TEST(DailyBoard, TheCardShowsTodaysBoardOnceItCame) {
    engine::ScratchFolder scratch("daily-board");
    engine::SettingsStore settings(scratch.path() / "settings.txt");
    ASSERT_TRUE(drive::saveStreak(settings, {kToday, 2}).ok());
    RecordedBoard board;
    drive::DailyBoard shared(settings, &board, [] { return kNoon; });
    EXPECT_EQ(shared.cardLines(), std::vector<std::string>{"Today's game streak: 2 days"});
    board.lines = {"1.  31  Brave Otter", "You: #1, 31 (Brave Otter)"};
    EXPECT_EQ(shared.cardLines(),
              (std::vector<std::string>{"Today's game streak: 2 days", "Today's board",
                                        "1.  31  Brave Otter", "You: #1, 31 (Brave Otter)"}));
}

} // namespace
