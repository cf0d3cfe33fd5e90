// The hosts' scores card over the real game, headless: its rows, the touches it takes while it is
// up (the game and its replay never see them), and the back key, which closes it first.
#include "drive/HostCards.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "drive/DailyBoard.hpp"
#include "drive/GameView.hpp"
#include "engine/nodes/Label.hpp"
#include "engine/resources/SettingsStore.hpp"
#include "engine/runner/SceneRunner.hpp"
#include "scenes/Main.hpp"
#include "tests/engine/ResourceFixtures.hpp"
#include "tools/sim/Session.hpp"
#include "widgets/KAVButton.hpp"

namespace drive {
namespace {

class HostCardsTest : public ::testing::Test {
protected:
    void SetUp() override {
        sim::SessionConfig config;
        config.windowWidth = 480;
        config.windowHeight = 800;
        config.resources = KRODWELL_RESOURCE_DIR;
        config.settings = folder.path() / "settings.txt";
        config.seed = 5;
        session = std::make_unique<sim::Session>(config);
        ASSERT_TRUE(session->launch());
        session->advance(0.5);
        ASSERT_NE(session->menu(), nullptr);
        cards = std::make_unique<HostCards>(session->runner());
    }
    void TearDown() override {
        cards.reset();
        session.reset();
    }

