// A game recorded as the window records it, with frame times that jitter, played back from its
// replay text: the two event streams must match line by line. And the desk keys: touches at the
// buttons they name, only while those buttons are on screen.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "app/GameApp.hpp"
#include "app/ScoreStore.hpp"
#include "drive/KeyTouches.hpp"
#include "drive/Replay.hpp"
#include "drive/ScriptedPlayer.hpp"
#include "engine/resources/SettingsStore.hpp"
#include "scenes/GameScene.hpp"
#include "tests/engine/ResourceFixtures.hpp"
#include "tools/sim/Session.hpp"

namespace drive {
namespace {

// Turns each event into its JSON line, so that two runs compare as text and a difference shows up
// at the line where it begins.
std::vector<std::string> lines(const std::vector<Event>& events) {
    std::vector<std::string> out;
    for (const Event& event : events) {
        out.push_back(toJsonLine(event));
    }
    return out;
}

class DriveRunTest : public ::testing::Test {
protected:
    // The name picks the settings file, name + ".txt" in the shared folder. Sessions with
    // different names in one test therefore do not see each other's settings, and a test can fill
    // the file before launch.
    std::unique_ptr<sim::Session> session(const std::string& name, int width, int height,
                                          std::int64_t seed) {
        sim::SessionConfig config;
        config.windowWidth = width;
        config.windowHeight = height;
        config.resources = KRODWELL_RESOURCE_DIR;
        config.settings = folder.path() / (name + ".txt");
        config.seed = seed;
        return std::make_unique<sim::Session>(config);
    }

