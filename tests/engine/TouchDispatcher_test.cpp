// Touch dispatch: scene-graph priority, claiming, swallowing, hidden nodes, changes to the tree
// made by the listeners themselves, and the exact-fit mapping of window points.
#include "engine/input/TouchDispatcher.hpp"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/nodes/Layer.hpp"
#include "tests/engine/TestApp.hpp"

namespace engine {
namespace {

// Sends touches into the app's scene runner and checks which listeners heard them. A test builds a
// small tree under the running scene, hangs logging listeners on its nodes, then plays phases by
// hand; the listeners append to one shared log, so the order of its entries is the order in which
// the handlers ran. The latest began, moved or ended touch is also kept, for the tests that look
// at coordinates. Listeners built by the fixture capture it, so they must not be called after it
// is gone.
class TouchTest : public ::testing::Test {
protected:
    void SetUp() override { scene = app.runScene(); }

    // The parent keeps the node alive, so the returned pointer is good only while the node stays
    // in the tree or a RefPtr holds it.
    Node* child(Node* parent, int z = 0) {
        Node* n = Node::create();
        parent->addChild(n, z);
        return n;
    }
    // Logs "name:phase" for every event; claims when `claim` says so.
    std::shared_ptr<TouchListener> listen(Node* node, std::string name, bool claim = true,
                                          bool swallow = false) {
        auto l = std::make_shared<TouchListener>();
        l->setSwallowTouches(swallow);
        // The name is captured by value because the handler runs long after this call has
        // returned. The returned claim decides whether the listener hears the later phases of this
        // touch.
        l->onBegan = [this, name, claim](const Touch& t) {
            log.push_back(name + ":began");
            last = t;
            return claim;
        };
        l->onMoved = [this, name](const Touch& t) {
            log.push_back(name + ":moved");
            last = t;
        };
        l->onEnded = [this, name](const Touch& t) {
            log.push_back(name + ":ended");
            last = t;
        };
        l->onCancelled = [this, name](const Touch&) { log.push_back(name + ":cancelled"); };
        node->addTouchListener(l);
        return l;
    }
    // The point is in window coordinates, and the default id makes successive calls the same
    // finger; tests with several fingers pass their own ids.
    void touch(TouchPhase phase, Vec2 at = {10, 10}, int id = 0) {
        app.sceneRunner().handleTouch(phase, id, at);
    }
    void tap(Vec2 at = {10, 10}) {
        touch(TouchPhase::Began, at);
        touch(TouchPhase::Ended, at);
    }
    // Matches listeners by address and keeps the order of the first list. A listener missing from
    // the name table is skipped, so it would not show up in a comparison.
    static std::vector<std::string>
    order(const std::vector<std::shared_ptr<TouchListener>>& ls,
          const std::vector<std::pair<TouchListener*, std::string>>& names) {
        std::vector<std::string> out;
        for (const auto& l : ls) {
            for (const auto& [p, name] : names) {
                if (p == l.get()) {
                    out.push_back(name);
                }
            }
        }
        return out;
    }

