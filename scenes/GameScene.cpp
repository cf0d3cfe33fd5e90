// The game scene: set-up, steps, answers, the worm and the apple, the end and leaving.
#include "scenes/GameScene.hpp"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/GameApp.hpp"
#include "app/ScoreText.hpp"
#include "engine/actions/CallBack.hpp"
#include "engine/actions/CompositeActions.hpp"
#include "engine/actions/FrameAnimation.hpp"
#include "engine/actions/TimedActions.hpp"
#include "engine/nodes/Label.hpp"
#include "engine/nodes/Sprite.hpp"
#include "layout/BmpLabel.hpp"
#include "layout/GameLayout.hpp"
#include "puzzle/SharedCatalogue.hpp"
#include "puzzle/StepQuestion.hpp"
#include "scenes/GameHooks.hpp"
#include "scenes/Main.hpp"
#include "scenes/WormMath.hpp"
#include "widgets/KAVButton.hpp"
#include "widgets/LockLayer.hpp"

using engine::CallBack;
using engine::Delay;
using engine::MoveTo;
using engine::Node;
using engine::RepeatForever;
using engine::ScaleTo;
using engine::Sequence;
using engine::Vec2;

namespace {

constexpr float kTransitionSeconds = 0.15f;
constexpr float kFrameSeconds = 0.1f;

GAME_DEF& def() {
    return gGameDef;
}

std::string decimal(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

// "t_s_%d.png" for 1 to last.
std::vector<std::string> frameNames(const char* pattern, int last) {
    std::vector<std::string> names;
    for (int i = 1; i <= last; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, pattern, i);
        names.emplace_back(name);
    }
    return names;
}

std::unique_ptr<engine::FrameAnimation> animation(const char* pattern, int last) {
    return engine::FrameAnimation::createWithFrameNames(frameNames(pattern, last), kFrameSeconds);
}

engine::Sprite* frameSprite(const char* name) {
    return engine::Sprite::createWithSpriteFrameName(name);
}

// The idle and the panic looks of the apple by stage (1 to 4).
const char* appleFrame(int stage, bool panic) {
    static constexpr const char* kIdle[] = {"e_1.png", "e_i_1.png", "e_i_2.png", "e_i_3.png"};
    static constexpr const char* kPanic[] = {"e_k_1.png", "e_i_1.png", "e_i_2.png", "e_i_3.png"};
    return panic ? kPanic[stage - 1] : kIdle[stage - 1];
}

std::unique_ptr<engine::Action> appleAction(int stage, bool panic, Vec2 at) {
    if (stage == 1) {
        if (panic) {
            return RepeatForever::create(animation("e_k_%d.png", 7));
        }
        return RepeatForever::create(
            Sequence::create(animation("e_%d.png", 5), Delay::create(1.5f)));
    }
    if (!panic) {
        return RepeatForever::create(Sequence::create(
            engine::RotateTo::create(0.3f, -8.0f), engine::RotateTo::create(0.3f, 0.0f),
            engine::RotateTo::create(0.3f, 15.0f), engine::RotateTo::create(0.3f, 0.0f),
            Delay::create(1.5f)));
    }
    const GAME_DEF& d = def();
    return RepeatForever::create(Sequence::create(
        MoveTo::create(0.2f, at + Vec2{0.0f, d.appleHop1}), MoveTo::create(0.2f, at),
        MoveTo::create(0.2f, at + Vec2{0.0f, d.appleHop2}), MoveTo::create(0.2f, at),
        MoveTo::create(0.1f, at + Vec2{0.0f, d.appleHop3}), MoveTo::create(0.2f, at),
        Delay::create(0.0f)));
}

KAVButton* makeButton(GameScene* scene, const char* frame, const DEF_BUTTON& place,
                      void (GameScene::*callback)(Node*), bool hasLabel, const DEF_BMP_LABEL& label,
                      const std::string& text) {
    KAVButton* button = KAVButton::create();
    if (button == nullptr) {
        return nullptr;
    }
    button->initWithFileName(frame, frame, place.size, callback, scene, hasLabel, label,
                             text.c_str(), false);
    button->setPosition(place.position);
    return button;
}

} // namespace

