// The game scene's set-up: the board, the scores, the apple and the worm, the lock layer, the
// first step and the hidden end-of-game pop-up.
#include "scenes/GameScene.hpp"

#include <cstdlib>
#include <string>

#include "app/GameApp.hpp"
#include "app/ScoreText.hpp"
#include "engine/nodes/Sprite.hpp"
#include "layout/BmpLabel.hpp"
#include "layout/GameLayout.hpp"
#include "puzzle/SharedCatalogue.hpp"
#include "scenes/GameHooks.hpp"
#include "scenes/GameSceneParts.hpp"
#include "widgets/KAVButton.hpp"
#include "widgets/LockLayer.hpp"

using engine::Vec2;
using scenes::parts::decimal;
using scenes::parts::def;
using scenes::parts::frameSprite;
using scenes::parts::makeButton;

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
        // Reached only while this layer is still the current one. A following game or menu has
        // already put itself in currentLayer during its init, and its entry and screenState must
        // survive this destructor.
        app->currentLayer = nullptr;
        app->screenState = 0;
    }
}

bool GameScene::init() {
    // Seeded before startNewStep makes the first draws. The seed counts whole seconds, so two
    // games set up within the same second start from the same seed.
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

    // def() returns a reference to this global, so the layout is filled before anything below
    // places a node by it.
    gGameDef = ScreenGame::GET_DEFINATION();
    const GAME_DEF& d = def();

    GameApp* app = GameApp::instance();
    if (app == nullptr) {
        return false; // a screen of the game runs only inside the game's application
    }
    // Claimed only after the last return of false, so a set-up that fails leaves the application
    // pointing at the layer it had.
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
    // Order 10 draws the worm over the apple and the answer panels, which are all added at 0.
    // Later methods find both creatures by tag.
    addChild(worm, 10, kTagWorm);

    score = 0;
    // The guard has to start from the same value as score, because pressAnswer and showEndPopup
    // take the score through settle.
    scoreGuard.reset(score);
    addChild(layout::createLabel(d.scoreLabel, decimal(score)), 0, kTagScoreLabel);
    addChild(layout::createLabel(d.bestLabel, app::scoreLabelText(app->getGlobalScore())), 0,
             kTagBestLabel);

    // Must be set before startNewStep, which reads the template groups through this pointer.
    catalogue = &puzzle::sharedCatalogue();

    // With 0 here, the first startNewStep looks for old panels under tags 999 and 998, finds none
    // and slides nothing out.
    panelCount = 0;
    levelCategory = 0;
    levelGroup = 0;
    rightCount = 0;

    lockLayer = LockLayer::create();
    lockLayer->setOpacity(0);
    lockLayer->setVisible(false);
    // Order 10000 covers the board but stays below the pop-up at 20000, so the pop-up remains on
    // top when the board is dimmed.
    addChild(lockLayer, 10000);

    // Runs after the catalogue, the difficulty and the counters are set. An observer is told of
    // step 1 from here, before createScene has put this layer into its scene.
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
    // The text set here is the stored global score; showEndPopup finds the button by its tag and
    // replaces the text with the finished game's score.
    popup->addChild(makeButton(this, "topscores.png", d.popupScoresButton, &GameScene::pressScores,
                               true, d.popupScoresLabel,
                               std::string(app::scoreLabelText(app->getGlobalScore()))),
                    0, kTagPopupScores);
    popup->setVisible(false);
    popup->setTag(kTagPopup);
    // Starting from scale 0 lets showEndPopup grow the pop-up slightly past popupScale and settle
    // back to it.
    popup->setScale(0.0f);
    return true;
}
