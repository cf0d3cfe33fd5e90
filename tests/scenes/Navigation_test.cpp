// Game over, the pop-up and leaving the game screen: scores stored and submitted, the host's
// calls in order, and every way out taken once.
#include "tests/scenes/GameFixture.hpp"

#include "app/BuildSettings.hpp"

namespace scenes::testing {
namespace {

// Starts a game before each test, moves the virtual clock to a chosen moment around the worm's
// bites, and leaves by the pop-up's buttons or the back key. What happened is read from the
// recorded events, the host calls and the stored settings, while the application's layer pointer
// and screen state show which screen is in charge. Many tests depend on exact moments: the back
// key acts after a 50 ms delay, the fade follows, and an unanswered game is over before 78 s.
class Navigation : public GameTest {
protected:
    void SetUp() override {
        launch();
        startGame();
    }
    // The pop-up's retry (0), close (1) and scores (2) buttons.
    KAVButton* popupButton(int index) {
        // The pop-up belongs to the scene from the start and is only hidden, so its buttons can be
        // found before the game is over.
        return nthButton(*game().getChildByTag(GameScene::kTagPopup), index);
    }
    // One right answer 1 s in sends the worm home: the fourth bite comes 77.6 s after it.
    double scoreOneAndWait() {
        advanceTo(1.0);
        // This is session time, whereas advanceTo counts from setUp and adds it again; callers
        // therefore pass at - setUp plus an offset.
        const double at = session->time();
        answer(true);
        EXPECT_EQ(game().getScore(), 1);
        return at;
    }
    void expectMenuAfterFade() {
        // Long enough for the back key's 50 ms delay and the fade together.
        session->advance(0.3);
        EXPECT_FALSE(session->runner().isInTransition());
        ASSERT_NE(session->menu(), nullptr);
        // The application keeps its own pointer to the layer on show, which has to follow the
        // change of scene. State 1 stands for the menu, 2 for the game and 0 for no layer.
        EXPECT_EQ(session->app().currentLayer, session->menu());
        EXPECT_EQ(session->app().screenState, 1);
    }
};

TEST_F(Navigation, ANewBestIsStoredSubmittedAndShownOnTheNextMenu) {
    const double at = scoreOneAndWait();
    // The 0.6 s after the fourth bite leave the pop-up time to open before its buttons are used.
    advanceTo(at - setUp + 77.6 + 0.6);
    ASSERT_EQ(count(sim::Event::Kind::GameOver), 1u);
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{"showAd", "submitScore 1"}));
    EXPECT_EQ(storedSetting("user_score"), "1");
    // The digest is stored next to the score and must belong to the same text.
    EXPECT_EQ(storedSetting("user_score_hash"), app::scoreDigest("1"));
    EXPECT_EQ(popupButton(2)->getButtonLabel()->string(), "1");
    // The game screen's best label keeps the best of its set-up.
    EXPECT_EQ(game().getChildByTag<engine::Label>(GameScene::kTagBestLabel)->string(), "0");

    session->tapNode(*popupButton(1));
    expectMenuAfterFade();
    EXPECT_EQ(hostCalls().size(), 2u) << "close asks for no advertisement";
    EXPECT_EQ(nthButton(*session->menu(), 0)->getButtonLabel()->string(), "1");
}

TEST_F(Navigation, AGameOfNothingStoresNothing) {
    // With no answer to send the worm home, the fourth bite has come by now.
    advanceTo(78.0);
    ASSERT_EQ(count(sim::Event::Kind::GameOver), 1u);
    EXPECT_EQ(eventsOf(sim::Event::Kind::GameOver)[0].number, 0);
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{"showAd"}));
    EXPECT_EQ(storedSetting("user_score"), "0");
}