    testing::TestApp app;
    // Set once in SetUp. A test that replaces the scene must not use it after the change, because
    // the old scene is released then.
    Scene* scene = nullptr;
    std::vector<std::string> log;
    Touch last;
};

TEST_F(TouchTest, FrontMostIsOfferedFirst) {
    Node* back = child(scene, 0);
    Node* front = child(scene, 5);
    Node* sameZLater = child(scene, 0);
    Node* behindParent = child(front, -1);
    Node* onFront = child(front, 0);
    const auto names = std::vector<std::pair<TouchListener*, std::string>>{
        {listen(scene, "scene").get(), "scene"},
        {listen(back, "back").get(), "back"},
        {listen(front, "front").get(), "front"},
        {listen(sameZLater, "later").get(), "later"},
        {listen(behindParent, "behind").get(), "behind"},
        {listen(onFront, "onFront").get(), "onFront"},
    };
    // This is the drawing order reversed. Children with a negative z come before their parent and
    // the others after it, with ties in the order of adding: scene, back, later, behind, front,
    // onFront. The listeners were attached in another order, so attachment cannot explain the
    // result.
    EXPECT_EQ(order(TouchDispatcher::listenersInOrder(*scene), names),
              (std::vector<std::string>{"onFront", "front", "behind", "later", "back", "scene"}));
}

TEST_F(TouchTest, ClaimedTouchFollowsOnlyItsClaimants) {
    // It has the higher z and so is asked first. Declining leaves the touch free to go on to the
    // next listener and shuts this one out of the move and the end.
    listen(child(scene, 2), "declines", false);
    listen(child(scene, 1), "claims");
    touch(TouchPhase::Began);
    touch(TouchPhase::Moved, {20, 20});
    touch(TouchPhase::Ended, {30, 30});
    touch(TouchPhase::Moved); // after the end, nobody hears of it
    EXPECT_EQ(log, (std::vector<std::string>{"declines:began", "claims:began", "claims:moved",
                                             "claims:ended"}));
}

TEST_F(TouchTest, SwallowingStopsTheTouchAtTheClaimant) {
    struct Case {
        bool swallow;
        std::vector<std::string> expected;
    };
    // A listener that was never offered the began hears no end either, so swallowing removes both
    // of the back node's entries.
    const Case cases[] = {
        {true, {"front:began", "front:ended"}},
        {false, {"front:began", "back:began", "front:ended", "back:ended"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.swallow);
        log.clear();
        Node* back = child(scene, 1);
        Node* front = child(scene, 2);
        listen(back, "back");
        listen(front, "front", true, c.swallow);
        tap();
        EXPECT_EQ(log, c.expected);
        // Clears away this round's nodes and listeners, which would otherwise hear the next
        // round's tap as well.
        scene->removeAllChildren();
    }
}

TEST_F(TouchTest, HiddenNodeHearsTouchesButItsSubtreeDoesNot) {
    Node* popup = child(scene, 1);
    // Hidden before the touch starts, the node itself is still offered it; only what lies below it
    // is passed over.
    popup->setVisible(false);
    listen(popup, "hidden");
    listen(child(popup), "inside");
    tap();
    EXPECT_EQ(log, (std::vector<std::string>{"hidden:began", "hidden:ended"}));
}

TEST_F(TouchTest, ListenerMayRemoveNodesBehindItOrItsOwnNode) {
    Node* back = child(scene, 1);
    Node* front = child(scene, 2);
    listen(back, "back");
    auto l = std::make_shared<TouchListener>();
    // The local shared_ptr keeps the listener itself alive when its node goes. Capturing by
    // reference is enough, as the tap ends before the locals do.
    l->onBegan = [&](const Touch&) {
        log.push_back("front:began");
        back->removeFromParent();  // released here; must not be called below
        front->removeFromParent(); // and so is the node running this very call
        return true;
    };
    front->addTouchListener(l);
    tap();
    EXPECT_EQ(log, (std::vector<std::string>{"front:began"}));
    EXPECT_TRUE(scene->children().empty());
}

TEST_F(TouchTest, NodeHiddenWhileTheTouchIsOfferedIsNotOfferedIt) {
    // A listener in front hides the pop-up (and another node) in its began handler: the pop-up's
    // button and the other node, behind it, no longer hear the touch.
    Node* popup = child(scene, 1);
    Node* other = child(scene, 1);
    listen(child(popup), "popup button");
    listen(other, "other");
    listen(scene, "scene");
    auto front = std::make_shared<TouchListener>();
    // It declines, so the touch travels on and the scene at the back still claims it. Unlike a
    // node hidden before the touch began, a node hidden at this point is not offered it even on
    // its own listener.
    front->onBegan = [&](const Touch&) {
        log.push_back("front:began");
        popup->setVisible(false);
        other->setVisible(false);
        return false;
    };
    child(scene, 2)->addTouchListener(front);
    tap();
    EXPECT_EQ(log, (std::vector<std::string>{"front:began", "scene:began", "scene:ended"}));
}

TEST_F(TouchTest, NodeLeavingTheStageLosesItsClaimEvenIfItComesBack) {
    Node* button = child(scene);
    listen(button, "button");
    touch(TouchPhase::Began);
    // Keeps the button alive between leaving the tree and being added again, when no parent holds
    // it.
    RefPtr<Node> kept(button);
    button->removeFromParentAndCleanup(false);
    scene->addChild(button); // back on stage before the finger lifts: the claim stays void
    touch(TouchPhase::Ended);
    EXPECT_EQ(log, (std::vector<std::string>{"button:began"}));
}

TEST_F(TouchTest, ACancelFromTheSystemReachesTheClaimant) {
    listen(child(scene), "button");
    touch(TouchPhase::Began);
    touch(TouchPhase::Cancelled);
    EXPECT_EQ(log, (std::vector<std::string>{"button:began", "button:cancelled"}));
}

TEST_F(TouchTest, TouchInFlightAcrossASceneReplacementIsDroppedWithoutAHandlerAndLetGo) {
    // Only a weak reference, so the test does not itself keep the listener alive and the expiry
    // check below can show whether the dispatcher or the old scene still does.
    std::weak_ptr<TouchListener> held = listen(child(scene), "old button");
    touch(TouchPhase::Began);
    EXPECT_EQ(app.sceneRunner().touchDispatcher().trackedTouches(), 1u);
    Scene* next = Scene::create();
    listen(next, "new");
    app.sceneRunner().replaceScene(next, 0.0f);
    (void)app.sceneRunner().tick(1.0 / 60.0);
    EXPECT_EQ(app.sceneRunner().touchDispatcher().trackedTouches(), 0u);
    EXPECT_TRUE(held.expired()); // the old scene and its listener are gone, nothing kept them
    // The new scene's listener was never offered this finger's began, so the rest of the touch
    // must not reach it.
    touch(TouchPhase::Moved);
    touch(TouchPhase::Ended);
    EXPECT_EQ(log, (std::vector<std::string>{"old button:began"}));
}

TEST_F(TouchTest, FingerOnAButtonWhileTheSceneIsReplacedNeverFiresIt) {
    // One finger rests on retry; another taps close, which replaces the scene with the menu.
    // Buttons fire on an end and on a cancel alike.
    int retries = 0;
    const auto button = [this](Vec2 corner, std::function<void()> fire) {
        Node* node = child(scene);
        auto l = std::make_shared<TouchListener>();
        l->setSwallowTouches(true);
        // Only x is tested: a corner at 200 takes points from 200 up to, but not including, 300.
        l->onBegan = [corner](const Touch& t) {
            return t.location.x >= corner.x && t.location.x < corner.x + 100;
        };
        l->onEnded = [fire](const Touch&) { fire(); };
        l->onCancelled = [fire](const Touch&) { fire(); };
        node->addTouchListener(l);
    };
    button({0, 0}, [&] { ++retries; });
    button({200, 0}, [this] { app.sceneRunner().replaceScene(Scene::create(), 0.0f); });
    touch(TouchPhase::Began, {10, 10}, 1);  // on retry, held
    touch(TouchPhase::Began, {210, 10}, 2); // on close
    touch(TouchPhase::Ended, {210, 10}, 2);
    (void)app.sceneRunner().tick(1.0 / 60.0); // the menu comes in
    // The first finger lifts only after its scene has gone. A fresh finger on the same spot, then
    // cancelled, checks that the old button cannot be reached by a new touch either.
    touch(TouchPhase::Ended, {10, 10}, 1);
    touch(TouchPhase::Began, {10, 10}, 3);
    touch(TouchPhase::Cancelled, {10, 10}, 3);
    EXPECT_EQ(retries, 0);
}

TEST_F(TouchTest, ListenerOffTheStageHearsNothing) {
    RefPtr<Node> offstage(Node::create());
    listen(offstage.get(), "offstage");
    listen(scene, "scene");
    tap();
    EXPECT_EQ(log, (std::vector<std::string>{"scene:began", "scene:ended"}));
}

// One mapping: a window of size frame shows an area of size design, and a window point, with y
// growing downwards, should land on a design point, with y growing upwards.
struct FitCase {
    Size frame;
    Size design;
    Vec2 window;
    Vec2 expected;
};

TEST_F(TouchTest, WindowPointsMapToDesignPointsByExactFit) {
    // Each axis scales on its own and y is flipped. For 720 x 1280 shown as 480 x 800, x is 72 *
    // 480 / 720 = 48 and y is 800 - 128 * 800 / 1280 = 720.
    const FitCase cases[] = {
        {{480, 800}, {240, 320}, {0, 0}, {0, 320}},
        {{480, 800}, {240, 320}, {480, 800}, {240, 0}},
        {{480, 800}, {240, 320}, {240, 400}, {120, 160}},
        {{720, 1280}, {480, 800}, {72, 128}, {48, 720}},
        {{320, 480}, {320, 480}, {10, 470}, {10, 10}},
    };
    listen(scene, "scene");
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.window.x << "," << c.window.y);
        GlView* view = app.sceneRunner().glView();
        ASSERT_TRUE(view->setFrameSize(c.frame));
        ASSERT_TRUE(
            view->setDesignResolutionSize(c.design.width, c.design.height, FitPolicy::ExactFit));
        touch(TouchPhase::Began, c.window);
        EXPECT_FLOAT_EQ(last.location.x, c.expected.x);
        EXPECT_FLOAT_EQ(last.location.y, c.expected.y);
        // Two design units expressed in window pixels: with 720 pixels over 480 units the scale is
        // 1.5, so the finger moves 3 pixels. After this first move the previous location is still
        // the starting one.
        touch(TouchPhase::Moved, {c.window.x + 2 * view->scaleX(), c.window.y});
        EXPECT_FLOAT_EQ(last.location.x, c.expected.x + 2);
        EXPECT_EQ(last.startLocation, last.previousLocation);
        // Ends the touch so that the next case can begin afresh with the same id.
        touch(TouchPhase::Ended, c.window);
    }
}

TEST_F(TouchTest, TouchesDuringATransitionAreDropped) {
    listen(scene, "old");
    touch(TouchPhase::Began);
    Scene* next = Scene::create();
    listen(next, "new");
    // The change lasts 0.15 s. After the 0.1 s tick it is still running, so neither scene hears
    // the end or the tap; another 0.1 s passes its end, and the second tap reaches the new scene.
    app.sceneRunner().replaceScene(next, 0.15f);
    (void)app.sceneRunner().tick(0.1);
    touch(TouchPhase::Ended); // the old scene's claim ends unheard
    tap();
    app.advance(0.1);
    tap();
    EXPECT_EQ(log, (std::vector<std::string>{"old:began", "new:began", "new:ended"}));
}

TEST_F(TouchTest, UnusablePointsAndUnknownTouchesAreIgnored) {
    listen(scene, "scene");
    // No began came first, so there is no claim to follow; the same holds for the unknown id 42.
    // The last touch does begin, but its x is not a number.
    touch(TouchPhase::Moved);
    touch(TouchPhase::Ended, {1, 1}, 42);
    touch(TouchPhase::Began, {std::nanf(""), 0});
    EXPECT_TRUE(log.empty());
}

} // namespace
} // namespace engine
