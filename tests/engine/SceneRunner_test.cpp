// The scene runner: scene changes with and without a cross-fade, requests made from call-backs,
// the tick's guards, the draw list and the autorelease pool.
#include "engine/runner/SceneRunner.hpp"

#include <array>
#include <cmath>
#include <thread>

#include <gtest/gtest.h>

#include "engine/actions/CallBack.hpp"
#include "engine/actions/CompositeActions.hpp"
#include "engine/actions/TimedActions.hpp"
#include "engine/nodes/Layer.hpp"
#include "tests/engine/TestApp.hpp"

namespace engine {
namespace {

// Drives a scene runner tick by tick on a headless back end and looks at what each step leaves
// behind: the running scene, the time, the last draw list and which scenes are gone. A replacement
// is only a request until a later tick carries it out, so tests ask, tick and then check. Scenes
// report their end through flags in the fixture, which shows when the last reference is dropped.
// The closing tests move launch and ticks to another thread, because only the thread that launched
// may tick.
constexpr double kFrame = 1.0 / 60.0;

// Tells when it is destroyed.
class ProbeScene : public Scene {
public:
    // Points to a flag of the test, which must outlive the scene because the destructor writes to
    // it. Null means that nobody is watching.
    bool* destroyed = nullptr;
    ~ProbeScene() override {
        if (destroyed != nullptr) {
            *destroyed = true;
        }
    }
};

class SceneRunnerTest : public ::testing::Test {
protected:
    // `gone` outlives the application, so scenes released at its end can still report.
    ProbeScene* probe(bool& destroyed, Color4B color = {}) {
        // Until a test hands the scene to the runner or holds it in a RefPtr, only the pool owns
        // it, and the next tick drains the pool.
        ProbeScene* scene = createObject<ProbeScene>();
        scene->destroyed = &destroyed;
        scene->addChild(ColorLayer::create(color));
        return scene;
    }
    SceneRunner& runner() { return app.sceneRunner(); }
    const DrawList& frame() {
        return static_cast<HeadlessBackend&>(runner().renderBackend()).lastFrame();
    }

