// A step shows again the panels of a step gone by: they must come back as a step makes them,
// whatever happened to them before (pressed, held by a finger while they left).
#include "tests/scenes/GameFixture.hpp"

#include <cstdio>
#include <set>

#include "engine/nodes/Label.hpp"
#include "layout/GameLayout.hpp"

namespace scenes::testing {
namespace {

class StepPanels : public GameTest {
protected:
    engine::Node* panel(int fromLast) {
        return game().getChildByTag(GameScene::panelTag(game().getPanelCount() - fromLast));
    }

    // Every button of the answer panel as a step makes it, showing the step's values.
    void expectFreshAnswerPanel() {
        const engine::Node* answers = panel(2);
        ASSERT_NE(answers, nullptr);
        ASSERT_EQ(answers->children().size(), 12u);
        for (int k = 0; k < 4; ++k) {
            const int value = game().getAnswers()[static_cast<std::size_t>(k)];
            char text[16];
            std::snprintf(text, sizeof text, "%d", value);
            for (const int tag : {GameScene::kTagBlueButton, GameScene::kTagGreenButton,
                                  GameScene::kTagRedButton}) {
                SCOPED_TRACE("slot " + std::to_string(k) + ", tag " + std::to_string(tag + k));
                const auto* button = answers->getChildByTag<KAVButton>(tag + k);
                ASSERT_NE(button, nullptr);
                EXPECT_EQ(button->isVisible(), tag == GameScene::kTagBlueButton);
                EXPECT_TRUE(button->enabled);
                EXPECT_FALSE(button->isPressed());
                EXPECT_EQ(button->buttonValue, value);
                EXPECT_EQ(button->touchListeners().size(), 1u);
                EXPECT_TRUE(button->getButtonSprite()->isVisible());
                EXPECT_FALSE(button->getButtonSpriteH()->isVisible());
                for (const engine::Sprite* picture :
                     {button->getButtonSprite(), button->getButtonSpriteH()}) {
                    EXPECT_EQ(picture->scaleX(), 1.0f);
                    EXPECT_EQ(picture->scaleY(), 1.0f);
                    EXPECT_EQ(picture->numberOfRunningActions(), 0u);
                    const auto* label = picture->getChildByTag<engine::Label>(KAVButton::kLabelTag);
                    ASSERT_NE(label, nullptr);
                    EXPECT_EQ(label->string(), text);
                    EXPECT_EQ(label->contentSize().width, gGameDef.answerLabel.size.width);
                }
            }
        }
    }
};

TEST_F(StepPanels, PanelsOfStepsGoneByComeBackAsAStepMakesThem) {
    launch();
    startGame();
    std::set<const engine::Node*> shown;
    // Right and wrong answers: green and red twins shown, blue ones hidden, all disabled.
    for (const char letter : std::string("RWRRWRWWRR")) {
        session->advance(0.4);
        while (game().isLocked()) {
            session->advance(kFrame);
        }
        expectFreshAnswerPanel();
        shown.insert(panel(2));
        shown.insert(panel(1));
        const auto* question =
            dynamic_cast<const engine::Label*>(panel(1)->children().back().get());
        ASSERT_NE(question, nullptr);
        const float width = question->contentSize().width;
        EXPECT_EQ(question->scale(),
                  width > gGameDef.questionMaxWidth ? gGameDef.questionMaxWidth / width : 1.0f);
        answer(letter == 'R');
        session->advance(0.2);
    }
    // Ten steps and the first: two panels in turn of each kind at most.
    EXPECT_EQ(game().getPanelCount(), 22);
    EXPECT_LE(shown.size(), 8u);
}

TEST_F(StepPanels, AButtonHeldWhileItsPanelLeftComesBackAtRestAndTheOldTouchPressesNothing) {
    launch();
    startGame();
    session->advance(0.4);
    // A second finger rests on a wrong answer while the first answers right.
    const int held = slotFor(false);
    KAVButton* heldButton = blueButton(held);
    session->runner().handleTouch(engine::TouchPhase::Began, 7,
                                  session->windowPointOf(*heldButton));
    EXPECT_TRUE(heldButton->isPressed());
    answer(true);
    const std::size_t answered = count(sim::Event::Kind::Answer);
    // The next step's panel is a new one; the step after shows the held one again, the finger
    // still down.
    session->advance(0.6);
    answer(true);
    session->advance(0.6);
    ASSERT_EQ(heldButton->parent(), panel(2));
    expectFreshAnswerPanel();
    const std::size_t before = count(sim::Event::Kind::Answer);
    EXPECT_EQ(before, answered + 1);
    session->runner().handleTouch(engine::TouchPhase::Ended, 7,
                                  session->windowPointOf(*heldButton));
    session->advance(kFrame);
    EXPECT_EQ(count(sim::Event::Kind::Answer), before);
}

} // namespace
} // namespace scenes::testing