engine::Scene* GameScene::createScene() {
    // The scene first: a game's set-up takes over the application's current layer and the
    // screen's layout, which must stay with the running game when there is no scene to show.
    engine::Scene* scene = engine::Scene::create();
    if (scene == nullptr) {
        return nullptr;
    }
    GameScene* layer = create();
    if (layer == nullptr) {
        return nullptr;
    }
    scene->addChild(layer, 0);
    return scene;
}

GameScene* GameScene::create() {
    return engine::createObject<GameScene>();
}

GameScene::GameScene() = default;

GameScene::~GameScene() {
    // The application must never name a layer that is gone.
    if (GameApp* app = GameApp::instance(); app != nullptr && app->currentLayer == this) {
        app->currentLayer = nullptr;
        app->screenState = 0;
    }
}

bool GameScene::init() {
    srand48(static_cast<long>(scenes::seedTime()));
    if (!initWithColor(engine::Color4B{100, 100, 100, 255})) {
        return false;
    }
    appleStage = 1;
    crawlTime1 = 25;
    crawlTime2 = 20;
    crawlTime3 = 15;
    crawlDuration = 25;
    wrongCount = 0;
    locked = false;

    gGameDef = ScreenGame::GET_DEFINATION();
    const GAME_DEF& d = def();

    GameApp* app = GameApp::instance();
    if (app == nullptr) {
        return false; // a screen of the game runs only inside the game's application
    }
    app->currentLayer = this;
    app->screenState = 2;

    engine::Sprite* background = engine::Sprite::create("bg.png");
    background->setPosition(d.bgPosition);
    background->setScale(d.bgScale);
    addChild(background, 0);
    for (const Vec2 at : {d.scoreBoardPosition, d.bestBoardPosition}) {
        engine::Sprite* board = frameSprite("topbg.png");
        board->setScale(d.topBarScale);
        board->setPosition(at);
        addChild(board, 0);
    }
    engine::Sprite* cup = frameSprite("cup.png");
    cup->setScale(d.topBarScale);
    cup->setPosition(d.cupPosition);
    addChild(cup, 0);

    engine::Sprite* apple = frameSprite("e_1.png");
    apple->setPosition(d.applePosition);
    apple->setScale(d.creatureScale);
    addChild(apple, 0, kTagApple);
    engine::Sprite* worm = frameSprite("t_i_1.png");
    worm->setScale(d.creatureScale);
    worm->setPosition(d.wormStart);
    addChild(worm, 10, kTagWorm);

    score = 0;
    scoreGuard.reset(score);
    addChild(layout::createLabel(d.scoreLabel, decimal(score)), 0, kTagScoreLabel);
    addChild(layout::createLabel(d.bestLabel, app::scoreLabelText(app->getGlobalScore())), 0,
             kTagBestLabel);

    catalogue = &puzzle::sharedCatalogue();

    panelCount = 0;
    levelCategory = 0;
    levelGroup = 0;
    rightCount = 0;

    lockLayer = LockLayer::create();
    lockLayer->setOpacity(0);
    lockLayer->setVisible(false);
    addChild(lockLayer, 10000);

    startNewStep();
    startMoveWormAction();
    startAppleAnimNormal();

    engine::Layer* popup = engine::Layer::create();
    popup->setContentSize(d.popupSize);
    popup->setPosition(d.popupPosition);
    addChild(popup, 20000);
    engine::Sprite* popupBackground = engine::Sprite::create("popupbg.png");
    popupBackground->setAnchorPoint({0.0f, 0.0f});
    popupBackground->setPosition({0.0f, 0.0f});
    popup->addChild(popupBackground, 0);
    popup->addChild(makeButton(this, "button_retry.png", d.retryButton, &GameScene::pressRetry,
                               false, DEF_BMP_LABEL{}, ""),
                    0);
    popup->addChild(makeButton(this, "button_close.png", d.closeButton, &GameScene::pressClose,
                               false, DEF_BMP_LABEL{}, ""),
                    0);
    popup->addChild(makeButton(this, "topscores.png", d.popupScoresButton, &GameScene::pressScores,
                               true, d.popupScoresLabel,
                               std::string(app::scoreLabelText(app->getGlobalScore()))),
                    0, kTagPopupScores);
    popup->setVisible(false);
    popup->setTag(kTagPopup);
    popup->setScale(0.0f);
    return true;
}

