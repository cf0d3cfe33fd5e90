// The two screens as built for each tier: every node of the game screen's board and pop-up in its
// place, the main menu's five buttons, and what each menu button asks of the host.
#include "tests/scenes/GameFixture.hpp"

#include "app/BuildSettings.hpp"
#include "engine/nodes/Sprite.hpp"
#include "layout/MainLayout.hpp"
#include "widgets/LockLayer.hpp"

namespace scenes::testing {
namespace {

// Compares the built screens with the layout tables, then plays a few steps and taps to see them
// change. Screens runs once per tier: a window size is launched, the tier it selects is confirmed,
// and each node's place, size and scale is held against that tier's table. Steps begins with the
// first panels at rest and follows them through an answer, while MenuButtons taps the menu and
// reads the host calls and labels. Nodes are found by tag, by child index or by button order, so
// the order in which a screen adds its children is part of what is checked.
struct TierCase {
    const char* name;
    int width;
    int height;
    int tier;
};

void PrintTo(const TierCase& c, std::ostream* out) {
    *out << c.name << " (" << c.width << "x" << c.height << ")";
}

// Each window size is paired with the tier the application must choose for it. The name becomes
// the end of the test's name.
const TierCase kTiers[] = {{"tier1", 240, 320, 1},
                           {"tier3", 320, 480, 3},
                           {"tier7", 480, 800, 7},
                           {"tier5", 720, 1280, 5}};

std::string frameOf(const engine::Node& node) {
    const auto* sprite = dynamic_cast<const engine::Sprite*>(&node);
    return sprite && sprite->spriteFrame() ? sprite->spriteFrame()->name : "<none>";
}

class Screens : public GameTest, public ::testing::WithParamInterface<TierCase> {};

TEST_P(Screens, TheGameScreensNodesAreInPlace) {
    launch(GetParam().width, GetParam().height);
    ASSERT_EQ(session->app().tier, GetParam().tier);
    GameScene& scene = startGame();
    const GAME_DEF d = ScreenGame::GET_DEFINATION(GetParam().tier);

    struct Expected {
        const char* frame;
        engine::Vec2 position;
        float scale;
        int tag;
        int z;
    };
    const Expected board[] = {
        {"bg.png", d.bgPosition, d.bgScale, -1, 0},
        {"topbg.png", d.scoreBoardPosition, d.topBarScale, -1, 0},
        {"topbg.png", d.bestBoardPosition, d.topBarScale, -1, 0},
        {"cup.png", d.cupPosition, d.topBarScale, -1, 0},
    };
    const auto& children = scene.children();
    ASSERT_GE(children.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(board[i].frame);
        EXPECT_EQ(frameOf(*children[i]), board[i].frame);
        EXPECT_EQ(children[i]->position(), board[i].position);
        EXPECT_FLOAT_EQ(children[i]->scale(), board[i].scale);
        EXPECT_EQ(children[i]->tag(), board[i].tag);
        EXPECT_EQ(children[i]->localZOrder(), board[i].z);
    }
    const engine::Node* apple = scene.getChildByTag(GameScene::kTagApple);
    EXPECT_EQ(frameOf(*apple).rfind("e_", 0), 0u);
    EXPECT_EQ(apple->position(), d.applePosition);
    EXPECT_FLOAT_EQ(apple->scale(), d.creatureScale);
    const engine::Node* worm = scene.getChildByTag(GameScene::kTagWorm);
    EXPECT_EQ(worm->localZOrder(), 10);
    EXPECT_FLOAT_EQ(worm->scale(), d.creatureScale);
    EXPECT_EQ(worm->position().y, d.wormStart.y);

    const struct {
        int tag;
        const DEF_BMP_LABEL& def;
        const char* text;
    } labels[] = {{GameScene::kTagScoreLabel, d.scoreLabel, "0"},
                  {GameScene::kTagBestLabel, d.bestLabel, "0"}};
    for (const auto& expected : labels) {
        const auto* label = scene.getChildByTag<engine::Label>(expected.tag);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->string(), expected.text);
        EXPECT_EQ(label->position(), expected.def.position);
        EXPECT_FLOAT_EQ(label->scale(), expected.def.scale);
        EXPECT_EQ(label->contentSize(), expected.def.size);
        EXPECT_EQ(label->anchorPoint(), expected.def.anchor);
    }

    const LockLayer* lock = scene.getLockLayer();
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->parent(), &scene);
    EXPECT_EQ(lock->localZOrder(), 10000);
    EXPECT_FALSE(lock->isVisible());
    EXPECT_EQ(lock->opacity(), 0);