    // Has to stay declared before app: members are destroyed in reverse order, and scenes that end
    // with the application still write here.
    std::array<bool, 3> gone{};
    testing::TestApp app;
};

TEST_F(SceneRunnerTest, CrossFadeRunsBothScenesThenReleasesTheOldOne) {
    ProbeScene* old = probe(gone[0], {255, 0, 0, 255});
    runner().runWithScene(old);
    Node* mover = old->children().front().get();
    // 60 units in one second make one unit a tick, so x counts the ticks in which this scene's
    // actions ran.
    mover->runAction(MoveTo::create(1.0f, {60, 0}));
    (void)runner().tick(kFrame);

    ProbeScene* next = probe(gone[1], {0, 0, 255, 255});
    runner().replaceScene(next, 0.15f);
    EXPECT_EQ(runner().runningScene(), old); // not before the next tick
    (void)runner().tick(kFrame);
    EXPECT_EQ(runner().runningScene(), next);
    EXPECT_TRUE(runner().isInTransition());
    EXPECT_TRUE(old->isRunning());
    EXPECT_TRUE(next->isRunning());
    ASSERT_EQ(frame().quads.size(), 2u); // old below, new above, fading across
    EXPECT_EQ(frame().quads[0].color, (Color3B{255, 0, 0}));
    EXPECT_EQ(frame().quads[1].color, (Color3B{0, 0, 255}));
    ASSERT_EQ(frame().groups.size(), 2u);
    // The tick that makes the change already counts towards the fade: 1/60 s of 0.15 s is one
    // ninth, so the old scene still dominates.
    EXPECT_GT(frame().groups[0].opacity, frame().groups[1].opacity);
    EXPECT_EQ(frame().groups[0].blend, GroupBlend::CrossFadeFrom);
    EXPECT_EQ(frame().groups[1].blend, GroupBlend::CrossFadeTo);

    // The change was tick 1 of the fade. Ticks 2 to 8 bring it to 8/60 s, about 0.133 s, just
    // short of its end.
    for (int i = 2; i < 9; ++i) {
        (void)runner().tick(kFrame);
    }
    EXPECT_TRUE(runner().isInTransition());
    EXPECT_FALSE(gone[0]);
    // One tick before the change and eight during the fade make nine units.
    EXPECT_FLOAT_EQ(mover->position().x, 9.0f); // the old scene's actions went on
    (void)runner().tick(kFrame);                // 0.15 s after the change
    EXPECT_FALSE(runner().isInTransition());
    EXPECT_TRUE(gone[0]);
    EXPECT_FALSE(gone[1]);
    ASSERT_EQ(frame().quads.size(), 1u);
    EXPECT_EQ(frame().quads[0].opacity, 255);
    ASSERT_EQ(frame().groups.size(), 1u);
    EXPECT_EQ(frame().groups[0].opacity, 1.0f);
    EXPECT_EQ(frame().groups[0].blend, GroupBlend::Over);
}

TEST_F(SceneRunnerTest, CrossFadeGroupsEachSceneWholeWithItsOwnOpacity) {
    // Two overlapping quads a scene: every quad keeps its own opacity, so a scene drawn whole
    // hides what it covers, and only the two groups fade, one into the other.
    const auto twoLayers = [this](bool& destroyed, std::uint8_t red) {
        // probe() already adds a full-size layer at opacity 255; the small layer at 200 comes on
        // top, so the quads of a scene alternate 255, 200.
        ProbeScene* scene = probe(destroyed, {red, 0, 0, 255});
        scene->addChild(ColorLayer::create({red, 0, 0, 200}, {10, 10}));
        return scene;
    };
    runner().runWithScene(twoLayers(gone[0], 1));
    (void)runner().tick(kFrame);
    ASSERT_EQ(frame().groups.size(), 1u);
    EXPECT_EQ(frame().groups[0].firstQuad, 0u);
    EXPECT_EQ(frame().groups[0].quadCount, 2u);
    EXPECT_EQ(frame().groups[0].opacity, 1.0f);

    runner().replaceScene(twoLayers(gone[1], 2), 0.2f);
    // Each tick of 0.05 s is a quarter of the 0.2 s fade, starting with the tick that makes the
    // change. A fourth would end the fade and leave a single group.
    for (const float fadeIn : {0.25f, 0.5f, 0.75f}) {
        SCOPED_TRACE(fadeIn);
        (void)runner().tick(0.05);
        ASSERT_EQ(frame().quads.size(), 4u);
        ASSERT_EQ(frame().groups.size(), 2u);
        const DrawGroup& old = frame().groups[0];
        const DrawGroup& next = frame().groups[1];
        EXPECT_EQ(old.firstQuad, 0u);
        EXPECT_EQ(old.quadCount, 2u);
        EXPECT_EQ(next.firstQuad, 2u);
        EXPECT_EQ(next.quadCount, 2u);
        EXPECT_NEAR(next.opacity, fadeIn, 1e-5);
        EXPECT_NEAR(old.opacity + next.opacity, 1.0f, 1e-6);
        for (std::size_t i = 0; i < 4; ++i) {
            // Quads 0 and 1 belong to the old scene, 2 and 3 to the new one. Their opacities stay
            // 255 and 200 throughout, which shows that the fade lives in the groups alone.
            EXPECT_EQ(frame().quads[i].color.r, i < 2 ? 1 : 2);
            EXPECT_EQ(frame().quads[i].opacity, i % 2 == 0 ? 255 : 200) << i;
        }
    }
}

TEST_F(SceneRunnerTest, ReplacementFromACallBackWaitsForTheNextTick) {
    ProbeScene* old = probe(gone[0]);
    runner().runWithScene(old);
    // Held here because ticks drain the pool before the call-back gets to use this scene.
    RefPtr<ProbeScene> next(probe(gone[1]));
    // The request comes from an action of the very scene it replaces. Carrying it out at once
    // could destroy that scene while its action is still running.
    old->runAction(Sequence::create(Delay::create(0.1f), CallBack::create([&] {
                                        runner().replaceScene(next.get(), 0.0f);
                                        EXPECT_EQ(runner().runningScene(), old);
                                    })));
    app.advance(0.1, 0.05);
    EXPECT_EQ(runner().runningScene(), old);
    EXPECT_FALSE(gone[0]);
    (void)runner().tick(0.05);
    EXPECT_EQ(runner().runningScene(), next.get());
    EXPECT_TRUE(gone[0]);
}

TEST_F(SceneRunnerTest, LastRequestBeforeATickWinsAndTheOtherIsReleased) {
    runner().runWithScene(probe(gone[0]));
    runner().replaceScene(probe(gone[1]), 0.0f);
    // Displaces the request that is still waiting. The runner must also let go of the earlier
    // scene, or gone[1] would stay false after the tick.
    runner().replaceScene(probe(gone[2]), 0.0f);
    (void)runner().tick(kFrame);
    EXPECT_TRUE(gone[0]);
    EXPECT_TRUE(gone[1]);
    EXPECT_FALSE(gone[2]);
}

TEST_F(SceneRunnerTest, RequestDuringATransitionWaitsForItsEnd) {
    runner().runWithScene(probe(gone[0]));
    ProbeScene* b = probe(gone[1]);
    runner().replaceScene(b, 0.1f);
    (void)runner().tick(0.05);
    ProbeScene* c = probe(gone[2]);
    // The runner has to hold c while it waits: the next tick drains the pool, but c comes on only
    // in the tick after that.
    runner().replaceScene(c, 0.1f);
    (void)runner().tick(0.05); // the first fade ends here
    EXPECT_TRUE(gone[0]);
    // The tick that finishes one fade does not begin the next, so b has the stage to itself for
    // this frame.
    EXPECT_EQ(runner().runningScene(), b);
    (void)runner().tick(0.05); // the second begins
    EXPECT_EQ(runner().runningScene(), c);
    EXPECT_TRUE(runner().isInTransition());
    (void)runner().tick(0.05);
    // The second fade lasts two ticks of 0.05 s like the first, and b is released at its end.
    EXPECT_TRUE(gone[1]);
    EXPECT_FALSE(gone[2]);
}

TEST_F(SceneRunnerTest, TickRefusesBadTimeSteps) {
    app.runScene();
    // A negative step, a NaN and an infinity are each refused before anything moves, so the time
    // below is still zero.
    for (const double dt : {-0.1, std::nan(""), HUGE_VAL}) {
        EXPECT_FALSE(runner().tick(dt));
    }
    EXPECT_DOUBLE_EQ(runner().time(), 0.0);
    // Starts true, so false later proves both that the call-back ran and that a tick inside a tick
    // was refused.
    bool nested = true;
    runner().runningScene()->runAction(CallBack::create([&] { nested = runner().tick(kFrame); }));
    EXPECT_TRUE(runner().tick(0.05));
    EXPECT_FALSE(nested);
    // Only the outer step was added to the time; the refused inner one left no trace.
    EXPECT_DOUBLE_EQ(runner().time(), 0.05);
}

TEST_F(SceneRunnerTest, ALongTickAdvancesATenthOfASecond) {
    Scene* scene = app.runScene();
    Node* worm = Node::create();
    scene->addChild(worm);
    // At 100 units a second, x shows directly how much time the actions were given.
    worm->runAction(MoveTo::create(1.0f, {100, 0}));
    bool bitten = false;
    worm->runAction(
        Sequence::create(Delay::create(0.15f), CallBack::create([&] { bitten = true; })));
    // Of the 5 s only 0.1 s is used: x reaches 10 instead of 100, and the delay of 0.15 s has not
    // run out. The rest is dropped, not made up in later ticks.
    EXPECT_TRUE(runner().tick(5.0)); // a stalled window
    EXPECT_DOUBLE_EQ(runner().time(), 0.1);
    EXPECT_FLOAT_EQ(worm->position().x, 10.0f);
    EXPECT_FALSE(bitten);
    // A step of exactly 0.1 s passes uncut. The total of 0.2 s is now beyond the 0.15 s delay, so
    // the call-back has run.
    EXPECT_TRUE(runner().tick(0.1));
    EXPECT_DOUBLE_EQ(runner().time(), 0.2);
    EXPECT_TRUE(bitten);
}

TEST_F(SceneRunnerTest, RedrawDrawsTheSameMomentAgainWithoutTime) {
    Scene* scene = app.runScene();
    Node* worm = ColorLayer::create({255, 0, 0, 255});
    scene->addChild(worm);
    worm->runAction(MoveTo::create(1.0f, {100, 0}));
    (void)runner().tick(0.05);
    // A copy, because the redraw below replaces the back end's last frame.
    const DrawList before = frame();
    const std::uint64_t frames = runner().frames();
    EXPECT_TRUE(runner().redraw());
    EXPECT_DOUBLE_EQ(runner().time(), 0.05);
    EXPECT_EQ(runner().frames(), frames);
    // 0.05 s at 100 units a second gives 5; a redraw that moved the actions on would push x
    // further.
    EXPECT_FLOAT_EQ(worm->position().x, 5.0f);
    ASSERT_EQ(frame().quads.size(), before.quads.size());
    EXPECT_EQ(frame().groups.size(), before.groups.size());
    // Redrawing from inside a tick is refused as well, and the initial true makes the refusal
    // visible.
    bool nested = true;
    scene->runAction(CallBack::create([&] { nested = runner().redraw(); }));
    (void)runner().tick(kFrame);
    EXPECT_FALSE(nested);
}

TEST_F(SceneRunnerTest, TickDrainsThePool) {
    app.runScene();
    (void)runner().tick(kFrame);
    // Never added to anything, so the pool holds the only reference. It survives until the coming
    // tick drains the pool.
    ProbeScene* loose = createObject<ProbeScene>();
    loose->destroyed = &gone[0];
    EXPECT_FALSE(gone[0]);
    (void)runner().tick(kFrame);
    EXPECT_TRUE(gone[0]);
}

TEST_F(SceneRunnerTest, DrawListFollowsDrawingOrderVisibilityAndOpacity) {
    Scene* scene = app.runScene();
    ColorLayer* front = ColorLayer::create({1, 0, 0, 255});
    ColorLayer* back = ColorLayer::create({2, 0, 0, 255});
    ColorLayer* hidden = ColorLayer::create({3, 0, 0, 255});
    ColorLayer* faint = ColorLayer::create({4, 0, 0, 100}, {10, 10});
    scene->addChild(front, 2);
    scene->addChild(back, 1);
    scene->addChild(hidden, 3);
    hidden->setVisible(false);
    // Hiding a node hides what hangs below it, so this visible child is left out too and five
    // layers give three quads.
    hidden->addChild(ColorLayer::create({5, 0, 0, 255}));
    front->setOpacity(128);
    // With cascading on, the child's own 100 is scaled by its parent's 128 of 255, which gives 50.
    front->setCascadeOpacityEnabled(true);
    // A negative order puts a child behind its parent, so this quad comes before the one of front.
    front->addChild(faint, -1);
    (void)runner().tick(kFrame);
    ASSERT_EQ(frame().quads.size(), 3u);
    EXPECT_EQ(frame().quads[0].color.r, 2);
    EXPECT_EQ(frame().quads[1].color.r, 4); // behind its parent
    EXPECT_EQ(frame().quads[1].opacity, 50);
    EXPECT_EQ(frame().quads[1].size, (Size{10, 10}));
    EXPECT_EQ(frame().quads[2].color.r, 1);
    EXPECT_EQ(frame().quads[2].opacity, 128);
    EXPECT_EQ(frame().quads[2].size, (Size{480, 800})); // the design area: the frame here
    EXPECT_TRUE(frame().quads[2].texture.empty());
}

TEST_F(SceneRunnerTest, ColourLayerOpacityLeavesItsChildrenAlone) {
    // The main menu: a colour layer at 250 with pictures and buttons on it.
    Scene* scene = app.runScene();
    ColorLayer* menu = ColorLayer::create({255, 255, 255, 250});
    scene->addChild(menu);
    menu->addChild(ColorLayer::create({1, 0, 0, 255}, {10, 10}));
    Node* button = Node::create();
    menu->addChild(button);
    button->addChild(ColorLayer::create({2, 0, 0, 200}, {10, 10}));
    (void)runner().tick(kFrame);
    ASSERT_EQ(frame().quads.size(), 3u);
    // Nothing here turns cascading on, so each quad shows its own value. If the menu's 250 were
    // passed down, the 200 of the last quad would come out as 196.
    EXPECT_EQ(frame().quads[0].opacity, 250);
    EXPECT_EQ(frame().quads[1].opacity, 255);
    EXPECT_EQ(frame().quads[2].opacity, 200);
}

TEST_F(SceneRunnerTest, NodesRunOnlyWhileTheirSceneIsOnStage) {
    Scene* scene = Scene::create();
    Node* child = Node::create();
    scene->addChild(child);
    EXPECT_FALSE(child->isRunning());
    runner().runWithScene(scene);
    // The first scene goes on stage at once, without waiting for a tick.
    EXPECT_TRUE(child->isRunning());
    Node* late = Node::create();
    child->addChild(late);
    // A node added below a running one starts running straight away.
    EXPECT_TRUE(late->isRunning());
    // Keeps the child, and late below it, alive after the parent lets go, so both can still be
    // asked.
    RefPtr<Node> kept(child);
    child->removeFromParent();
    EXPECT_FALSE(child->isRunning());
    // Leaving the stage reaches the whole subtree, not only the node that was removed.
    EXPECT_FALSE(late->isRunning());
}

TEST_F(SceneRunnerTest, SecondRunWithSceneReplacesWithoutTransition) {
    runner().runWithScene(probe(gone[0]));
    ProbeScene* second = probe(gone[1]);
    runner().runWithScene(second);
    (void)runner().tick(kFrame);
    EXPECT_EQ(runner().runningScene(), second);
    EXPECT_FALSE(runner().isInTransition());
    EXPECT_TRUE(gone[0]);
    // Null scenes are ignored by both calls: the tick that follows keeps the second scene and
    // starts no fade.
    runner().runWithScene(nullptr);
    runner().replaceScene(nullptr, 1.0f);
    (void)runner().tick(kFrame);
    EXPECT_EQ(runner().runningScene(), second);
}

TEST_F(SceneRunnerTest, DesignSizeIsTheFrameUntilADesignResolutionIsSet) {
    GlView* view = runner().glView();
    EXPECT_EQ(runner().designSize(), (Size{480, 800}));
    // A refused size, whether zero or NaN, must leave the design size as it was, here still that
    // of the frame.
    EXPECT_FALSE(view->setDesignResolutionSize(0, 320, FitPolicy::ExactFit));
    EXPECT_FALSE(view->setDesignResolutionSize(240, NAN, FitPolicy::ExactFit));
    EXPECT_EQ(runner().designSize(), (Size{480, 800}));
    EXPECT_TRUE(view->setDesignResolutionSize(240, 320, FitPolicy::ExactFit));
    EXPECT_EQ(runner().designSize(), (Size{240, 320}));
    EXPECT_EQ(runner().frameSize(), (Size{480, 800}));
    // ExactFit scales each axis by itself: 480 / 240 is 2 across and 800 / 320 is 2.5 down.
    EXPECT_FLOAT_EQ(view->scaleX(), 2.0f);
    EXPECT_FLOAT_EQ(view->scaleY(), 2.5f);
    EXPECT_FALSE(view->setFrameSize({-1, 10}));
    EXPECT_EQ(view->frameSize(), (Size{480, 800}));
    EXPECT_FALSE(runner().setAnimationInterval(0.0));
    EXPECT_TRUE(runner().setAnimationInterval(1.0 / 30.0));
    EXPECT_DOUBLE_EQ(runner().animationInterval(), 1.0 / 30.0);

    // Without a view both sizes read as zero, so callers can still ask for them.
    runner().setGlView(nullptr);
    EXPECT_EQ(runner().designSize(), (Size{}));
    EXPECT_EQ(runner().frameSize(), (Size{}));
}

// The first scene, built at launch, with a call-back every 0.1 s that counts.
void runCountingScene(SceneRunner& runner, int& calls) {
    Scene* scene = Scene::create();
    // The call-back keeps a reference to calls, so the counter must exist for as long as this
    // scene is ticked.
    scene->runAction(RepeatForever::create(
        Sequence::create(Delay::create(0.1f), CallBack::create([&calls] { ++calls; }))));
    runner.runWithScene(scene);
}

TEST(EngineThread, LaunchTicksTouchesAndHostCallsRunOnTheThreadThatLaunched) {
    // Built on one thread (the library loader's), launched and run on another (the GL thread).
    testing::TestApp app;
    SceneRunner& runner = app.sceneRunner();
    int calls = 0;
    bool hostCallRan = false;
    app.onLaunch = [&] { runCountingScene(runner, calls); };
    // The application is built on the test's thread but launched here, and it is the launch that
    // decides which thread counts as the engine's.
    std::thread engineThread([&] {
        EXPECT_EQ(app.run(), 0);
        EXPECT_TRUE(runner.isEngineThread());
        // Each step equals the 0.1 s delay, so ten ticks give ten calls.
        for (int i = 0; i < 10; ++i) {
            (void)runner.tick(0.1);
        }
        runner.handleTouch(TouchPhase::Began, 0, {10, 10});
        // Runs the function on the engine's thread. The tick after it brings in the empty scene,
        // so the counter gets no eleventh call.
        runner.hostCall([&] {
            runner.replaceScene(Scene::create(), 0.0f); // the back key's new menu
            hostCallRan = true;
        });
        (void)runner.tick(0.1);
        runner.end();
    });
    // The join comes before the checks because calls and hostCallRan are written on the other
    // thread.
    engineThread.join();
    EXPECT_EQ(calls, 10);
    EXPECT_TRUE(hostCallRan);
    EXPECT_FALSE(runner.isEngineThread());
}

// Where googletest has death tests: not in the browser build, which cannot fork.
#if GTEST_HAS_DEATH_TEST
TEST(EngineThreadDeathTest, ASecondThreadThatTicksEndsTheProcessWithOneFatalLine) {
    // In this style googletest runs the test program afresh for the child process instead of only
    // forking, which suits a statement that starts threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The launcher has ended when tick is called, yet the calling thread still does not count as
    // the engine's. The pattern is anchored at both ends, so further output around the fatal line
    // would fail the test.
    EXPECT_DEATH(
        {
            testing::TestApp app;
            std::thread launcher([&app] { (void)app.run(); });
            launcher.join();
            (void)app.sceneRunner().tick(0.1);
        },
        "^F/engine: tick on a thread that does not run the engine; the engine runs on one "
        "thread\n$");
}
#endif

} // namespace
} // namespace engine
