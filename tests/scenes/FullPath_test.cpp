// Whole runs of the scripted player, as krodwell-sim plays them: several games with retries and
// back keys, in the order a player would, every host call and event in its place. Under the
// sanitizer build this is the game's whole path checked for errors and leaks.
#include "tests/scenes/GameFixture.hpp"

#include "tools/sim/ScriptedPlayer.hpp"

namespace scenes::testing {
namespace {

// Feeds command-line options to a scripted player, lets it drive a launched session to its end,
// and then reads the recorded events and host calls. The run helper launches, parses, plays and
// checks that the last event is the exit, which is why the tests can take the end time and text
// from the back of the event list. The one test that must listen while the game is played sets up
// its own session and player, because its listener has to be in place before the player starts.
class FullPath : public GameTest {
protected:
    void run(std::vector<std::string> args) {
        launch();
        const auto options = sim::parseSimOptions(args);
        ASSERT_TRUE(options) << options.error();
        sim::ScriptedPlayer player(*session, *options);
        player.run();
        ASSERT_TRUE(session->finished());
        ASSERT_EQ(session->events().back().kind, sim::Event::Kind::Exit);
    }
    // Final scores in the order the games ended.
    [[nodiscard]] std::vector<int> gameOverScores() const {
        std::vector<int> scores;
        for (const sim::Event& event : eventsOf(sim::Event::Kind::GameOver)) {
            scores.push_back(event.number);
        }
        return scores;
    }
};

TEST_F(FullPath, ThreeGamesByRetryThenTheMenu) {
    run({"--seed", "77", "--answers", "RRWRRRRWRR", "--think", "0.8", "--then",
         "retry,retry,close"});
    // The ten letters hold eight R, so three equal scores also show that the script starts over
    // with each retry.
    EXPECT_EQ(gameOverScores(), (std::vector<int>{8, 8, 8}));
    // Each game over asks for an advertisement, but only the first 8 is a new best; the later ones
    // equal it and are not submitted.
    EXPECT_EQ(hostCalls(),
              (std::vector<std::string>{"showAd", "submitScore 8", "showAd", "showAd"}));
    EXPECT_EQ(session->events().back().text, "8");
    EXPECT_NE(session->menu(), nullptr);
    // A retry is a new game: other questions than the first game's.
    const auto steps = eventsOf(sim::Event::Kind::Step);
    std::vector<std::string> firsts;
    for (const sim::Event& step : steps) {
        // Step number 1 opens a game, so this picks one question per game.
        if (step.step.number == 1) {
            firsts.push_back(step.step.question);
        }
    }
    ASSERT_EQ(firsts.size(), 3u);
    // One chance repeat is allowed; it fails only when all three games open with the same
    // question.
    EXPECT_TRUE(firsts[0] != firsts[1] || firsts[1] != firsts[2]);
}

TEST_F(FullPath, TheSameSeedPlaysTheSameGame) {
    run({"--seed", "5", "--answers", "RWRW", "--then", "retry"});
    // A copy, since the session that owns the events is destroyed next.
    const std::vector<sim::Event> first = session->events();
    session.reset();
    // Both runs use the same settings path. A best score left by the first would change what the
    // second has to submit.
    std::filesystem::remove(settingsFile());
    run({"--seed", "5", "--answers", "RWRW", "--then", "retry"});
    const std::vector<sim::Event>& second = session->events();
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(sim::toJsonLine(first[i]), sim::toJsonLine(second[i])) << i;
    }
}

TEST_F(FullPath, APressWithoutThinkingWaitsForThePanelToSettleInsideTheWindow) {
    // With no time to think the press is due as the step starts, while its panel slides in.
    launch();
    std::vector<std::string> faults;
    session->run().addListener([&](const sim::Event& event) {
        if (event.kind != sim::Event::Kind::Answer) {
            return;
        }
        const GameScene& scene = *session->game();
        const engine::Node* panel = scene.getChildByTag(scene.stepAnswerPanelTag());
        const engine::Node* button = panel ? panel->getChildByTag(GameScene::buttonTag(
                                                 GameScene::kTagBlueButton, event.answer.slot))
                                           : nullptr;
        if (button == nullptr) {
            faults.push_back("no button");
            return;
        }
        const engine::Vec2 at = session->windowPointOf(*button);
        if (panel->numberOfRunningActions() > 0 || at.x < 0.0f || at.x >= 720.0f) {
            faults.push_back("pressed at x " + std::to_string(at.x) + " on a moving panel");
        }
    });
    const auto options = sim::parseSimOptions({"--seed", "4", "--answers", "RWRR", "--think", "0"});
    ASSERT_TRUE(options) << options.error();
    sim::ScriptedPlayer player(*session, *options);
    player.run();
    EXPECT_EQ(count(sim::Event::Kind::Answer), 4u);
    EXPECT_EQ(faults, std::vector<std::string>{});
}

TEST_F(FullPath, BackKeysLeaveTheGameAndThenTheHost) {
    // The second key comes 20 ms after the first, while the game is already being left, and must
    // add nothing; the third finds the menu and ends the run.
    run({"--seed", "9", "--answers", "RRRR", "--back", "3", "--back", "3.02", "--back", "5"});
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{"showAd"}));
    EXPECT_EQ(count(sim::Event::Kind::GameOver), 0u);
    EXPECT_NEAR(session->events().back().t, 5.0, kFrame);
    EXPECT_EQ(session->events().back().text, "0");
}

TEST_F(FullPath, UntilBoundsTheRun) {
    run({"--seed", "3", "--until", "10"});
    // The clock moves in whole frames, so the end may be off by up to one.
    EXPECT_NEAR(session->events().back().t, 10.0, kFrame);
    EXPECT_EQ(count(sim::Event::Kind::Bite), 0u);
}

TEST_F(FullPath, TheSceneDumpShowsTheBoard) {
    // The dump falls due at the very second that ends the run and must still be taken.
    run({"--seed", "3", "--dump-scene", "1", "--until", "1"});
    const auto dumps = eventsOf(sim::Event::Kind::Scene);
    ASSERT_EQ(dumps.size(), 1u);
    const std::string& tree = dumps[0].text;
    // Searching backwards from position 0 can match only there, which makes this a test of the
    // prefix.
    EXPECT_EQ(tree.rfind("{\"kind\": \"Scene\"", 0), 0u) << tree.substr(0, 80);
    // The lock layer is hidden at this time, so the dump has to list invisible nodes too.
    for (const char* part :
         {"\"kind\": \"GameScene\"", "\"frame\": \"bg.png\"", "\"kind\": \"LockLayer\"",
          "\"tag\": 51", "\"text\": \"0\"", "\"kind\": \"KAVButton\"", "=?\""}) {
        EXPECT_NE(tree.find(part), std::string::npos) << part;
    }
}

} // namespace
} // namespace scenes::testing