// --- Steps ---------------------------------------------------------------------------------

void GameScene::startNewStep() {
    const GAME_DEF& d = def();
    if (Node* old = getChildByTag(panelCount + 999)) {
        old->runAction(
            Sequence::create(MoveTo::create(0.15f, {d.questionPanelPosition.x + d.panelSlide,
                                                    d.questionPanelPosition.y}),
                             CallBack::create([this, old] { endLayer(old); })));
    }
    if (Node* old = getChildByTag(panelCount + 998)) {
        old->runAction(
            Sequence::create(MoveTo::create(0.15f, {d.answerPanelPosition.x + d.panelSlide,
                                                    d.answerPanelPosition.y}),
                             CallBack::create([this, old] { endLayer(old); })));
    }

    const puzzle::StepQuestion step =
        puzzle::buildStepQuestion(catalogue->groups, levelCategory, levelGroup);
    answers.assign(step.answers.begin(), step.answers.end());
    rightAnswer = step.rightAnswer;

    engine::Layer* answerPanel = engine::Layer::create();
    answerPanel->setContentSize(d.answerPanelSize);
    answerPanel->setPosition({d.answerPanelPosition.x - d.panelSlide, d.answerPanelPosition.y});
    answerPanel->setScale(d.answerPanelScale);
    addChild(answerPanel, 0, kTagFirstPanel + panelCount);
    ++panelCount;
    answerPanel->runAction(
        Sequence::create(Delay::create(0.2f), MoveTo::create(0.15f, d.answerPanelPosition)));

    static constexpr struct {
        const char* frame;
        int tag;
        bool visible;
    } kLooks[] = {{"button_blue.png", kTagBlueButton, true},
                  {"button_green.png", kTagGreenButton, false},
                  {"button_red.png", kTagRedButton, false}};
    for (int k = 0; k < 4; ++k) {
        const std::string text = decimal(answers[static_cast<std::size_t>(k)]);
        for (const auto& look : kLooks) {
            KAVButton* button = makeButton(this, look.frame, d.answerButtons[k],
                                           &GameScene::pressAnswer, true, d.answerLabel, text);
            button->buttonValue = answers[static_cast<std::size_t>(k)];
            button->setTag(look.tag + k);
            button->setVisible(look.visible);
            answerPanel->addChild(button, 0);
        }
    }

    engine::Layer* questionPanel = engine::Layer::create();
    questionPanel->setContentSize(d.questionPanelSize);
    questionPanel->setPosition(
        {d.questionPanelPosition.x - d.panelSlide, d.questionPanelPosition.y});
    questionPanel->setTag(kTagFirstPanel + panelCount);
    questionPanel->setScale(d.questionPanelScale);
    engine::Sprite* questionBackground = frameSprite("qbg.png");
    questionBackground->setAnchorPoint({0.5f, 0.5f});
    questionBackground->setPosition(
        {d.questionPanelSize.width * 0.5f, d.questionPanelSize.height * 0.5f});
    questionPanel->addChild(questionBackground);
    addChild(questionPanel, 0);
    ++panelCount;
    questionPanel->runAction(
        Sequence::create(Delay::create(0.2f), MoveTo::create(0.15f, d.questionPanelPosition)));

    const DEF_BMP_LABEL& q = d.questionLabel;
    engine::Label* question = layout::createLabelFromFont(q, step.display);
    question->setAnchorPoint(q.anchor);
    question->setPosition(q.position);
    questionPanel->addChild(question, 0);
    const float width = question->contentSize().width;
    if (width > d.questionMaxWidth) {
        question->setScale(d.questionMaxWidth / width);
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

int GameScene::crawlTimeOfStage() const {
    switch (appleStage) {
    case 1:
        return crawlTime1;
    case 2:
        return crawlTime2;
    case 3:
    case 4:
        return crawlTime3;
    default:
        return 0;
    }
}

void GameScene::moveDifficultyUp() {
    ++rightCount;
    if (rightCount > catalogue->levelPass[static_cast<std::size_t>(levelCategory)]
                                         [static_cast<std::size_t>(levelGroup)]) {
        ++levelGroup;
        rightCount = 0;
    }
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
    if (wrongCount > 3) {
        wrongCount = 0;
        levelGroup = 0;
        if (levelCategory > 0) {
            --levelCategory;
        }
    }
}

void GameScene::planPanic(double seconds) {
    runAction(Sequence::create(Delay::create(static_cast<float>(seconds > 0.0 ? seconds : 0.0)),
                               CallBack::create(this, &GameScene::startAppleAnimPanic)))
        ->setTag(kActionPanic);
}

void GameScene::replanPanic(float crawl, bool atOnceWhenDue) {
    if (applePanics && crawl > 5.0f) {
        startAppleAnimNormal();
    }
    stopActionByTag(kActionPanic);
    // The worm arrives 0.2 + crawl seconds after the answer.
    const double due = 0.2 + static_cast<double>(crawl) - 5.0;
    if (atOnceWhenDue && due <= 0.0) {
        startAppleAnimPanic();
    } else {
        planPanic(due);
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
        for (const int base : {kTagBlueButton, kTagGreenButton, kTagRedButton}) {
            if (auto* button = panel->getChildByTag<KAVButton>(base + k)) {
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
        if (Node* green = panel->getChildByTag(pressed->tag() + 5)) {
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
        if (Node* red = panel->getChildByTag(pressed->tag() + 10)) {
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
        observer->answerGiven({panelCount / 2, pressed->tag() - kTagBlueButton,
                               pressed->buttonValue, correct, score});
    }
}

// --- The worm and the apple ----------------------------------------------------------------

void GameScene::startMoveWormAction() {
    crawlDuration = crawlTimeOfStage();
    Node* worm = getChildByTag(kTagWorm);
    worm->stopActionByTag(kActionWormMove);
    worm->runAction(
            Sequence::create(MoveTo::create(static_cast<float>(crawlDuration), def().wormTarget),
                             CallBack::create(this, &GameScene::endMoveWormAction)))
        ->setTag(kActionWormMove);
    stopActionByTag(kActionPanic);
    planPanic(crawlDuration - 5);
    worm->stopActionByTag(kActionWormCrawl);
    worm->runAction(RepeatForever::create(animation("t_s_%d.png", 12)))->setTag(kActionWormCrawl);
}

void GameScene::endMoveWormAction() {
    locked = true;
    const int bitten = appleStage;
    ++appleStage;
    GAME_DEF& d = def();
    d.wormTarget.x = d.wormTarget.x - static_cast<float>(bitten) * d.biteShift;
    Node* worm = getChildByTag(kTagWorm);
    worm->stopActionByTag(kActionWormMove);
    worm->stopActionByTag(kActionWormCrawl);
    if (scenes::GameObserver* observer = scenes::gameObserver()) {
        observer->bitten(appleStage);
    }
    if (appleStage > 4) {
        worm->runAction(Sequence::create(animation("t_i_%d.png", 6),
                                         CallBack::create(this, &GameScene::endgame)));
        showLockLayer();
        showEndPopup();
        return;
    }
    worm->runAction(Sequence::create(animation("t_i_%d.png", 6),
                                     CallBack::create(this, &GameScene::startAppleAnimNormal),
                                     MoveTo::create(0.2f, d.wormStart),
                                     CallBack::create(this, &GameScene::startMoveWormAction),
                                     CallBack::create(this, &GameScene::unlock)))
        ->setTag(kActionWormMove);
}

void GameScene::startApple(bool panic) {
    if (Node* old = getChildByTag(kTagApple)) {
        old->stopAllActions();
        old->removeFromParentAndCleanup(true);
    }
    applePanics = false;
    if (appleStage < 1 || appleStage > 4) {
        return;
    }
    const GAME_DEF& d = def();
    engine::Sprite* apple = frameSprite(appleFrame(appleStage, panic));
    apple->setPosition(d.applePosition);
    apple->setTag(kTagApple);
    apple->setScale(d.creatureScale);
    addChild(apple, 0);
    apple->runAction(appleAction(appleStage, panic, apple->position()));
    applePanics = panic;
}

void GameScene::startAppleAnimNormal() {
    startApple(false);
}

void GameScene::startAppleAnimPanic() {
    startApple(true);
}

void GameScene::unlock() {
    locked = false;
}

// --- The end and leaving -------------------------------------------------------------------

void GameScene::endgame() {
    if (Node* apple = getChildByTag(kTagApple)) {
        apple->stopAllActions();
        apple->removeFromParentAndCleanup(true);
    }
}

void GameScene::showLockLayer() {
    if (lockLayer != nullptr) {
        lockLayer->setVisible(true);
        lockLayer->runAction(engine::FadeTo::create(0.3f, 155));
    }
}

void GameScene::showEndPopup() {
    GameApp* app = GameApp::instance();
    app->showAd();
    Node* popup = getChildByTag(kTagPopup);
    popup->setVisible(true);
    // A score changed from outside gives way to the one the game counted.
    score = scoreGuard.settle(score);
    const std::string text = decimal(score);
    if (auto* scores = popup->getChildByTag<KAVButton>(kTagPopupScores)) {
        scores->setLabelString(text);
    }
    if (scenes::GameObserver* observer = scenes::gameObserver()) {
        observer->gameOver(score);
    }
    app->saveUserData(text);
    const GAME_DEF& d = def();
    const float overshoot = static_cast<float>(static_cast<double>(d.popupScale) + 0.1);
    popup->runAction(
        Sequence::create(ScaleTo::create(0.2f, overshoot), ScaleTo::create(0.1f, d.popupScale)));
}

void GameScene::closeLockLayer() {
    if (lockLayer != nullptr) {
        lockLayer->setVisible(true);
        lockLayer->runAction(
            Sequence::create(engine::FadeTo::create(0.3f, 255),
                             CallBack::create(this, &GameScene::closeEndLockLayer)));
    }
}

void GameScene::closeEndLockLayer() {
    if (lockLayer != nullptr) {
        lockLayer->setVisible(false);
    }
}

bool GameScene::leaveFor(engine::Scene* next) {
    // The first of retry, close and the back key wins; a screen that cannot be made changes
    // nothing.
    if (leaving || next == nullptr) {
        return false;
    }
    leaving = true;
    // A game that is leaving plays no more: no bite, no score saved during the fade.
    if (Node* worm = getChildByTag(kTagWorm)) {
        worm->stopActionByTag(kActionWormMove);
        worm->stopActionByTag(kActionWormCrawl);
    }
    stopActionByTag(kActionPanic);
    GameApp::instance()->sceneRunner().replaceScene(next, kTransitionSeconds);
    return true;
}

void GameScene::pressRetry(Node*) {
    if (!leaving) {
        (void)leaveFor(createScene());
    }
}

void GameScene::pressClose(Node*) {
    if (!leaving) {
        (void)leaveFor(Main::createScene());
    }
}

void GameScene::pressScores(Node*) {
    GameApp::instance()->showLeaderBoard();
}

void GameScene::close() {
    if (!leaving) {
        GameApp::instance()->showAd();
        (void)leaveFor(Main::createScene());
    }
}