TEST_F(Navigation, BackDuringAStepShowsAnAdAndTheMenuAndSavesNothing) {
    play("RR");
    ASSERT_EQ(game().getScore(), 2);
    EXPECT_FALSE(session->backKey());
    // The delay plus one frame: the advertisement has been asked for and the fade has begun but
    // not ended.
    session->advance(0.05 + kFrame);
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{"showAd"}));
    EXPECT_TRUE(session->runner().isInTransition());
    expectMenuAfterFade();
    EXPECT_EQ(storedSetting("user_score"), "0");
    EXPECT_EQ(count(sim::Event::Kind::GameOver), 0u);
}

TEST_F(Navigation, TwoBackPressesWithinFiftyMillisecondsLeaveOnce) {
    EXPECT_FALSE(session->backKey());
    // Two frames are about 33 ms, so the second press arrives before the first one's close has
    // run.
    session->advance(2 * kFrame);
    EXPECT_FALSE(session->backKey());
    expectMenuAfterFade();
    const Main* menu = session->menu();
    // Time enough for a second delayed close, if there were one, to bring in another menu.
    session->advance(0.5);
    EXPECT_EQ(session->menu(), menu) << "a second menu replaced the first";
    EXPECT_FALSE(session->runner().isInTransition());
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{"showAd"}));
}

TEST_F(Navigation, RetryTappedTwiceGivesOneNewGame) {
    advanceTo(78.0);
    // No frame runs between the three taps, so all of them reach the old pop-up before the new
    // game replaces it.
    session->tapNode(*popupButton(0));
    session->tapNode(*popupButton(0));
    session->tapNode(*popupButton(1)); // close after retry: too late
    session->advance(0.3);
    GameScene& fresh = game();
    int firstSteps = 0;
    for (const sim::Event& step : eventsOf(sim::Event::Kind::Step)) {
        firstSteps += step.step.number == 1 ? 1 : 0;
    }
    // One opening step from SetUp's game and one from the retry; a second new game would make it
    // 3.
    EXPECT_EQ(firstSteps, 2);
    EXPECT_EQ(session->app().currentLayer, &fresh);
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{"showAd"}));
    session->advance(0.5);
    EXPECT_EQ(&game(), &fresh);
}

TEST_F(Navigation, RetryStartsAFreshGame) {
    play("RRRRRRR");
    ASSERT_EQ(game().getLevelCategory(), 1);
    // Right answers send the worm home and put off the last bite, so the 78 s of an unanswered
    // game would be too short.
    advanceTo(120.0);
    ASSERT_EQ(count(sim::Event::Kind::GameOver), 1u);
    session->tapNode(*popupButton(0));
    session->advance(0.3);
    const GameScene& fresh = game();
    EXPECT_EQ(fresh.getScore(), 0);
    EXPECT_EQ(fresh.getLevelCategory(), 0);
    EXPECT_EQ(fresh.getLevelGroup(), 0);
    EXPECT_EQ(fresh.getAppleStage(), 1);
    const GAME_DEF table = ScreenGame::GET_DEFINATION(session->app().tier);
    // gGameDef is shared by successive games and the bites move its worm target, so a new game
    // must fill it from the table again.
    EXPECT_EQ(gGameDef.wormTarget, table.wormTarget);
    // The worm has been crawling towards lower x since the new game began, so its place is near
    // the start, not on it.
    EXPECT_LT(table.wormStart.x - fresh.getChildByTag(GameScene::kTagWorm)->position().x, 10.0f);
    // The seven right answers were stored at game over and read when the new board was set up.
    EXPECT_EQ(fresh.getChildByTag<engine::Label>(GameScene::kTagBestLabel)->string(), "7");
}

TEST_F(Navigation, BackDuringTheFadeBeforeTheLastBiteSavesNothing) {
    const double at = scoreOneAndWait();
    const double lastBite = at + 77.6;
    // The close comes 50 ms after the key, which puts the bite's moment about 50 ms later, inside
    // the fade.
    advanceTo(lastBite - setUp - 0.1);
    ASSERT_EQ(count(sim::Event::Kind::Bite), 3u);
    EXPECT_FALSE(session->backKey());
    session->advance(0.5);
    EXPECT_EQ(count(sim::Event::Kind::Bite), 3u);
    EXPECT_EQ(count(sim::Event::Kind::GameOver), 0u);
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{"showAd"}));
    EXPECT_EQ(storedSetting("user_score"), "0");
    ASSERT_NE(session->menu(), nullptr);
}

