// The end of a game and leaving the screen: the lock layer, the end-of-game pop-up with its
// retry, close and scores buttons, and the back key.
#include "scenes/GameScene.hpp"

#include <string>

#include "app/GameApp.hpp"
#include "engine/actions/CallBack.hpp"
#include "engine/actions/CompositeActions.hpp"
#include "engine/actions/TimedActions.hpp"
#include "layout/GameLayout.hpp"
#include "scenes/GameHooks.hpp"
#include "scenes/GameSceneParts.hpp"
#include "scenes/Main.hpp"
#include "widgets/KAVButton.hpp"
#include "widgets/LockLayer.hpp"

using engine::CallBack;
using engine::Node;
using engine::ScaleTo;
using engine::Sequence;
using scenes::parts::decimal;
using scenes::parts::def;

namespace {

constexpr float kTransitionSeconds = 0.15f;

} // namespace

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
