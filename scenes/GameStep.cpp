// One step of the game: its question and answer panels sliding in and out, and the answer
// that moves the difficulty, the score and the worm.
#include "scenes/GameScene.hpp"

#include <cstddef>
#include <string>

#include "engine/actions/CallBack.hpp"
#include "engine/actions/CompositeActions.hpp"
#include "engine/actions/TimedActions.hpp"
#include "engine/nodes/Label.hpp"
#include "engine/nodes/Sprite.hpp"
#include "layout/BmpLabel.hpp"
#include "layout/GameLayout.hpp"
#include "puzzle/SharedCatalogue.hpp"
#include "puzzle/StepQuestion.hpp"
#include "scenes/GameHooks.hpp"
#include "scenes/GameSceneParts.hpp"
#include "scenes/QuestionFit.hpp"
#include "scenes/WormMath.hpp"
#include "widgets/KAVButton.hpp"

using engine::CallBack;
using engine::Delay;
using engine::MoveTo;
using engine::Node;
using engine::ScaleTo;
using engine::Sequence;
using scenes::parts::decimal;
using scenes::parts::def;
using scenes::parts::frameSprite;
using scenes::parts::makeButton;

// --- Steps ---------------------------------------------------------------------------------

namespace {

// The three buttons of an answer slot, in the order they are made: the blue one shown, its green
// and red twins hidden at the same place.
struct Look {
    const char* frame;
    int tag;
    bool visible;
};
constexpr Look kLooks[] = {{"button_blue.png", GameScene::kTagBlueButton, true},
                           {"button_green.png", GameScene::kTagGreenButton, false},
                           {"button_red.png", GameScene::kTagRedButton, false}};

// The width of the question's chalkboard picture, the panel's sprite.
float boardWidthOf(const Node& panel) {
    for (const auto& child : panel.children()) {
        if (const auto* board = dynamic_cast<const engine::Sprite*>(child.get())) {
            return board->contentSize().width;
        }
    }
    return 0.0f;
}

engine::Label* questionLabelOf(const Node& panel) {
    for (const auto& child : panel.children()) {
        if (auto* label = dynamic_cast<engine::Label*>(child.get())) {
            return label;
        }
    }
    return nullptr;
}

} // namespace

void GameScene::sendOff(int tag, engine::Vec2 to, std::vector<engine::RefPtr<Node>>& spares) {
    if (Node* old = getChildByTag(tag)) {
        old->runAction(
            Sequence::create(MoveTo::create(0.15f, to), CallBack::create([this, old, &spares] {
                                 const engine::RefPtr<Node> keep(old);
                                 endLayer(old);
                                 spares.push_back(keep);
                             })));
    }
}

engine::RefPtr<engine::Layer> GameScene::answerPanelFor(const std::array<int, 4>& values) {
    const GAME_DEF& d = def();
    engine::RefPtr<Node> spare;
    if (!spareAnswerPanels.empty()) {
        spare = std::move(spareAnswerPanels.back());
        spareAnswerPanels.pop_back();
    }
    const engine::RefPtr<engine::Layer> panel(spare ? static_cast<engine::Layer*>(spare.get())
                                                    : engine::Layer::create());
    panel->setContentSize(d.answerPanelSize);
    panel->setPosition({d.answerPanelPosition.x - d.panelSlide, d.answerPanelPosition.y});
    panel->setScale(d.answerPanelScale);
    if (!spare) {
        return panel; // its buttons are made once it is on the board
    }
    // A panel of a step gone by: its buttons as they were made, with this step's values. The six
    // labels of a slot show one text, laid out once.
    for (int k = 0; k < 4; ++k) {
        const std::string text = decimal(values[static_cast<std::size_t>(k)]);
        const engine::Label* laidOut = nullptr;
        for (const Look& look : kLooks) {
            auto* button = panel->getChildByTag<KAVButton>(buttonTag(look.tag, k));
            if (button == nullptr) {
                continue;
            }
            button->settle();
            button->enabled = true;
            button->buttonValue = values[static_cast<std::size_t>(k)];
            button->setVisible(look.visible);
            laidOut = button->showText(text, laidOut);
        }
    }
    return panel;
}

