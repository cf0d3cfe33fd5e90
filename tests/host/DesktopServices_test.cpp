// The desktop's services a player sees, with the real game headless: the scores card after three
// games (modal: its tap reaches no button below) kept in the data folder, the share text on the
// clipboard with "Copied" for a moment, and notices from another thread.
#include "host/native/DesktopServices.hpp"

#include <SDL2/SDL.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "drive/ScriptedPlayer.hpp"
#include "engine/runner/SceneRunner.hpp"
#include "platform/desktop/Window.hpp"
#include "scenes/Main.hpp"
#include "tests/engine/ResourceFixtures.hpp"
#include "tools/sim/Session.hpp"
#include "widgets/KAVButton.hpp"

namespace host {
namespace {

using drive::formatDate;
using drive::ScoreBook;
using drive::ScoreEntry;
using drive::scoreLines;

TEST(DesktopServicesText, TheShareTextNamesTheBestScore) {
    EXPECT_EQ(shareText("12"), "My best score in Krodwell is 12!");
}

class DesktopServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        desktop::WindowOptions options;
        options.width = 90;
        options.height = 160;
        auto opened = desktop::Window::open(options);
        if (!opened && opened.error().rfind("SDL cannot start its video", 0) == 0) {
            GTEST_SKIP() << opened.error();
        }
        ASSERT_TRUE(opened) << opened.error();
        window = std::move(opened).value();
        sim::SessionConfig config;
        config.windowWidth = 480;
        config.windowHeight = 800;
        config.resources = KRODWELL_RESOURCE_DIR;
        config.settings = folder.path() / "settings.txt";
        config.seed = 5;
        config.scoreBook = folder.path() / ScoreBook::kFileName;
        config.wallClock = [this] { return now; };
        session = std::make_unique<sim::Session>(config);
        ASSERT_TRUE(session->launch());
        services = std::make_unique<DesktopServices>(
            session->host(), [this](const std::string& text, std::string& why) {
                const engine::Status copied = window->setClipboardText(text);
                why = copied.error();
                return copied.ok();
            });
        // What the Java host does with the game's calls.
        session->run().addListener([this](const sim::Event& event) {
            if (event.kind == sim::Event::Kind::GameOver) {
                // The host's wall clock, made up here: a minute a game.
                now = kNoon + 60 * static_cast<std::time_t>(games.size());
                games.push_back({event.number, formatDate(now)});
            } else if (event.kind == sim::Event::Kind::Host && event.call == "showLeaderBoard") {
                services->showScores();
            } else if (event.kind == sim::Event::Kind::Host && event.call == "openShare") {
                std::string why;
                EXPECT_TRUE(services->share(event.text, why)) << why;
            }
        });
    }
    void TearDown() override {
        services.reset();
        session.reset();
    }

    engine::testing::TempFolder folder;
    std::unique_ptr<desktop::Window> window;
    std::unique_ptr<sim::Session> session;
    std::unique_ptr<DesktopServices> services;
    static constexpr std::time_t kNoon = 1798113600; // 2026-12-24 12:00 UTC
    std::time_t now = kNoon;
    std::vector<ScoreEntry> games;
};

TEST_F(DesktopServicesTest,
       TheScoresCardAfterThreeGamesListsThemBestFirstAndItsTapReachesNoButton) {
    // Three games, a few right answers in each, then back to the menu.
    std::string answers = "RRW";
    answers += std::string(40, 'W') + "RW" + std::string(40, 'W') + "RRRRW" + std::string(60, 'W');
    drive::ScriptedPlayer player(
        session->run(),
        {answers,
         0.2,
         {drive::PopupChoice::Retry, drive::PopupChoice::Retry, drive::PopupChoice::Close},
         {}});
    for (int frame = 0; frame < 200000 && !player.atRest(); ++frame) {
        session->frame(player.nextFrame());
    }
    ASSERT_EQ(games.size(), 3u);
    session->advance(0.5);
    ASSERT_NE(session->menu(), nullptr);

    session->tapNode(*sim::nthButton(*session->menu(), 0)); // scores
    ASSERT_TRUE(services->cards().scoresUp());
    EXPECT_TRUE(services->cardsTakeTouches());
    std::vector<ScoreEntry> best = games;
    std::stable_sort(best.begin(), best.end(),
                     [](const ScoreEntry& a, const ScoreEntry& b) { return a.score > b.score; });
    std::vector<std::string> expected{"Best games"};
    for (const std::string& row : scoreLines(best)) {
        expected.push_back(row);
    }
    expected.push_back("Tap to close");
    EXPECT_EQ(services->cards().scoresText(), expected);
    EXPECT_EQ(expected[1].substr(0, 4), " 1. ");

    // A tap on the play button under the card, as the window hands it on: the card takes it
    // and goes, the game (and so its replay) never sees it.
    const std::size_t eventsBefore = session->events().size();
    const engine::Vec2 play = session->windowPointOf(*sim::nthButton(*session->menu(), 1));
    sim::FrameInput input;
    input.touches = {{engine::TouchPhase::Began, 0, play}, {engine::TouchPhase::Ended, 0, play}};
    services->routeTouches(input.touches);
    EXPECT_TRUE(input.touches.empty());
    session->frame(input);
    EXPECT_TRUE(session->run().replay().frames.back().touches.empty());
    EXPECT_FALSE(services->cards().scoresUp());
    // Once it is down, touches are the game's again.
    input.touches = {{engine::TouchPhase::Began, 0, {1, 1}}};
    services->routeTouches(input.touches);
    EXPECT_EQ(input.touches.size(), 1u);
    session->advance(0.5);
    EXPECT_NE(session->menu(), nullptr);
    EXPECT_EQ(session->events().size(), eventsBefore);
    // Kept in the data folder's own file for the next start.
    EXPECT_EQ(ScoreBook(folder.path() / ScoreBook::kFileName).best().size(), 3u);
}

TEST_F(DesktopServicesTest, ShareCopiesTheShareTextAndSaysCopiedForAMoment) {
    session->advance(0.3);
    session->tapNode(*sim::nthButton(*session->menu(), 4)); // share
    EXPECT_EQ(window->clipboardText(), "My best score in Krodwell is 0!");
    EXPECT_EQ(services->cards().noticeText(), (std::vector<std::string>{"Copied"}));
    EXPECT_FALSE(services->cardsTakeTouches()) << "a notice takes no touch";
    session->advance(drive::HostCards::kNoticeSeconds + 0.1);
    EXPECT_FALSE(services->cards().noticeUp());
}

TEST_F(DesktopServicesTest, ANoticeFromAnotherThreadShowsAtTheNextFrame) {
    std::thread opener([this] { services->queueNotice("Page not opened"); });
    opener.join();
    EXPECT_FALSE(services->cards().noticeUp());
    services->frame();
    EXPECT_EQ(services->cards().noticeText(), (std::vector<std::string>{"Page not opened"}));
}

TEST_F(DesktopServicesTest, TheBackKeyClosesTheScoresCardFirst) {
    EXPECT_FALSE(services->back());
    services->showScores();
    EXPECT_EQ(services->cards().scoresText()[1], "No points scored yet");
    EXPECT_TRUE(services->back());
    EXPECT_FALSE(services->cards().scoresUp());
}

} // namespace
} // namespace host