TEST_F(Navigation, AnAnswerAfterTheBackKeyPlaysNoMore) {
    // The back key's close runs in one frame's tick and the menu takes over in the next, so a
    // tap in between still lands on the board. On slow frames a wrong answer's 0.2 s dash would
    // end inside the fade with the last bite, the game over and its score saved.
    const double at = scoreOneAndWait();
    advanceTo(at - setUp + 77.6 - 3.0);
    ASSERT_EQ(count(sim::Event::Kind::Bite), 3u);
    EXPECT_FALSE(session->backKey());
    // Single frames, to stop in the short gap where the game is leaving but the fade has not
    // begun.
    while (!game().isLeaving()) {
        session->advance(kFrame);
    }
    ASSERT_FALSE(session->runner().isInTransition());
    answer(false);
    // The one counted answer is the right one given at 1 s.
    EXPECT_EQ(count(sim::Event::Kind::Answer), 1u) << "the answer after leaving was taken";
    // Frames of 0.1 s instead of 1/60 s.
    session->advance(0.5, 0.1);
    ASSERT_NE(session->menu(), nullptr);
    EXPECT_EQ(count(sim::Event::Kind::Bite), 3u);
    EXPECT_EQ(count(sim::Event::Kind::GameOver), 0u);
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{"showAd"}));
    EXPECT_EQ(storedSetting("user_score"), "0");
}

TEST_F(Navigation, ThePopupsButtonsTakeNoTouchesDuringTheGame) {
    advanceTo(2.0);
    for (int index = 0; index < 3; ++index) {
        session->tapNode(*popupButton(index));
    }
    session->advance(0.3);
    EXPECT_FALSE(game().isLeaving());
    EXPECT_TRUE(hostCalls().empty());
}

TEST_F(Navigation, TheLockLayerKeepsTouchesFromTheBoard) {
    advanceTo(78.0);
    KAVButton* button = blueButton(0);
    // The button itself would accept a press, so only the lock layer can be what stops the touch.
    ASSERT_TRUE(button->enabled);
    const engine::Vec2 at = session->windowPointOf(*button);
    // Began and Ended are sent separately so that the pressed state can be looked at in between.
    session->runner().handleTouch(engine::TouchPhase::Began, 0, at);
    EXPECT_FALSE(button->isPressed()) << "the touch went through the lock layer";
    session->runner().handleTouch(engine::TouchPhase::Ended, 0, at);
    EXPECT_EQ(count(sim::Event::Kind::Answer), 0u);
}

TEST_F(Navigation, ThePopupsScoresButtonOpensTheLeaderboard) {
    advanceTo(78.0);
    session->tapNode(*popupButton(2));
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{"showAd", "showLeaderBoard"}));
}

TEST_F(Navigation, BackWithThePopupOpenAsksForAnAd) {
    advanceTo(78.0);
    EXPECT_FALSE(session->backKey());
    expectMenuAfterFade();
    // The first comes from the game over and the second from the back key; the close button asks
    // for none.
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{"showAd", "showAd"}));
}

TEST_F(Navigation, TheApplicationNeverNamesALayerThatIsGone) {
    // Ending the runner takes the running scene away, so the pointer to its layer must be cleared
    // with it.
    session->runner().end();
    EXPECT_EQ(session->app().currentLayer, nullptr);
    EXPECT_EQ(session->app().screenState, 0);
    session->app().pressBack(); // with no layer, nothing to run an action on
    EXPECT_TRUE(hostCalls().empty());
}

} // namespace
} // namespace scenes::testing