void GameScene::startNewStep() {
    const GAME_DEF& d = def();
    sendOff(stepQuestionPanelTag(),
            {d.questionPanelPosition.x + d.panelSlide, d.questionPanelPosition.y},
            spareQuestionPanels);
    sendOff(stepAnswerPanelTag(), {d.answerPanelPosition.x + d.panelSlide, d.answerPanelPosition.y},
            spareAnswerPanels);

    const puzzle::StepQuestion step =
        puzzle::buildStepQuestion(catalogue->groups, levelCategory, levelGroup);
    answers.assign(step.answers.begin(), step.answers.end());
    rightAnswer = step.rightAnswer;

    const bool reused = !spareAnswerPanels.empty();
    const engine::RefPtr<engine::Layer> answerPanel = answerPanelFor(step.answers);
    addChild(answerPanel.get(), 0, panelTag(panelCount));
    ++panelCount;
    answerPanel->runAction(
        Sequence::create(Delay::create(0.2f), MoveTo::create(0.15f, d.answerPanelPosition)));
    for (int k = 0; k < 4 && !reused; ++k) {
        const std::string text = decimal(answers[static_cast<std::size_t>(k)]);
        for (const Look& look : kLooks) {
            KAVButton* button = makeButton(this, look.frame, d.answerButtons[k],
                                           &GameScene::pressAnswer, true, d.answerLabel, text);
            button->buttonValue = answers[static_cast<std::size_t>(k)];
            button->setTag(buttonTag(look.tag, k));
            button->setVisible(look.visible);
            answerPanel->addChild(button, 0);
        }
    }

    engine::RefPtr<Node> spare;
    if (!spareQuestionPanels.empty()) {
        spare = std::move(spareQuestionPanels.back());
        spareQuestionPanels.pop_back();
    }
    auto* questionPanel =
        spare ? static_cast<engine::Layer*>(spare.get()) : engine::Layer::create();
    questionPanel->setContentSize(d.questionPanelSize);
    questionPanel->setPosition(
        {d.questionPanelPosition.x - d.panelSlide, d.questionPanelPosition.y});
    questionPanel->setTag(panelTag(panelCount));
    questionPanel->setScale(d.questionPanelScale);
    if (!spare) {
        engine::Sprite* questionBackground = frameSprite("qbg.png");
        questionBackground->setAnchorPoint({0.5f, 0.5f});
        questionBackground->setPosition(
            {d.questionPanelSize.width * 0.5f, d.questionPanelSize.height * 0.5f});
        questionPanel->addChild(questionBackground);
    }
    addChild(questionPanel, 0);
    ++panelCount;
    questionPanel->runAction(
        Sequence::create(Delay::create(0.2f), MoveTo::create(0.15f, d.questionPanelPosition)));

    engine::Label* question = spare ? questionLabelOf(*questionPanel) : nullptr;
    if (question != nullptr) {
        question->setString(step.display);
        question->setScale(1.0f);
    } else {
        const DEF_BMP_LABEL& q = d.questionLabel;
        question = layout::createLabelFromFont(q, step.display);
        question->setAnchorPoint(q.anchor);
        question->setPosition(q.position);
        questionPanel->addChild(question, 0);
    }
    const float scale = scenes::questionScale(question->contentSize().width,
                                              boardWidthOf(*questionPanel), d.questionMaxWidth);
    if (scale < 1.0f) {
        question->setScale(scale);
    }

    if (scenes::GameObserver* observer = scenes::gameObserver()) {
        observer->stepStarted(
            {panelCount / 2, levelCategory, levelGroup, step.display, step.answers, rightAnswer});
    }
}

void GameScene::endLayer(Node* layer) {
    if (layer != nullptr) {
        layer->removeFromParentAndCleanup(true);
    }
}

// --- Answers -------------------------------------------------------------------------------

void GameScene::moveDifficultyUp() {
    ++rightCount;
    // The comparison is strict: with a table entry of 3, the fourth right answer moves on to the
    // next group and restarts the count.
    if (rightCount > catalogue->levelPass[static_cast<std::size_t>(levelCategory)]
                                         [static_cast<std::size_t>(levelGroup)]) {
        ++levelGroup;
        rightCount = 0;
    }
    // The group index may just have grown and is not range-checked, so the groups need an entry,
    // even if empty, after a category's last filled one. Landing on an empty entry opens the next
    // category at group 0; category 7 is the highest reached this way and starts over at its own
    // group 0.
    if (catalogue
            ->groups[static_cast<std::size_t>(levelCategory)][static_cast<std::size_t>(levelGroup)]
            .empty()) {
        levelGroup = 0;
        if (levelCategory <= 6) {
            ++levelCategory;
        }
    }
}

