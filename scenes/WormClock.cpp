// The clock of the game: the worm crawling to the apple, its bites, and the apple's idle and
// panic looks.
#include "scenes/GameScene.hpp"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/actions/CallBack.hpp"
#include "engine/actions/CompositeActions.hpp"
#include "engine/actions/FrameAnimation.hpp"
#include "engine/actions/TimedActions.hpp"
#include "engine/nodes/Sprite.hpp"
#include "layout/GameLayout.hpp"
#include "scenes/GameHooks.hpp"
#include "scenes/GameSceneParts.hpp"

using engine::CallBack;
using engine::Delay;
using engine::MoveTo;
using engine::Node;
using engine::RepeatForever;
using engine::Sequence;
using engine::Vec2;
using scenes::parts::def;
using scenes::parts::frameSprite;

namespace {

// Runs the game's round as a loop of timed actions: a crawl to wormTarget, a bite, a move back to
// wormStart and the next crawl. startMoveWormAction sets up the crawl, which ends in
// endMoveWormAction; that one advances appleStage and either queues the next crawl or, past stage
// 4, ends the game. Beside the loop a timer on the scene swaps the apple's look 5 seconds before
// the worm arrives. appleStage ties the parts together, as it picks the crawl time, the apple's
// frames and its action.
constexpr float kFrameSeconds = 0.1f;

// "t_s_%d.png" for 1 to last.
std::vector<std::string> frameNames(const char* pattern, int last) {
    std::vector<std::string> names;
    for (int i = 1; i <= last; ++i) {
        // Room for 31 characters; the longest name asked for here, t_s_12.png, has 10. The pattern
        // must hold exactly one %d, since i is the only argument.
        char name[32];
        std::snprintf(name, sizeof name, pattern, i);
        names.emplace_back(name);
    }
    return names;
}

std::unique_ptr<engine::FrameAnimation> animation(const char* pattern, int last) {
    return engine::FrameAnimation::createWithFrameNames(frameNames(pattern, last), kFrameSeconds);
}

// The idle and the panic looks of the apple by stage (1 to 4).
const char* appleFrame(int stage, bool panic) {
    // Indexed by stage - 1, so a stage outside 1 to 4 would read past the tables; startApple
    // returns before it gets here with one.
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
    // Every hop comes back to the absolute point `at`, so the apple does not drift however often
    // the action repeats.
    const GAME_DEF& d = def();
    return RepeatForever::create(Sequence::create(
        MoveTo::create(0.2f, at + Vec2{0.0f, d.appleHop1}), MoveTo::create(0.2f, at),
        MoveTo::create(0.2f, at + Vec2{0.0f, d.appleHop2}), MoveTo::create(0.2f, at),
        MoveTo::create(0.1f, at + Vec2{0.0f, d.appleHop3}), MoveTo::create(0.2f, at),
        Delay::create(0.0f)));
}

} // namespace

// --- The worm and the apple ----------------------------------------------------------------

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

// Does not stop a timer that is already waiting: replanPanic and startMoveWormAction stop
// kActionPanic first, so that only one is pending.
void GameScene::planPanic(double seconds) {
    runAction(Sequence::create(Delay::create(static_cast<float>(seconds > 0.0 ? seconds : 0.0)),
                               CallBack::create(this, &GameScene::startAppleAnimPanic)))
        ->setTag(kActionPanic);
}

// Moves the panic to 5 seconds before the new arrival. A crawl of 12 gives due = 7.2; a crawl of 3
// gives -1.8, which panics inside this call if atOnceWhenDue is set and otherwise through a timer
// of 0 seconds.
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
    // The stage moves on before the observer is told, so the first bite reports 2 and the last one
    // 5. The shift below still uses the stage just bitten.
    ++appleStage;
    GAME_DEF& d = def();
    // Written into the shared definition, so the shifts add up: after bites 1, 2 and 3 the target
    // lies 6 times biteShift to the left.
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
        // runAction only starts the bite animation, so the lock layer and the popup appear while
        // it plays; endgame follows when it is done.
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

// Replaces the apple node instead of changing it, which also drops any tilt or hop that was half
// done. With a stage outside 1 to 4 the old apple goes and none takes its place.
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
    // The position must be set by now, because the panic hops are measured from it.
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