    engine::testing::TempFolder folder;
    std::unique_ptr<sim::Session> session;
    std::unique_ptr<HostCards> cards;
};

TEST_F(HostCardsTest, TheCardListsTheBookBestFirstWithARowANumberAndADate) {
    std::vector<ScoreEntry> best;
    for (int i = 0; i < 10; ++i) {
        best.push_back({120 - 13 * i, "2026-12-24 10:0" + std::to_string(i)});
    }
    cards->showScores(best);
    const std::vector<std::string> text = cards->scoresText();
    ASSERT_EQ(text.size(), 12u);
    EXPECT_EQ(text.front(), "Best games");
    EXPECT_EQ(text[1], " 1.  120   2026-12-24 10:00");
    EXPECT_EQ(text[10], "10.    3   2026-12-24 10:09");
    EXPECT_EQ(text.back(), "Tap to close");

    EXPECT_FALSE(cards->markedRow());

    cards->showScores({});
    EXPECT_EQ(cards->scoresText(),
              (std::vector<std::string>{"Best games", "No points scored yet", "Tap to close"}));

    // The streak and today's board under the book, the player's rank too below a top three.
    const std::vector<std::string> more = {"Today's game streak: 3 days", "Today's board",
                                           "1.  31  Brave Otter",         "2.  17  Calm Lynx",
                                           "3.  12  Quiet Owl",           "You: #4, 9 (Kind Hare)"};
    cards->showScores(best, more);
    const std::vector<std::string> withMore = cards->scoresText();
    ASSERT_EQ(withMore.size(), 18u);
    EXPECT_EQ(std::vector<std::string>(withMore.begin() + 11, withMore.begin() + 17), more);
}

// Games of 0 points are no best games; the one just played is marked where it stands.
TEST_F(HostCardsTest, TheCardLeavesOutGamesOfNoPointsAndMarksTheGameJustPlayed) {
    const std::vector<ScoreEntry> best = {
        {9, "2026-12-24 10:00"}, {4, "2026-12-24 10:05"}, {0, "2026-12-24 10:06"}};
    struct Case {
        std::optional<std::size_t> justPlayed;
        std::optional<std::size_t> marked;
    };
    const Case cases[] = {
        {1, 1}, {0, 0}, {2, std::nullopt}, {std::nullopt, std::nullopt}, {7, std::nullopt}};
    for (const Case& c : cases) {
        cards->showScores(best, {}, c.justPlayed);
        EXPECT_EQ(cards->scoresText(),
                  (std::vector<std::string>{"Best games", " 1.    9   2026-12-24 10:00",
                                            " 2.    4   2026-12-24 10:05", "Tap to close"}));
        EXPECT_EQ(cards->markedRow(), c.marked);
    }
    cards->showScores({{0, "2026-12-24 10:06"}}, {}, 0);
    EXPECT_EQ(cards->scoresText(),
              (std::vector<std::string>{"Best games", "No points scored yet", "Tap to close"}));
    EXPECT_FALSE(cards->markedRow());
}

TEST_F(HostCardsTest, WhileUpItTakesTheTouchesOfAFrameAndATapOrTheBackKeyTakesItDown) {
    EXPECT_FALSE(cards->back()) << "no card to close";
    cards->showScores({{7, "2026-12-24 10:00"}});
    ASSERT_TRUE(cards->takeTouches());
    const std::size_t eventsBefore = session->events().size();

    // A tap on the play button under the card: the card's, and out of the frame.
    const engine::Vec2 play = session->windowPointOf(*nthButton(*session->menu(), 1));
    FrameInput input;
    input.touches = {{engine::TouchPhase::Began, 1, play}, {engine::TouchPhase::Ended, 1, play}};
    cards->routeTouches(input.touches);
    EXPECT_TRUE(input.touches.empty());
    session->frame(input);
    EXPECT_FALSE(cards->scoresUp());
    EXPECT_TRUE(session->run().replay().frames.back().touches.empty());

    // Down, the touches are the game's again; the back key closes the card before anything else.
    input.touches = {{engine::TouchPhase::Began, 1, play}};
    cards->routeTouches(input.touches);
    EXPECT_EQ(input.touches.size(), 1u);
    cards->showScores({});
    EXPECT_TRUE(cards->back());
    EXPECT_FALSE(cards->scoresUp());
    EXPECT_FALSE(cards->takeTouches());

    session->advance(0.5);
    EXPECT_NE(session->menu(), nullptr) << "the game never started";
    EXPECT_EQ(session->events().size(), eventsBefore);
}

TEST_F(HostCardsTest, KeysAreTheScoresCardsWhileItIsUpAndNotAnotherModalCards) {
    EXPECT_FALSE(cards->takeKey(false));
    EXPECT_FALSE(cards->takeKey(true)) << "nothing up: the back key is the game's";

    cards->showScores({});
    EXPECT_TRUE(cards->takeKey(false));
    EXPECT_TRUE(cards->scoresUp()) << "a key other than back leaves it up";
    EXPECT_TRUE(cards->takeKey(true));
    EXPECT_FALSE(cards->scoresUp());

    // A modal card of somebody else's (the pause card, say) takes the touches, not the keys:
    // its owner takes it down on a key.
    engine::RefPtr<engine::Node> other(engine::Node::create());
    session->runner().overlay().show(other.get());
    ASSERT_TRUE(cards->takeTouches());
    EXPECT_FALSE(cards->takeKey(false));
    EXPECT_FALSE(cards->takeKey(true));
    session->runner().overlay().hide(other.get());
}

// The label of the overlay whose text is `text`, if one is up.
const engine::Node* labelOf(const engine::Node& node, const std::string& text) {
    if (const auto* label = dynamic_cast<const engine::Label*>(&node);
        label != nullptr && label->string() == text) {
        return label;
    }
    for (const auto& child : node.children()) {
        if (const engine::Node* found = labelOf(*child, text)) {
            return found;
        }
    }
    return nullptr;
}

TEST_F(HostCardsTest, TodaysLineStartsTodaysGameOnlyForATapOnIt) {
    int started = 0;
    cards->onTodaysGame = [&started] { ++started; };
    const std::vector<ScoreEntry> best = {{9, "2026-12-24 10:00"}};
    const engine::Node& overlay = session->runner().overlay().root();
    const struct {
        const char* what;
        bool onToday; // the tap's place: today's line, else the title
        int started;
    } cases[] = {{"a tap on today's line", true, 1}, {"a tap beside it", false, 0}};
    for (const auto& c : cases) {
        started = 0;
        cards->showScores(best);
        EXPECT_EQ(cards->scoresText(),
                  (std::vector<std::string>{"Best games", "Today's game (D)",
                                            " 1.    9   2026-12-24 10:00", "Tap to close"}));
        const engine::Node* target =
            labelOf(overlay, c.onToday ? "Today's game (D)" : "Best games");
        ASSERT_NE(target, nullptr);
        const engine::Vec2 at = windowPointOf(session->runner(), *target);
        std::vector<TouchInput> touches = {{engine::TouchPhase::Began, 1, at},
                                           {engine::TouchPhase::Ended, 1, at}};
        cards->routeTouches(touches);
        EXPECT_FALSE(cards->scoresUp()) << c.what;
        EXPECT_EQ(started, c.started) << c.what;
    }
}

// Today's board as the hosts keep it on the card: asked for when the card comes up and every
// ten seconds while it stays, and drawn as soon as it is in.
TEST_F(HostCardsTest, TodaysBoardIsAskedForWhileTheCardIsUpAndDrawnAsItComesIn) {
    class Board final : public BoardConnection {
    public:
        void askTicket() override {}
        std::string ticket() override { return {}; }
        void submit(const std::string&) override {}
        void refreshBoard(std::int64_t) override { ++asked; }
        std::vector<std::string> boardLines() override { return lines; }
        int asked = 0;
        std::vector<std::string> lines;
    } board;
    engine::SettingsStore settings(folder.path() / "settings.txt");
    DailyBoard daily(settings, &board, [] { return std::time_t{1'800'000'000}; });
    daily.cardFrame(60.0, *cards);
    EXPECT_EQ(board.asked, 0) << "no card, no asking";

    daily.cardShown();
    cards->showScores({}, daily.cardLines());
    EXPECT_EQ(board.asked, 1);
    board.lines = {"1.  12  Brave Otter"};
    daily.cardFrame(1.0 / 60, *cards);
    EXPECT_EQ(cards->scoresText(),
              (std::vector<std::string>{"Best games", "No points scored yet", "Today's board",
                                        "1.  12  Brave Otter", "Tap to close"}));
    for (int frame = 0; frame < 600; ++frame) {
        daily.cardFrame(1.0 / 60, *cards);
    }
    EXPECT_EQ(board.asked, 2) << "again after ten seconds";
}

TEST_F(HostCardsTest, NewLinesUnderTheBestGamesRedrawTheCardOnlyWhileItIsUp) {
    const std::vector<ScoreEntry> best = {{9, "2026-12-24 10:00"}, {4, "2026-12-24 10:05"}};
    cards->showScores(best, {"Today's game streak: 1 day"}, 1);
    cards->updateMore({"Today's game streak: 1 day", "Today's board", "1.  9  Brave Otter"});
    EXPECT_EQ(cards->scoresText(),
              (std::vector<std::string>{"Best games", " 1.    9   2026-12-24 10:00",
                                        " 2.    4   2026-12-24 10:05", "Today's game streak: 1 day",
                                        "Today's board", "1.  9  Brave Otter", "Tap to close"}));
    EXPECT_EQ(cards->markedRow(), 1u) << "the game just played stays marked";
    cards->closeScores();
    cards->updateMore({"Today's board"});
    EXPECT_FALSE(cards->scoresUp()) << "a card that is down stays down";
}

} // namespace
} // namespace drive