    const engine::Node* popup = scene.getChildByTag(GameScene::kTagPopup);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->localZOrder(), 20000);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(popup->scale(), 0.0f);
    EXPECT_EQ(popup->contentSize(), d.popupSize);
    EXPECT_EQ(popup->position(), d.popupPosition);
    ASSERT_EQ(popup->children().size(), 4u);
    EXPECT_EQ(frameOf(*popup->children()[0]), "popupbg.png");
    EXPECT_EQ(popup->children()[0]->anchorPoint(), (engine::Vec2{0.0f, 0.0f}));
    const DEF_BUTTON places[] = {d.retryButton, d.closeButton, d.popupScoresButton};
    for (int i = 0; i < 3; ++i) {
        const KAVButton* button = nthButton(*popup, i);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->position(), places[i].position);
        EXPECT_EQ(button->contentSize(), places[i].size);
        EXPECT_EQ(button->scale(), 1.0f);
    }
    EXPECT_EQ(nthButton(*popup, 2)->tag(), GameScene::kTagPopupScores);
    EXPECT_EQ(nthButton(*popup, 2)->getButtonLabel()->string(), "0");

    // The first step's panels, in place once they have slid in.
    session->advance(0.4);
    const engine::Node* answers = scene.getChildByTag(GameScene::panelTag(0));
    const engine::Node* question = scene.getChildByTag(GameScene::panelTag(1));
    ASSERT_NE(answers, nullptr);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(answers->position(), d.answerPanelPosition);
    EXPECT_EQ(question->position(), d.questionPanelPosition);
    EXPECT_FLOAT_EQ(answers->scale(), d.answerPanelScale);
    EXPECT_FLOAT_EQ(question->scale(), d.questionPanelScale);
    for (int k = 0; k < 4; ++k) {
        for (const int base :
             {GameScene::kTagBlueButton, GameScene::kTagGreenButton, GameScene::kTagRedButton}) {
            const auto* button = answers->getChildByTag<KAVButton>(base + k);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->position(), d.answerButtons[static_cast<std::size_t>(k)].position);
            EXPECT_EQ(button->isVisible(), base == GameScene::kTagBlueButton);
            EXPECT_EQ(button->buttonValue, scene.getAnswers()[static_cast<std::size_t>(k)]);
            EXPECT_EQ(button->getButtonLabel()->string(),
                      std::to_string(scene.getAnswers()[static_cast<std::size_t>(k)]));
        }
    }
}

TEST_P(Screens, TheMenuShowsItsFiveButtons) {
    launch(GetParam().width, GetParam().height);
    const Main* menu = session->menu();
    ASSERT_NE(menu, nullptr);
    const MAIN_DEF d = ScreenMain::GET_DEFINATION(GetParam().tier);
    EXPECT_EQ(frameOf(*menu->children()[0]), "mainbg.png");
    EXPECT_EQ(menu->children()[0]->position(), d.bgPosition);
    EXPECT_FLOAT_EQ(menu->children()[0]->scale(), d.bgScale);
    // The index is the button's number on the menu; startGame relies on play being number 1.
    const DEF_BUTTON places[] = {d.scoresButton, d.playButton, d.likeButton, d.commentButton,
                                 d.shareButton};
    for (int i = 0; i < 5; ++i) {
        const KAVButton* button = nthButton(*menu, i);
        ASSERT_NE(button, nullptr) << i;
        EXPECT_EQ(button->position(), places[i].position) << i;
        EXPECT_EQ(button->contentSize(), places[i].size) << i;
        EXPECT_FLOAT_EQ(button->scale(), places[i].scale) << i;
        // Only the scores button has a label, which shows the best score.
        EXPECT_EQ(button->getButtonLabel() != nullptr, i == 0) << i;
    }
    EXPECT_EQ(nthButton(*menu, 0)->getButtonLabel()->string(), "0");
    EXPECT_EQ(session->app().screenState, 1);
    EXPECT_EQ(session->app().currentLayer, menu);
}

// The test framework needs these names to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Tiers, Screens, ::testing::ValuesIn(kTiers),
                         [](const auto& info) { return std::string(info.param.name); });

class Steps : public GameTest {
protected:
    void SetUp() override {
        launch();
        startGame();
        // Lets the first panels finish sliding in, so that each test starts from panels at rest.
        session->advance(0.4);
    }
};

