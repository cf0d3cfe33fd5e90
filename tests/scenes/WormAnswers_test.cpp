// Answers move the worm: pushed back by right answers, pulled on by wrong ones, the apple's panic
// planned again each time, and nothing at all while a bite holds the board.
#include "tests/scenes/GameFixture.hpp"

#include "engine/nodes/Sprite.hpp"

namespace scenes::testing {
namespace {

class WormAnswers : public GameTest {
protected:
    void SetUp() override {
        launch();
        startGame();
    }
    std::string appleFrame() {
        const auto* apple =
            dynamic_cast<const engine::Sprite*>(game().getChildByTag(GameScene::kTagApple));
        return apple && apple->spriteFrame() ? apple->spriteFrame()->name : "<none>";
    }
    // Answers now and returns the answer's time.
    double answerNow(bool right) {
        const std::size_t before = count(sim::Event::Kind::Answer);
        answer(right);
        EXPECT_EQ(count(sim::Event::Kind::Answer), before + 1);
        return session->time();
    }
    double firstBite() {
        const auto bites = eventsOf(sim::Event::Kind::Bite);
        return bites.empty() ? -1.0 : bites.front().t;
    }
};

TEST_F(WormAnswers, APressDuringABiteChangesNothing) {
    advanceTo(25.1);
    ASSERT_TRUE(game().isLocked());
    KAVButton* button = blueButton(slotFor(true));
    session->tapNode(*button);
    EXPECT_EQ(count(sim::Event::Kind::Answer), 0u);
    EXPECT_TRUE(button->enabled);
    EXPECT_EQ(game().getScore(), 0);
    EXPECT_EQ(game().getPanelCount(), 2);
    advanceTo(25.8 + kFrame);
    ASSERT_FALSE(game().isLocked());
    answerNow(true);
    EXPECT_EQ(game().getScore(), 1);
    EXPECT_FALSE(button->enabled);
}

TEST_F(WormAnswers, ARightAnswerNearHomeGivesTheFullCrawl) {
    advanceTo(1.0);
    const double at = answerNow(true);
    session->advance(0.2 + kFrame);
    const engine::Node* worm = game().getChildByTag(GameScene::kTagWorm);
    EXPECT_NEAR(worm->position().x, gGameDef.wormStart.x, 1.0f);
    advanceTo(27.0);
    EXPECT_NEAR(firstBite(), at + 0.2 + 25.0, kFrame);
}

TEST_F(WormAnswers, AWrongAnswerWithinFiveSecondsBitesAtOnce) {
    advanceTo(21.0);
    const double at = answerNow(false);
    session->advance(kFrame);
    EXPECT_EQ(appleFrame(), "e_k_1.png") << "the panic restarts at once";
    session->advance(0.3);
    EXPECT_NEAR(firstBite(), at + 0.2, kFrame);
}

TEST_F(WormAnswers, AWrongAnswerFarFromTheAppleReplansThePanic) {
    // r = 20 at 5 s: t = 15, the bite 15.2 s after the answer and the panic 5 s before it.
    advanceTo(5.0);
    const double at = answerNow(false);
    session->advance(10.1);
    EXPECT_EQ(appleFrame().rfind("e_k_", 0), std::string::npos) << "panics too early";
    session->advance(0.2);
    EXPECT_EQ(appleFrame().rfind("e_k_", 0), 0u);
    advanceTo(22.0);
    EXPECT_NEAR(firstBite(), at + 0.2 + 15.0, 2 * kFrame);
}

TEST_F(WormAnswers, AWrongAnswerLeavingLessThanFiveSecondsPanicsAtOnce) {
    // r = 7 at 18 s: t = 2, the worm dashes on and arrives 2.2 s after the answer.
    advanceTo(18.0);
    ASSERT_EQ(appleFrame().rfind("e_k_", 0), std::string::npos);
    const double at = answerNow(false);
    EXPECT_EQ(appleFrame(), "e_k_1.png");
    advanceTo(22.0);
    EXPECT_NEAR(firstBite(), at + 0.2 + 2.0, 2 * kFrame);
}

TEST_F(WormAnswers, ARightAnswerAtThreeSecondsCalmsTheApple) {
    advanceTo(22.0);
    ASSERT_EQ(appleFrame().rfind("e_k_", 0), 0u);
    const double at = answerNow(true);
    EXPECT_EQ(appleFrame(), "e_1.png") << "idle again";
    session->advance(2.1);
    EXPECT_EQ(appleFrame().rfind("e_k_", 0), std::string::npos);
    session->advance(0.2);
    EXPECT_EQ(appleFrame().rfind("e_k_", 0), 0u) << "panics again 2.2 s after the answer";
    advanceTo(32.0);
    // r was 3 (within a frame), so t = 7.
    EXPECT_NEAR(firstBite(), at + 0.2 + 7.0, 2 * kFrame);
}

TEST_F(WormAnswers, ThePanicStartsWithFiveSecondsOfCrawlLeftAndAnyLongerLeaveCalmsIt) {
    // t = 25 after the answer at 1 s: the worm arrives 25.2 s later.
    advanceTo(1.0);
    const double at = answerNow(true);
    session->advance(20.1);
    EXPECT_EQ(appleFrame().rfind("e_k_", 0), std::string::npos) << "panics with 5.1 s left";
    session->advance(0.15);
    EXPECT_EQ(appleFrame().rfind("e_k_", 0), 0u) << "no panic with 4.95 s left";
    // r is 4.9 or so: t = 8.9 leaves more than 5 s, and the apple is idle again.
    answerNow(true);
    EXPECT_EQ(appleFrame(), "e_1.png");
    session->advance(4.0);
    EXPECT_EQ(appleFrame().rfind("e_k_", 0), std::string::npos)
        << "the panic comes back only with 5 s left";
    session->advance(0.3);
    EXPECT_EQ(appleFrame().rfind("e_k_", 0), 0u);
    session->advance(5.0);
    EXPECT_NEAR(firstBite(), at + 25.2 + 0.2 + 4.0, 3 * kFrame) << "the bite moves by 4.2 s";
}

TEST_F(WormAnswers, ARightAnswerWithinOneSecondRestartsThePanic) {
    advanceTo(24.35);
    ASSERT_NE(appleFrame(), "e_k_1.png");
    const engine::Node* worm = game().getChildByTag(GameScene::kTagWorm);
    const float remaining = (worm->position().x - gGameDef.wormTarget.x) /
                            (gGameDef.wormStart.x - gGameDef.wormTarget.x) * 25.0f;
    ASSERT_LE(remaining, 1.0f);
    const double at = answerNow(true);
    EXPECT_EQ(appleFrame().rfind("e_k_", 0), 0u) << "not calmed";
    session->advance(kFrame);
    EXPECT_EQ(appleFrame(), "e_k_1.png") << "the panic starts again from its first frame";
    advanceTo(31.0);
    EXPECT_NEAR(firstBite(), at + 0.2 + remaining + 4.0, 2 * kFrame);
}

} // namespace
} // namespace scenes::testing
