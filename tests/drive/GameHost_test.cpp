// The hosts' one wiring of the game, headless: keys to the scores card, the extras or the phone's
// keys; the back key to the scores card first; the script waiting under a modal card; the score
// book kept at each game over; today's game and the scores board; and the end of a run.
#include "drive/GameHost.hpp"

#include "drive/DailyGame.hpp"
#include "drive/Day.hpp"
#include "drive/GameEvent.hpp"
#include "drive/JsonReader.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.hpp"
#include "engine/runner/SceneRunner.hpp"
#include "scenes/GameScene.hpp"
#include "scenes/Main.hpp"
#include "tests/engine/ResourceFixtures.hpp"
#include "tools/sim/Session.hpp"

namespace drive {
namespace {

using Kind = HostKey::Kind;

class RecordedBoard final : public BoardConnection {
public:
    void askTicket() override { ++tickets; }
    std::string ticket() override { return "ab12"; }
    void submit(const std::string& body) override { bodies.push_back(body); }
    void refreshBoard(std::int64_t day) override { refreshed.push_back(day); }
    std::vector<std::string> boardLines() override { return lines; }

    int tickets = 0;
    std::vector<std::string> bodies;
    std::vector<std::int64_t> refreshed;
    std::vector<std::string> lines;
};

TEST(PhoneKeys, WithoutTheExtrasTheKeysAreThePhonesSlotsConfirmAndBack) {
    EXPECT_EQ(phoneKeyOf({Kind::Digit, 1})->game, GameKey::Answer1);
    EXPECT_EQ(phoneKeyOf({Kind::Digit, 4})->game, GameKey::Answer4);
    EXPECT_EQ(phoneKeyOf({Kind::Enter})->game, GameKey::Confirm);
    for (const Kind back : {Kind::Backspace, Kind::Escape}) {
        const auto key = phoneKeyOf({back});
        ASSERT_TRUE(key);
        EXPECT_TRUE(key->back);
        EXPECT_FALSE(key->game);
    }
    for (const HostKey none :
         {HostKey{Kind::Digit, 0}, HostKey{Kind::Digit, 5}, HostKey{Kind::Minus},
          HostKey{Kind::Pause}, HostKey{Kind::Mute}, HostKey{Kind::Other}}) {
        EXPECT_FALSE(phoneKeyOf(none)) << static_cast<int>(none.kind) << " " << none.digit;
    }
}

class GameHostTest : public ::testing::Test {
protected:
    // With a board, the run's first game is today's.
    std::unique_ptr<sim::Session> session(bool extras, bool pressPlay = false,
                                          BoardConnection* board = nullptr) {
        sim::SessionConfig config;
        config.windowWidth = 480;
        config.windowHeight = 800;
        config.resources = KRODWELL_RESOURCE_DIR;
        config.settings = folder.path() / ("settings" + std::to_string(++made) + ".txt");
        config.seed = 5;
        config.extras = extras;
        config.scoreBook = folder.path() / ("scores" + std::to_string(made) + ".txt");
        config.wallClock = [this] { return now; };
        config.pressPlay = pressPlay;
        if (board != nullptr) {
            config.seed = todaysSeed(now);
            config.todaysSeed = config.seed;
            config.board = board;
        }
        auto s = std::make_unique<sim::Session>(config);
        EXPECT_TRUE(s->launch());
        if (!pressPlay) {
            s->advance(0.5);
            EXPECT_NE(s->menu(), nullptr);
        }
        return s;
    }
    static void frames(sim::Session& s, int count) {
        for (int i = 0; i < count; ++i) {
            s.frame({1.0 / 60.0, {}, false});
        }
    }

