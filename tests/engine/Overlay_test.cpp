// The overlay's cards: drawn after the scene in a group of their own and only while up; a modal
// card takes every touch (a touch the scene held ends unheard), a card that only shows takes
// none; their actions run on the runner's clock.
#include "engine/runner/Overlay.hpp"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/actions/TimedActions.hpp"
#include "engine/nodes/Layer.hpp"
#include "engine/runner/SceneRunner.hpp"
#include "tests/engine/TestApp.hpp"

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class OverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = app.runScene();
        scene->addChild(ColorLayer::create({1, 0, 0, 255}));
        scene->addTouchListener(listener("scene"));
    }
    SceneRunner& runner() { return app.sceneRunner(); }
    const DrawList& frame() {
        return static_cast<HeadlessBackend&>(runner().renderBackend()).lastFrame();
    }
    // A listener that claims every touch and notes each phase it hears as "who:phase".
    std::shared_ptr<TouchListener> listener(const std::string& who) {
        auto made = std::make_shared<TouchListener>();
        made->onBegan = [this, who](const Touch&) {
            heard.push_back(who + ":began");
            return true;
        };
        made->onEnded = [this, who](const Touch&) { heard.push_back(who + ":ended"); };
        made->onCancelled = [this, who](const Touch&) { heard.push_back(who + ":cancelled"); };
        made->setSwallowTouches(true);
        return made;
    }
    ColorLayer* card(std::uint8_t mark) {
        ColorLayer* made = ColorLayer::create({mark, 0, 0, 255}, {10, 10});
        made->addTouchListener(listener("card" + std::to_string(mark)));
        return made;
    }
    void tap() {
        runner().handleTouch(TouchPhase::Began, 0, {5, 5});
        runner().handleTouch(TouchPhase::Ended, 0, {5, 5});
    }

    testing::TestApp app;
    Scene* scene = nullptr;
    std::vector<std::string> heard;
};

TEST_F(OverlayTest, CardsAreDrawnAfterTheSceneInAGroupOfTheirOwnOnlyWhileUp) {
    (void)runner().tick(kFrame);
    const DrawList alone = frame();
    ASSERT_EQ(alone.groups.size(), 1u);
    ColorLayer* first = card(7);
    ColorLayer* second = card(8);
    runner().overlay().show(first);
    runner().overlay().show(second, false);
    (void)runner().tick(kFrame);
    ASSERT_EQ(frame().groups.size(), 2u);
    EXPECT_EQ(frame().groups[0], alone.groups[0]);
    EXPECT_EQ(frame().groups[1], (DrawGroup{1, 2, 1.0f}));
    ASSERT_EQ(frame().quads.size(), 3u);
    EXPECT_EQ(frame().quads[1].color.r, 7);
    EXPECT_EQ(frame().quads[2].color.r, 8);
    // Shown again, a card comes to the front.
    runner().overlay().show(first);
    (void)runner().tick(kFrame);
    EXPECT_EQ(frame().quads[2].color.r, 7);
    // The scene's tree never holds a card.
    EXPECT_EQ(scene->children().size(), 1u);
    runner().overlay().hide(first);
    runner().overlay().hide(second);
    EXPECT_FALSE(runner().overlay().hasCards());
    (void)runner().tick(kFrame);
    EXPECT_EQ(frame(), alone);
}

TEST_F(OverlayTest, AModalCardTakesEveryTouchAndACardThatOnlyShowsTakesNone) {
    ColorLayer* notice = card(2);
    runner().overlay().show(notice, false);
    EXPECT_FALSE(runner().overlay().isModal());
    tap();
    EXPECT_EQ(heard, (std::vector<std::string>{"scene:began", "scene:ended"}));
    heard.clear();
    ColorLayer* help = card(3);
    runner().overlay().show(help);
    EXPECT_TRUE(runner().overlay().isModal());
    tap(); // the notice lies in front, but only the modal card hears it
    EXPECT_EQ(heard, (std::vector<std::string>{"card3:began", "card3:ended"}));
    heard.clear();
    // Even a point outside the card, and during a cross-fade of the scenes.
    runner().replaceScene(Scene::create(), 0.5f);
    (void)runner().tick(kFrame);
    ASSERT_TRUE(runner().isInTransition());
    runner().handleTouch(TouchPhase::Began, 1, {400, 700});
    runner().handleTouch(TouchPhase::Ended, 1, {400, 700});
    EXPECT_EQ(heard, (std::vector<std::string>{"card3:began", "card3:ended"}));
    app.advance(1.0);
    heard.clear();
    runner().overlay().hide(help);
    runner().overlay().hideAll();
    EXPECT_FALSE(runner().overlay().isUp(notice));
    runner().runningScene()->addTouchListener(listener("next"));
    tap();
    EXPECT_EQ(heard, (std::vector<std::string>{"next:began", "next:ended"}));
}

TEST_F(OverlayTest, ATouchHeldAcrossACardGoingUpOrDownReachesOnlyWhereItBegan) {
    // Began on the scene, a card goes up: its end is heard by nobody.
    runner().handleTouch(TouchPhase::Began, 0, {5, 5});
    ColorLayer* pause = card(4);
    runner().overlay().show(pause);
    runner().handleTouch(TouchPhase::Ended, 0, {5, 5});
    EXPECT_EQ(heard, (std::vector<std::string>{"scene:began"}));
    heard.clear();
    // Began on the card, the card goes down before it ends: the scene hears nothing of it.
    runner().handleTouch(TouchPhase::Began, 0, {5, 5});
    runner().overlay().hide(pause);
    runner().handleTouch(TouchPhase::Ended, 0, {5, 5});
    EXPECT_EQ(heard, (std::vector<std::string>{"card4:began"}));
    heard.clear();
    tap();
    EXPECT_EQ(heard, (std::vector<std::string>{"scene:began", "scene:ended"}));
}

TEST_F(OverlayTest, ACardsActionsRunOnTheVirtualClockAndStopWhenItGoesDown) {
    ColorLayer* notice = card(5);
    notice->setOpacity(0);
    notice->runAction(FadeTo::create(1.0f, 200));
    runner().overlay().show(notice, false);
    app.advance(0.5);
    EXPECT_NEAR(notice->opacity(), 100, 2);
    const RefPtr<Node> kept(notice);
    runner().overlay().hide(notice);
    EXPECT_EQ(notice->numberOfRunningActions(), 0u);
    runner().overlay().show(nullptr); // refused with a line, nothing else
    EXPECT_FALSE(runner().overlay().hasCards());
}

} // namespace
} // namespace engine