void GameScene::moveDifficultyDown() {
    ++wrongCount;
    // The fourth wrong answer drops one category and returns to group 0; in category 0 only the
    // group falls back. Right answers do not clear the count in moveDifficultyUp, so the four need
    // not come in a row.
    if (wrongCount > 3) {
        wrongCount = 0;
        levelGroup = 0;
        if (levelCategory > 0) {
            --levelCategory;
        }
    }
}

void GameScene::pressAnswer(Node* sender) {
    // A leaving game takes no answer either: its worm would run again and could bite, end the
    // game and save its score while the screen fades out.
    if (locked || leaving) {
        return;
    }
    auto* pressed = dynamic_cast<KAVButton*>(sender);
    Node* panel = sender != nullptr ? sender->parent() : nullptr;
    if (pressed == nullptr || panel == nullptr) {
        return;
    }
    for (int k = 0; k < 4; ++k) {
        for (const Look& look : kLooks) {
            if (auto* button = panel->getChildByTag<KAVButton>(buttonTag(look.tag, k))) {
                button->enabled = false;
            }
        }
    }

    const GAME_DEF& d = def();
    const scenes::WormCourse course{d.wormStart.x, d.wormTarget.x,
                                    static_cast<float>(crawlTimeOfStage())};
    Node* worm = getChildByTag(kTagWorm);
    const bool correct = pressed->buttonValue == rightAnswer;
    if (correct) {
        moveDifficultyUp();
        pressed->setVisible(false);
        if (Node* green = panel->getChildByTag(twinOf(*pressed, kTagGreenButton))) {
            green->setVisible(true);
        }
        runAction(Sequence::create(Delay::create(0.2f),
                                   CallBack::create(this, &GameScene::startNewStep)));

        score = scoreGuard.settle(score) + 1;
        scoreGuard.seal(score);
        if (auto* label = getChildByTag<engine::Label>(kTagScoreLabel)) {
            label->setString(decimal(score));
            const float pulse = static_cast<float>(static_cast<double>(d.scoreLabel.scale) + 0.3);
            label->runAction(Sequence::create(ScaleTo::create(0.2f, pulse),
                                              ScaleTo::create(0.2f, d.scoreLabel.scale)));
        }

        worm->stopActionByTag(kActionWormMove);
        const scenes::WormMove move = scenes::pushBack(course, worm->position().x);
        worm->runAction(Sequence::create(MoveTo::create(0.2f, {move.x, d.wormTarget.y}),
                                         MoveTo::create(move.seconds, d.wormTarget),
                                         CallBack::create(this, &GameScene::endMoveWormAction)))
            ->setTag(kActionWormMove);
        replanPanic(move.seconds, false);
    } else {
        moveDifficultyDown();
        if (Node* red = panel->getChildByTag(twinOf(*pressed, kTagRedButton))) {
            red->setVisible(true);
        }
        runAction(Sequence::create(Delay::create(0.2f),
                                   CallBack::create(this, &GameScene::startNewStep)));

        worm->stopActionByTag(kActionWormMove);
        const scenes::WormMove move = scenes::pullForward(course, worm->position().x);
        if (!move.reaches) {
            worm->runAction(Sequence::create(MoveTo::create(0.2f, {move.x, d.wormTarget.y}),
                                             MoveTo::create(move.seconds, d.wormTarget),
                                             CallBack::create(this, &GameScene::endMoveWormAction)))
                ->setTag(kActionWormMove);
        } else {
            worm->runAction(Sequence::create(MoveTo::create(0.2f, d.wormTarget),
                                             CallBack::create(this, &GameScene::endMoveWormAction)))
                ->setTag(kActionWormMove);
        }
        replanPanic(move.reaches ? 0.0f : move.seconds, true);
    }

    if (scenes::GameObserver* observer = scenes::gameObserver()) {
        observer->answerGiven(
            {panelCount / 2, slotOf(*pressed), pressed->buttonValue, correct, score});
    }
}