    engine::testing::TempFolder folder;
    int made = 0;
    std::time_t now = 1798113600; // 2026-12-24 12:00 UTC
};

// With the extras and without: the same rules of the scores card.
class GameHostKeys : public GameHostTest, public ::testing::WithParamInterface<bool> {};

TEST_P(GameHostKeys, TheScoresCardTakesEveryKeyAndTheBackKeyClosesItBeforeTheGameSeesIt) {
    auto s = session(GetParam());
    GameHost& host = s->host();
    host.showScores();
    ASSERT_TRUE(host.cards().scoresUp());
    EXPECT_TRUE(host.modalCardUp());
    const std::size_t eventsBefore = s->events().size();
    const std::size_t framesBefore = s->run().replay().frames.size();

    // Enter would press play; under the card it does nothing, and the card stays.
    host.key({Kind::Enter});
    frames(*s, 30);
    EXPECT_TRUE(host.cards().scoresUp());
    EXPECT_NE(s->menu(), nullptr);

    host.key({Kind::Escape});
    const GameHost::FrameResult result = host.frame({1.0 / 60.0, {}, false});
    EXPECT_TRUE(result.back);
    EXPECT_TRUE(result.cardsTook);
    EXPECT_FALSE(host.cards().scoresUp());
    EXPECT_FALSE(s->finished()) << "the back key closed the card, it did not leave the menu";
    EXPECT_EQ(s->events().size(), eventsBefore);
    const std::vector<FrameInput> kept = s->run().replay().frames;
    ASSERT_EQ(kept.size(), framesBefore + 31);
    EXPECT_FALSE(kept.back().back) << "the card's back key is not in the replay";

    // Down, Enter is the game's again: it plays.
    host.key({Kind::Enter});
    frames(*s, 60);
    EXPECT_NE(s->game(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutTheExtras, GameHostKeys, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Extras" : "Phone"; });

TEST_F(GameHostTest, TheScriptWaitsWhileAModalCardIsUpAndTheBookKeepsEachGameDated) {
    auto s = session(true);
    GameHost& host = s->host();
    host.play({"RRW" + std::string(40, 'W'), 0.3, {PopupChoice::Close}, {}});
    host.focusLost();
    ASSERT_TRUE(host.extras()->paused());
    EXPECT_TRUE(host.modalCardUp());
    EXPECT_TRUE(host.scriptedFrame().touches.empty());
    frames(*s, 120);
    EXPECT_NE(s->menu(), nullptr) << "play is not pressed under the pause card";
    EXPECT_FALSE(host.done());

    host.key({Kind::Other}); // resumes
    for (int i = 0; i < 100000 && !host.done(); ++i) {
        s->frame({1.0 / 60.0, {}, false});
    }
    EXPECT_TRUE(host.scriptAtRest());
    ASSERT_NE(host.book(), nullptr);
    ASSERT_EQ(host.book()->best().size(), 1u);
    EXPECT_EQ(host.book()->best()[0].score, 2);
    EXPECT_EQ(host.book()->best()[0].date, formatDate(now));
    EXPECT_EQ(host.book()->justPlayed(), 0u);
    // The card shows the book.
    host.showScores();
    const std::vector<std::string> text = host.cards().scoresText();
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text[1].substr(0, 9), " 1.    2 ");
}

// Today's game with a board: the launch asks for its ticket and the day's board; the game goes
// out as today's and keeps the streak; the scores card shows the streak, then today's board as
// it comes in, and asks for it again while it stays up.
TEST_F(GameHostTest, TodaysGameGoesToTheBoardAndTheScoresCardFollowsTheBoard) {
    RecordedBoard board;
    auto s = session(true, false, &board);
    GameHost& host = s->host();
    const std::int64_t today = dayOf(static_cast<std::int64_t>(now));
    EXPECT_EQ(board.tickets, 1);
    EXPECT_EQ(board.refreshed, std::vector<std::int64_t>{today});
    host.play({"RRW" + std::string(40, 'W'), 0.3, {PopupChoice::Close}, {}});
    for (int i = 0; i < 100000 && !host.done(); ++i) {
        s->frame({1.0 / 60.0, {}, false});
    }
    ASSERT_TRUE(host.scriptAtRest());
    ASSERT_EQ(board.bodies.size(), 1u);
    const auto body = parseFlatJson(board.bodies[0]);
    ASSERT_TRUE(body);
    EXPECT_EQ(std::get<std::string>(body->at("mode")), "daily");
    EXPECT_EQ(std::get<std::string>(body->at("ticket")), "ab12");
    EXPECT_EQ(std::get<std::int64_t>(body->at("score")), 2);
    const std::string replay = std::get<std::string>(body->at("replay"));
    EXPECT_TRUE(replay.find("seed " + std::to_string(todaysSeed(now)) + "\n") != std::string::npos)
        << "the replay of today's game";
    EXPECT_EQ(loadStreak(s->app().settings()).days, 1);

    const auto shows = [&](const std::string& line) {
        const std::vector<std::string> text = host.cards().scoresText();
        return std::find(text.begin(), text.end(), line) != text.end();
    };
    const std::size_t asked = board.refreshed.size();
    host.showScores();
    EXPECT_TRUE(shows("Today's game streak: 1 day"));
    EXPECT_FALSE(shows("Today's board")) << "none came yet";
    EXPECT_EQ(board.refreshed.size(), asked + 1) << "asked for as the card comes up";
    board.lines = {"1.    2  Brave Otter"};
    frames(*s, 1);
    EXPECT_TRUE(shows("Today's board"));
    EXPECT_TRUE(shows("1.    2  Brave Otter"));
    frames(*s, static_cast<int>(DailyBoard::kRefreshSeconds * 60) + 2);
    EXPECT_EQ(board.refreshed.size(), asked + 2) << "asked for again while the card stays";
}

// Today's game starts at once: play is pressed as a finger would, not under a card, and
// nothing more is pressed for the player.
TEST_F(GameHostTest, TodaysGameIsStartedByAPressOfPlayAndThenLeftToThePlayer) {
    auto s = session(true, true);
    GameHost& host = s->host();
    host.focusLost();
    ASSERT_TRUE(host.modalCardUp());
    frames(*s, 120);
    EXPECT_NE(s->menu(), nullptr) << "play is not pressed under the pause card";
    host.key({Kind::Other}); // the card goes
    frames(*s, 120);
    ASSERT_NE(s->game(), nullptr) << "today's game started";
    const auto touches = [&] {
        std::size_t n = 0;
        for (const FrameInput& frame : host.run().replay().frames) {
            n += frame.touches.size();
        }
        return n;
    };
    const std::size_t pressed = touches();
    EXPECT_EQ(pressed, 2u) << "one press: down and up";
    frames(*s, 600);
    EXPECT_EQ(touches(), pressed) << "the game's answers are the player's";
}

// A kept game plays as it was, whatever the window and the keys give meanwhile, and says when
// its frames are all played.
TEST_P(GameHostKeys, AWatchedGameTakesNoInputButItsOwn) {
    std::vector<FrameInput> kept;
    std::string lines;
    {
        auto s = session(GetParam());
        s->host().play({"RRWRW" + std::string(30, 'W'), 0.4, {PopupChoice::Close}, {}});
        while (!s->host().done()) {
            s->frame({1.0 / 60.0, {}, false});
        }
        kept = s->run().replay().frames;
        for (const Event& event : s->events()) {
            lines += toJsonLine(event) + "\n";
        }
    }
    sim::SessionConfig config;
    config.windowWidth = 480;
    config.windowHeight = 800;
    config.resources = KRODWELL_RESOURCE_DIR;
    config.settings = folder.path() / "watch.txt";
    config.seed = 5;
    config.extras = GetParam();
    config.watch = kept;
    sim::Session watch(config);
    ASSERT_TRUE(watch.launch());
    GameHost& host = watch.host();
    FrameInput stray;
    stray.dt = 0.5; // the window's own frames: none of it counts
    stray.touches = {{engine::TouchPhase::Began, 0, {240, 400}},
                     {engine::TouchPhase::Ended, 0, {240, 400}}};
    stray.back = true;
    std::size_t frames = 0;
    while (host.watching()) {
        EXPECT_FALSE(host.watchOver());
        host.key({Kind::Enter});
        host.key({Kind::Escape});
        watch.frame(stray);
        ++frames;
    }
    EXPECT_EQ(frames, kept.size());
    EXPECT_TRUE(host.watchOver());
    std::string watched;
    for (const Event& event : watch.events()) {
        watched += toJsonLine(event) + "\n";
    }
    EXPECT_EQ(watched, lines);
}

} // namespace
} // namespace drive