TEST_F(Steps, TheOldPanelsSlideOutAsTheNewOnesSlideIn) {
    GameScene& scene = game();
    const GAME_DEF& d = gGameDef;
    ASSERT_EQ(scene.getPanelCount(), 2);
    const engine::Node* oldAnswers = scene.getChildByTag(GameScene::panelTag(0));
    const engine::Node* oldQuestion = scene.getChildByTag(GameScene::panelTag(1));
    answer(true);
    session->advance(0.2);
    ASSERT_EQ(scene.getPanelCount(), 4);
    const engine::Node* answers = scene.getChildByTag(GameScene::panelTag(2));
    const engine::Node* question = scene.getChildByTag(GameScene::panelTag(3));
    ASSERT_NE(answers, nullptr);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(answers->position().x, d.answerPanelPosition.x - d.panelSlide);
    EXPECT_EQ(question->position().x, d.questionPanelPosition.x - d.panelSlide);
    session->advance(0.1);
    EXPECT_GT(oldAnswers->position().x, d.answerPanelPosition.x);
    EXPECT_GT(oldQuestion->position().x, d.questionPanelPosition.x);
    session->advance(0.1);
    EXPECT_EQ(scene.getChildByTag(GameScene::panelTag(0)), nullptr);
    EXPECT_EQ(scene.getChildByTag(GameScene::panelTag(1)), nullptr);
    session->advance(0.2);
    EXPECT_EQ(answers->position(), d.answerPanelPosition);
    EXPECT_EQ(question->position(), d.questionPanelPosition);
}

TEST_F(Steps, ARightAnswerTurnsGreenAWrongOneShowsRedOverTheBlue) {
    for (const bool right : {true, false}) {
        SCOPED_TRACE(right ? "right" : "wrong");
        const int slot = slotFor(right);
        const engine::Node* panel = blueButton(slot)->parent();
        answer(right);
        EXPECT_EQ(panel->getChildByTag(GameScene::buttonTag(GameScene::kTagBlueButton, slot))
                      ->isVisible(),
                  !right);
        EXPECT_EQ(panel->getChildByTag(GameScene::buttonTag(GameScene::kTagGreenButton, slot))
                      ->isVisible(),
                  right);
        EXPECT_EQ(
            panel->getChildByTag(GameScene::buttonTag(GameScene::kTagRedButton, slot))->isVisible(),
            !right);
        session->advance(0.6);
    }
}

class MenuButtons : public GameTest {};

TEST_F(MenuButtons, EachButtonCallsTheHost) {
    launch();
    Main* menu = session->menu();
    ASSERT_NE(menu, nullptr);
    session->tapNode(*nthButton(*menu, 0));
    // Button 1 is passed over because play would leave the menu.
    session->tapNode(*nthButton(*menu, 2));
    session->tapNode(*nthButton(*menu, 3));
    session->tapNode(*nthButton(*menu, 4));
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{
                               "showLeaderBoard", "showURL " + std::string(app::socialPageLink()),
                               "showURL " + std::string(app::storePageLink()), "openShare 0"}));
}

TEST_F(MenuButtons, PlayLeavesTheMenuOnce) {
    launch();
    Main* menu = session->menu();
    KAVButton* play = nthButton(*menu, 1);
    session->tapNode(*play);
    // The second tap comes before any frame has run, while the menu is still there to receive it.
    session->tapNode(*play);
    session->advance(0.3);
    ASSERT_NE(session->game(), nullptr);
    // A second game would report an opening step of its own and make this 2.
    EXPECT_EQ(count(sim::Event::Kind::Step), 1u);
    EXPECT_EQ(session->app().currentLayer, session->game());
    EXPECT_EQ(session->app().screenState, 2);
}

TEST_F(MenuButtons, ABestScoreTooLongForTheGameShowsOnlyElevenCharacters) {
    launch();
    const std::string forged(100000, '9');
    session->app().saveUserData(forged);
    // The application keeps the whole text; the cut to eleven characters happens only in the
    // labels.
    ASSERT_EQ(session->app().bestScore, forged);
    const GameScene& scene = startGame();
    const auto* best = scene.getChildByTag<engine::Label>(GameScene::kTagBestLabel);
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->string(), "99999999999");
    const auto* popupScores = scene.getChildByTag(GameScene::kTagPopup)
                                  ->getChildByTag<KAVButton>(GameScene::kTagPopupScores);
    ASSERT_NE(popupScores, nullptr);
    EXPECT_EQ(popupScores->getButtonLabel()->string(), "99999999999");
    // The first menu was built before the long score was saved, so going back is what makes a menu
    // that has to show it.
    EXPECT_FALSE(session->backKey());
    session->advance(1.0);
    const Main* menu = session->menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(nthButton(*menu, 0)->getButtonLabel()->string(), "99999999999");
}

} // namespace
} // namespace scenes::testing