    engine::testing::TempFolder folder;
};

TEST_F(DriveRunTest, AGameWithJitteringFramesPlaysBackFromItsReplayLineByLine) {
    // Goes into the file the "window" session uses, before that session exists; the recorded
    // replay must then carry this best score.
    ASSERT_TRUE(app::storeBestScore(folder.path() / "window.txt", "2"));
    auto window = session("window", 480, 800, 1234);
    ASSERT_TRUE(window->launch());
    ScriptedPlayer player(window->run(), {"RRWRRWR", 0.6, {PopupChoice::Retry}, {}});
    KeyTouches keys;
    std::mt19937 jitter(42);
    // Steps between about 8 and 50 ms. The generator's seed is fixed, so a failure can be run
    // again.
    std::uniform_real_distribution<double> step(1.0 / 120.0, 1.0 / 20.0);
    int frames = 0;
    // The frame limit ends the test if the player never comes to rest.
    while (!window->finished() && frames < 20000) {
        FrameInput input = player.nextFrame();
        // A player at the desk too: keys that land wherever the game is.
        if (frames % 97 == 0) {
            // Each 97th frame presses the next of five keys: frame 0 gives key 0, frame 97 key 1,
            // and frame 485 key 0 again.
            keys.press(static_cast<GameKey>(frames / 97 % 5));
        }
        // The keys' touches join the player's in the same list before the frame runs, so both are
        // part of the input that is recorded.
        keys.addTouches(window->runner(), input.touches);
        input.dt = step(jitter);
        window->frame(input);
        ++frames;
        // Checked after the count goes up, because the number of recorded frames must equal frames
        // exactly.
        if (player.atRest()) {
            break;
        }
    }
    // Both runs are finished before their events are read, so the two streams cover the same span.
    window->finish();
    // A copy, because the session it comes from is destroyed before the replay is parsed and
    // played.
    const Replay recorded = window->run().replay();
    EXPECT_EQ(recorded.best, "2");
    EXPECT_EQ(recorded.seed, 1234);
    EXPECT_EQ(recorded.width, 480);
    ASSERT_EQ(recorded.frames.size(), static_cast<std::size_t>(frames));
    const std::vector<std::string> original = lines(window->events());
    // Two game overs prove that the recording goes through a retry and on to the end of a second
    // game.
    ASSERT_GE(std::count_if(
                  original.begin(), original.end(),
                  [](const std::string& l) { return l.find("\"gameover\"") != std::string::npos; }),
              2);
    window.reset();

    const auto replay = parseReplay(formatReplay(recorded), "window.replay");
    ASSERT_TRUE(replay) << replay.error();
    EXPECT_EQ(*replay, recorded); // every number reads back to the same bits
    // The second session has to start from the same state as the first: same best score, window
    // size and seed. The score must be in its file before launch.
    ASSERT_TRUE(app::storeBestScore(folder.path() / "replayed.txt", replay->best));
    auto again = session("replayed", replay->width, replay->height, replay->seed);
    ASSERT_TRUE(again->launch());
    // No player and no keys here: their touches are already in the recorded frames, with the time
    // steps they came with.
    for (const FrameInput& frame : replay->frames) {
        again->frame(frame);
    }
    again->finish();
    const std::vector<std::string> replayed = lines(again->events());
    // Equal lengths are required first, since the loop below indexes both lists.
    ASSERT_EQ(replayed.size(), original.size());
    for (std::size_t i = 0; i < original.size(); ++i) {
        EXPECT_EQ(replayed[i], original[i]) << "line " << i + 1;
    }
}

TEST_F(DriveRunTest, ARunLongerThanAReplayHoldsGoesOnUnrecordedAndSaysSoOnce) {
    auto s = session("long", 720, 1280, 5);
    ASSERT_TRUE(s->launch());
    s->run().setLongestReplay(100);
    ::testing::internal::CaptureStderr();
    for (int i = 0; i < 150; ++i) {
        // The step changes exactly where the recording should stop. The last recorded step being
        // 1/60 then shows that the first 100 frames were kept and none of the later 50.
        s->frame({i < 100 ? 1.0 / 60.0 : 1.0 / 30.0, {}, false});
    }
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(log, "W/drive: the replay holds 100 frames, the most a replay may: the rest of this "
                   "run is not recorded\n");
    // 100 frames of 1/60 s and 50 of 1/30 s make about 3.33 s, so the unrecorded frames still
    // moved the game's clock.
    EXPECT_NEAR(s->time(), 100.0 / 60.0 + 50.0 / 30.0, 1e-9) << "the run goes on";
    const Replay recorded = s->run().replay();
    ASSERT_EQ(recorded.frames.size(), 100u);
    EXPECT_EQ(recorded.frames.back().dt, 1.0 / 60.0);
    const auto read = parseReplay(formatReplay(recorded), "long.replay");
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(*read, recorded);
}

// What a host writes at a game over waits for the tick to end: by then the new best is on disk,
// so a kill during the host's writes never loses it.
TEST_F(DriveRunTest, WhatAHostSavesAtAGameOverComesAfterTheNewBestIsOnDisk) {
    ASSERT_TRUE(app::storeBestScore(folder.path() / "best.txt", "1"));
    auto s = session("best", 480, 800, 77);
    ASSERT_TRUE(s->launch());
    std::vector<std::string> told;
    s->run().addListener([&](const Event& event) {
        if (event.kind == Event::Kind::GameOver) {
            told.push_back("gameover " + std::to_string(event.number));
        }
    });
    s->run().afterGameOver([&](int score) {
        const engine::SettingsStore stored(folder.path() / "best.txt");
        told.push_back("saver " + std::to_string(score) + " on disk " +
                       stored.getString(app::kScoreKey));
    });
    ScriptedPlayer player(s->run(), {"RRRRRRRRWWWW", 0.5, {}, {}});
    for (int frames = 0; frames < 20000 && !player.atRest(); ++frames) {
        s->frame(player.nextFrame());
    }
    ASSERT_EQ(told.size(), 2U) << ::testing::PrintToString(told);
    const std::string score = told[0].substr(std::string("gameover ").size());
    ASSERT_GT(std::stoi(score), 1) << "the game must set a new best";
    EXPECT_EQ(told[1], "saver " + score + " on disk " + score);
}

// With saves after the frame is shown, the frame that ends the game writes nothing; once it is
// shown, the new best goes to disk first, then what the host saves, then what that set.
TEST_F(DriveRunTest, SavesAfterTheFrameIsShownKeepTheBestFirstAndTheirOrder) {
    ASSERT_TRUE(app::storeBestScore(folder.path() / "shown.txt", "1"));
    auto s = session("shown", 480, 800, 77);
    ASSERT_TRUE(s->launch());
    s->run().setSavesAfterShown(true);
    const auto onDisk = [&](const char* key) {
        return engine::SettingsStore(folder.path() / "shown.txt").getString(key, "none");
    };
    std::vector<std::string> told;
    s->run().addListener([&](const Event& event) {
        if (event.kind == Event::Kind::GameOver) {
            told.push_back("gameover " + std::to_string(event.number));
        }
    });
    s->run().afterGameOver([&](int score) {
        told.push_back("saver " + std::to_string(score) + " on disk " + onDisk(app::kScoreKey));
        (void)s->app().settings().setString("after", "set");
    });
    ScriptedPlayer player(s->run(), {"RRRRRRRRWWWW", 0.5, {}, {}});
    for (int frames = 0; frames < 20000 && !player.atRest() && told.size() < 2; ++frames) {
        s->frame(player.nextFrame());
        if (told.size() == 1) {
            EXPECT_EQ(onDisk(app::kScoreKey), "1") << "the frame is not shown yet";
            EXPECT_EQ(told.size(), 1U) << "no saver before the frame is shown";
        }
        s->run().shown();
    }
    ASSERT_EQ(told.size(), 2U) << ::testing::PrintToString(told);
    const std::string score = told[0].substr(std::string("gameover ").size());
    ASSERT_GT(std::stoi(score), 1) << "the game must set a new best";
    EXPECT_EQ(told[1], "saver " + score + " on disk " + score);
    EXPECT_EQ(onDisk("after"), "set");
    EXPECT_FALSE(s->app().settings().hasUnsavedChanges());
}

TEST_F(DriveRunTest, KeysPressButtonsOnlyWhileTheyAreOnScreen) {
    auto s = session("keys", 720, 1280, 5);
    ASSERT_TRUE(s->launch());
    KeyTouches keys;
    const auto frameWith = [&](std::optional<GameKey> key) {
        if (key) {
            keys.press(*key);
        }
        FrameInput input;
        keys.addTouches(s->runner(), input.touches);
        s->frame(input);
        return input.touches;
    };
    (void)frameWith(std::nullopt);
    // An answer key on the menu does nothing; Enter presses play, released a frame later.
    EXPECT_TRUE(frameWith(GameKey::Answer1).empty());
    const auto press = frameWith(GameKey::Confirm);
    ASSERT_EQ(press.size(), 1u);
    EXPECT_EQ(press[0].phase, engine::TouchPhase::Began);
    EXPECT_EQ(press[0].id, KeyTouches::kTouchId);
    const auto release = frameWith(std::nullopt);
    ASSERT_EQ(release.size(), 1u);
    EXPECT_EQ(release[0].phase, engine::TouchPhase::Ended);
    EXPECT_EQ(release[0].window, press[0].window);
    s->advance(0.2);
    ASSERT_NE(s->game(), nullptr);
    // The first panels are still sliding in.
    EXPECT_FALSE(KeyTouches::buttonPoint(s->runner(), GameKey::Answer1));
    EXPECT_FALSE(KeyTouches::buttonPoint(s->runner(), GameKey::Confirm)); // no pop-up yet
    s->advance(0.5);
    // Reading order: the first two keys share the top row, left then right.
    const auto one = KeyTouches::buttonPoint(s->runner(), GameKey::Answer1);
    const auto two = KeyTouches::buttonPoint(s->runner(), GameKey::Answer2);
    const auto three = KeyTouches::buttonPoint(s->runner(), GameKey::Answer3);
    ASSERT_TRUE(one && two && three);
    EXPECT_FLOAT_EQ(one->y, two->y);
    EXPECT_LT(one->x, two->x);
    EXPECT_GT(three->y, one->y);
    int third = -1;
    const engine::Node* panel = s->game()->getChildByTag(s->game()->stepAnswerPanelTag());
    ASSERT_NE(panel, nullptr);
    for (int k = 0; k < 4; ++k) {
        const engine::Node* button =
            panel->getChildByTag(GameScene::buttonTag(GameScene::kTagBlueButton, k));
        ASSERT_NE(button, nullptr);
        if (windowPointOf(s->runner(), *button) == *three) {
            third = k;
        }
    }
    const std::size_t before = s->events().size();
    (void)frameWith(GameKey::Answer3);
    (void)frameWith(std::nullopt);
    ASSERT_GT(s->events().size(), before);
    const Event& answer = s->events()[before];
    ASSERT_EQ(answer.kind, Event::Kind::Answer);
    EXPECT_EQ(answer.answer.step, 1);
    EXPECT_EQ(answer.answer.slot, third);
}

} // namespace
} // namespace drive
