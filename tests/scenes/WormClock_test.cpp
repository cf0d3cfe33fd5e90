// The worm as the game's clock with no answers given: the bites, the apple's looks by stage, the
// moves of the worm's target, and the end of the game.
#include "tests/scenes/GameFixture.hpp"

#include "engine/nodes/Sprite.hpp"
#include "layout/GameLayout.hpp"
#include "widgets/LockLayer.hpp"

namespace scenes::testing {
namespace {

std::string frameOf(const engine::Node* node) {
    const auto* sprite = dynamic_cast<const engine::Sprite*>(node);
    return sprite && sprite->spriteFrame() ? sprite->spriteFrame()->name : "<none>";
}

class WormClock : public GameTest {
protected:
    engine::Node* apple() { return game().getChildByTag(GameScene::kTagApple); }
};

TEST_F(WormClock, BitesComeAtTheirTimesEachWithinOneFrame) {
    launch();
    startGame();
    advanceTo(79.0);
    const auto bites = eventsOf(sim::Event::Kind::Bite);
    ASSERT_EQ(bites.size(), 4u);
    const double expected[] = {25.0, 45.8, 61.6, 77.4};
    for (std::size_t i = 0; i < bites.size(); ++i) {
        EXPECT_NEAR(bites[i].t - setUp, expected[i], kFrame) << "bite " << i + 1;
        EXPECT_EQ(bites[i].number, static_cast<int>(i) + 2);
    }
    const auto over = eventsOf(sim::Event::Kind::GameOver);
    ASSERT_EQ(over.size(), 1u);
    EXPECT_NEAR(over[0].t, bites[3].t, 1e-9);
}

TEST_F(WormClock, TheFourthBiteLocksTheBoardAndShowsThePopup) {
    launch();
    startGame();
    advanceTo(77.3);
    GameScene& scene = game();
    engine::Node* popup = scene.getChildByTag(GameScene::kTagPopup);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_FALSE(scene.getLockLayer()->isVisible());
    advanceTo(77.4 + kFrame);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_TRUE(scene.getLockLayer()->isVisible());
    EXPECT_TRUE(scene.isLocked());
    EXPECT_EQ(scene.getAppleStage(), 5);
    // The apple stays while the bite plays and goes with its end; the pop-up settles.
    EXPECT_NE(apple(), nullptr);
    advanceTo(78.2);
    EXPECT_EQ(apple(), nullptr);
    EXPECT_FLOAT_EQ(popup->scale(), gGameDef.popupScale);
    EXPECT_EQ(scene.getLockLayer()->opacity(), 155);
}

TEST_F(WormClock, TheAppleFollowsTheStageTable) {
    launch();
    startGame();
    // The idle animation runs over "e_1.png" to "e_5.png".
    EXPECT_EQ(frameOf(apple()).size(), 7u);
    EXPECT_EQ(frameOf(apple()).rfind("e_", 0), 0u);
    advanceTo(19.95);
    EXPECT_EQ(frameOf(apple()).rfind("e_", 0), 0u);
    EXPECT_EQ(frameOf(apple()).find("e_k_"), std::string::npos) << "panics too early";
    advanceTo(20.0 + kFrame);
    EXPECT_EQ(frameOf(apple()).rfind("e_k_", 0), 0u) << "panics 5 s before the first bite";

    // Stage by stage: idle rocking after the bite, hopping from 5 s before the next one.
    struct Stage {
        double bite;  // seconds after the set-up
        double crawl; // of the next crawl
        const char* frame;
    };
    const Stage stages[] = {
        {25.0, 20.0, "e_i_1.png"}, {45.8, 15.0, "e_i_2.png"}, {61.6, 15.0, "e_i_3.png"}};
    for (const Stage& stage : stages) {
        advanceTo(stage.bite + 0.7);
        EXPECT_EQ(frameOf(apple()), stage.frame);
        const float start = apple()->rotation();
        advanceTo(stage.bite + 0.9);
        EXPECT_NE(apple()->rotation(), start) << "rocks after the bite at " << stage.bite;
        EXPECT_EQ(apple()->position(), gGameDef.applePosition);

        const double panic = stage.bite + 0.8 + stage.crawl - 5.0;
        advanceTo(panic - 0.05);
        EXPECT_EQ(apple()->position(), gGameDef.applePosition) << "calm before " << panic;
        advanceTo(panic + 0.1);
        EXPECT_EQ(frameOf(apple()), stage.frame);
        EXPECT_GT(apple()->position().y, gGameDef.applePosition.y) << "hops";
        EXPECT_EQ(apple()->rotation(), 0.0f);
    }
}

TEST_F(WormClock, EachBiteMovesTheTargetFurtherIntoTheApple) {
    launch();
    startGame();
    const GAME_DEF table = ScreenGame::GET_DEFINATION(session->app().tier);
    const double bites[] = {25.0, 45.8, 61.6};
    const float shifts[] = {1.0f, 3.0f, 6.0f};
    for (int i = 0; i < 3; ++i) {
        advanceTo(bites[i] + 0.1);
        EXPECT_FLOAT_EQ(gGameDef.wormTarget.x, table.wormTarget.x - shifts[i] * table.biteShift);
        EXPECT_EQ(gGameDef.wormTarget.y, table.wormTarget.y);
    }
    // Home again and crawling within 0.8 s of the bite.
    advanceTo(61.6 + 0.8 + kFrame);
    const engine::Node* worm = game().getChildByTag(GameScene::kTagWorm);
    EXPECT_LT(worm->position().x, table.wormStart.x);
    EXPECT_FALSE(game().isLocked());
    EXPECT_EQ(game().getCrawlDuration(), 15);
}

} // namespace
} // namespace scenes::testing
