// Timed actions on the virtual clock: ending exactly on time, sequences and repeats without
// drift, tags, call-backs that stop their own sequence or remove their own node mid-step, and
// call-back chains that take no time.
#include "engine/actions/Action.hpp"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/actions/ActionClock.hpp"
#include "engine/actions/CallBack.hpp"
#include "engine/actions/CompositeActions.hpp"
#include "engine/actions/TimedActions.hpp"
#include "tests/engine/TestApp.hpp"

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class ActionTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = app.runScene();
        target = Node::create();
        scene->addChild(target);
    }
    SceneRunner& runner() { return app.sceneRunner(); }
    // Ticks frames until `done` holds; the virtual time then, or -1 after `limit` seconds.
    double tickUntil(const std::function<bool()>& done, double limit, double step = kFrame) {
        while (runner().time() < limit + step) {
            (void)runner().tick(step);
            if (done()) {
                return runner().time();
            }
        }
        return -1.0;
    }

    testing::TestApp app;
    Scene* scene = nullptr;
    Node* target = nullptr;
};

struct TimedCase {
    const char* name;
    std::function<std::unique_ptr<Action>()> make;
    std::function<bool(const Node&)> atEnd;
};

TEST_F(ActionTest, TimedActionsReachTheirTargetExactlyOnTime) {
    const TimedCase cases[] = {
        {"move",
         [] {
             return MoveTo::create(1.0f, {30, -7});
         },
         [](const Node& n) {
             return n.position() == Vec2{30, -7};
         }},
        {"scale", [] { return ScaleTo::create(1.0f, 0.9f); },
         [](const Node& n) { return n.scaleX() == 0.9f && n.scaleY() == 0.9f; }},
        {"scale per axis", [] { return ScaleTo::create(1.0f, 2.0f, 0.5f); },
         [](const Node& n) { return n.scaleX() == 2.0f && n.scaleY() == 0.5f; }},
        {"rotate", [] { return RotateTo::create(1.0f, -8.0f); },
         [](const Node& n) { return n.rotation() == -8.0f; }},
        {"fade", [] { return FadeTo::create(1.0f, 155); },
         [](const Node& n) { return n.opacity() == 155; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = Node::create();
        scene->addChild(n);
        Action* action = n->runAction(c.make());
        for (int frame = 1; frame < 60; ++frame) {
            (void)runner().tick(kFrame);
        }
        EXPECT_FALSE(c.atEnd(*n)) << "finished early";
        EXPECT_FALSE(action->isDone());
        (void)runner().tick(kFrame);
        EXPECT_TRUE(c.atEnd(*n)) << "not finished after exactly one second";
        EXPECT_EQ(n->numberOfRunningActions(), 0u);
    }
}

TEST_F(ActionTest, MoveGoesInAStraightLineFromWhereTheNodeIsAtTheStart) {
    target->setPosition(10, 10);
    target->runAction(MoveTo::create(0.4f, {50, 30}));
    (void)runner().tick(0.1);
    EXPECT_FLOAT_EQ(target->position().x, 20.0f);
    EXPECT_FLOAT_EQ(target->position().y, 15.0f);
}

TEST_F(ActionTest, RotationTurnsTheShortWayAndEndsOnTheGivenAngle) {
    target->setRotation(350.0f);
    target->runAction(RotateTo::create(1.0f, 10.0f));
    app.advance(0.5, 0.1);
    EXPECT_FLOAT_EQ(target->rotation(), 360.0f);
    app.advance(0.5, 0.1);
    EXPECT_FLOAT_EQ(target->rotation(), 10.0f);
}

struct SequenceCase {
    int steps;
    float stepSeconds;
    double tick;
};

TEST_F(ActionTest, LongSequencesEndWithinOneFrameOfTheSumOfTheirSteps) {
    const SequenceCase cases[] = {{100, 0.1f, kFrame},
                                  {100, 0.07f, kFrame},
                                  {37, 0.013f, kFrame},
                                  {50, 0.25f, 0.1},
                                  {1000, 0.01f, kFrame}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.steps << " x " << c.stepSeconds << " s");
        std::vector<std::unique_ptr<Action>> parts;
        for (int i = 0; i < c.steps; ++i) {
            parts.push_back(Delay::create(c.stepSeconds));
        }
        bool ended = false;
        parts.push_back(CallBack::create([&ended] { ended = true; }));
        const double start = runner().time();
        target->runAction(Sequence::create(std::move(parts)));
        const double sum = c.steps * static_cast<double>(c.stepSeconds);
        const double at = tickUntil([&] { return ended; }, start + sum + 1.0, c.tick) - start;
        EXPECT_GE(at, sum - 1e-6);
        EXPECT_LE(at, sum + c.tick + 1e-6);
    }
}

TEST_F(ActionTest, SequenceCarriesTheRestOfAStepIntoTheNextPart) {
    target->runAction(
        Sequence::create(MoveTo::create(0.05f, {1, 0}), MoveTo::create(0.05f, {2, 0})));
    (void)runner().tick(0.03);
    EXPECT_FLOAT_EQ(target->position().x, 0.6f);
    (void)runner().tick(0.03); // 0.01 s into the second move
    EXPECT_NEAR(target->position().x, 1.2f, 1e-4f);
    (void)runner().tick(0.04);
    EXPECT_EQ(target->position(), (Vec2{2, 0}));
    EXPECT_EQ(target->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatForeverCarriesTheRestIntoTheNextRun) {
    int runs = 0;
    target->runAction(RepeatForever::create(
        Sequence::create(Delay::create(0.25f), CallBack::create([&runs] { ++runs; }))));
    app.advance(10.0);
    EXPECT_EQ(runs, 40);
    app.advance(1.0, 0.1);
    EXPECT_EQ(runs, 44);
    EXPECT_EQ(target->numberOfRunningActions(), 1u);
}

TEST_F(ActionTest, RepeatOfAnInstantPartRunsOnceAStepInsteadOfHanging) {
    int calls = 0;
    target->runAction(RepeatForever::create(CallBack::create([&calls] { ++calls; })));
    target->runAction(RepeatForever::create(Sequence::create(Delay::create(0.0f))));
    app.advance(0.5, 0.1);
    EXPECT_EQ(calls, 5);
}

TEST_F(ActionTest, StopByTagStopsOnlyThatAction) {
    Action* move = target->runAction(MoveTo::create(1.0f, {100, 0}));
    move->setTag(52);
    auto crawl = ScaleTo::create(1.0f, 2.0f);
    crawl->setTag(53);
    target->runAction(std::move(crawl));
    EXPECT_EQ(target->getActionByTag(52), move);
    app.advance(0.5, 0.1);
    target->stopActionByTag(52);
    EXPECT_EQ(target->getActionByTag(52), nullptr);
    EXPECT_NE(target->getActionByTag(53), nullptr);
    EXPECT_EQ(target->numberOfRunningActions(), 1u);
    app.advance(0.5, 0.1);
    EXPECT_FLOAT_EQ(target->position().x, 50.0f); // stopped where it was
    EXPECT_FLOAT_EQ(target->scale(), 2.0f);
    target->stopActionByTag(99); // nothing has that tag
    target->stopAllActions();
    EXPECT_EQ(target->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, BiteWhoseCallBackRestartsTheCrawlStillUnlocksWithTheNewCrawlRunning) {
    // The worm's bite, tagged 52: the bite itself, the apple's next look, the way home, a
    // call-back that starts the next crawl, which begins by stopping tag 52 (this very
    // sequence), and the unlock, due at that same moment.
    constexpr int kMove = 52;
    std::vector<std::string> events;
    bool locked = true;
    const auto startMoveWormAction = [&] {
        events.push_back("crawl");
        target->stopActionByTag(kMove);
        auto crawl = Sequence::create(MoveTo::create(25.0f, {0, 0}),
                                      CallBack::create([&] { events.push_back("bite"); }));
        crawl->setTag(kMove);
        target->runAction(std::move(crawl));
    };
    auto bite = Sequence::create(
        Delay::create(0.6f), CallBack::create([&] { events.push_back("apple"); }),
        MoveTo::create(0.2f, {300, 0}), CallBack::create(startMoveWormAction),
        CallBack::create([&] {
            events.push_back(target->getActionByTag(kMove) != nullptr ? "unlock, crawling"
                                                                      : "unlock");
            locked = false;
        }),
        CallBack::create([&] { events.push_back("after"); }),
        MoveTo::create(0.1f, {-1, -1}), // due later: never runs
        CallBack::create([&] { events.push_back("too late"); }));
    bite->setTag(kMove);
    target->runAction(std::move(bite));
    app.advance(1.0, 0.1);
    EXPECT_EQ(events, (std::vector<std::string>{"apple", "crawl", "unlock, crawling", "after"}));
    EXPECT_FALSE(locked);
    EXPECT_EQ(target->numberOfRunningActions(), 1u);
    ASSERT_NE(target->getActionByTag(kMove), nullptr);
    EXPECT_NEAR(target->position().x, 300.0f * (1.0f - 0.2f / 25.0f), 1e-3f); // 0.2 s crawled
    EXPECT_EQ(target->position().y, 0.0f);
}

TEST_F(ActionTest, PartsDueWhenASequenceStopsItselfRunAtTheStopsMoment) {
    // Due 0.05 s into a tick of 0.1 s: the call-back stops its own sequence; the next one, due
    // at the same moment, sees that moment, and what it starts has run 0.05 s by the tick's end.
    constexpr int kTag = 7;
    Node* other = Node::create();
    scene->addChild(other);
    double seen = -1.0;
    auto sequence = Sequence::create(Delay::create(0.05f),
                                     CallBack::create([this] { target->stopActionByTag(kTag); }),
                                     CallBack::create([&] {
                                         seen = runner().time() - ActionClock::momentLag();
                                         other->runAction(MoveTo::create(1.0f, {100, 0}));
                                     }));
    sequence->setTag(kTag);
    target->runAction(std::move(sequence));
    (void)runner().tick(0.1);
    EXPECT_NEAR(seen, 0.05, 1e-6);
    EXPECT_FLOAT_EQ(other->position().x, 5.0f);
    EXPECT_EQ(target->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, CallBackThatRestartsItselfAfterNoTimeRunsOnceATick) {
    // The "next frame" idiom: a call-back that starts itself again after Delay(0). A bound makes
    // a hang fail instead of spinning for ever.
    int calls = 0;
    std::function<void()> again = [&] {
        if (++calls < 10000) {
            target->runAction(
                Sequence::create(Delay::create(0.0f), CallBack::create([&] { again(); })));
        }
    };
    target->runAction(Sequence::create(Delay::create(0.05f), CallBack::create([&] { again(); })));
    EXPECT_TRUE(runner().tick(0.1));
    EXPECT_EQ(calls, 2); // the call-back, then the restart's one round at the same moment
    for (int tick = 1; tick <= 5; ++tick) {
        EXPECT_TRUE(runner().tick(0.1));
        EXPECT_EQ(calls, 2 + tick);
    }
    // What the waiting round starts begins with the next tick.
    std::function<void()> toMove = [&] { target->runAction(MoveTo::create(1.0f, {100, 0})); };
    target->stopAllActions();
    target->runAction(Sequence::create(Delay::create(0.05f), CallBack::create([&] {
                                           target->runAction(Sequence::create(
                                               Delay::create(0.0f), CallBack::create(toMove)));
                                       })));
    (void)runner().tick(0.1);
    EXPECT_FLOAT_EQ(target->position().x, 0.0f);
    (void)runner().tick(0.1);
    EXPECT_FLOAT_EQ(target->position().x, 10.0f);
}

TEST_F(ActionTest, CallBackMayRemoveItsOwnNode) {
    // The panel slides out and removes itself, the only reference going; the call-back due at
    // the same moment still runs.
    Node* panel = Node::create();
    scene->addChild(panel);
    bool afterwards = false;
    panel->runAction(Sequence::create(MoveTo::create(0.15f, {300, 0}),
                                      CallBack::create([panel] { panel->removeFromParent(); }),
                                      CallBack::create([&afterwards] { afterwards = true; })));
    panel->runAction(Delay::create(5.0f));
    app.advance(0.5);
    EXPECT_EQ(scene->children().size(), 1u); // only the fixture's node is left
    EXPECT_TRUE(afterwards);
}

TEST_F(ActionTest, CallBackMayStopEveryActionOfAnotherNode) {
    Node* other = Node::create();
    scene->addChild(other);
    other->runAction(MoveTo::create(1.0f, {100, 0}));
    target->runAction(Sequence::create(Delay::create(0.5f), CallBack::create([other] {
                                           other->stopAllActions();
                                           other->removeFromParent();
                                       })));
    app.advance(1.0);
    EXPECT_EQ(target->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ActionsWaitWhileTheirNodeIsOffStage) {
    RefPtr<Node> offstage(Node::create());
    offstage->runAction(MoveTo::create(1.0f, {100, 0}));
    app.advance(1.0);
    EXPECT_EQ(offstage->position(), (Vec2{0, 0}));
    scene->addChild(offstage.get());
    app.advance(0.5);
    EXPECT_FLOAT_EQ(offstage->position().x, 50.0f);
}

// The tick enters only branches that hold actions: moving a branch, ending or stopping actions
// around it and starting new ones must never hide a running action from the walk.
TEST_F(ActionTest, ActionsDeepInABranchRunWhereverTheBranchGoes) {
    Node* left = Node::create();
    Node* right = Node::create();
    scene->addChild(left);
    scene->addChild(right);
    RefPtr<Node> branch(Node::create());
    Node* leaf = Node::create();
    branch->addChild(leaf);
    left->addChild(branch.get());
    leaf->runAction(MoveTo::create(1.0f, {100, 0}));
    app.advance(0.25);
    EXPECT_NEAR(leaf->position().x, 25.0f, 1e-3);

    // Moved without clean-up: the action goes along.
    branch->removeFromParentAndCleanup(false);
    right->addChild(branch.get());
    app.advance(0.25);
    EXPECT_NEAR(leaf->position().x, 50.0f, 1e-3);

    // Actions above it that end or are stopped take nothing from it.
    branch->runAction(Delay::create(0.1f));
    right->runAction(Delay::create(5.0f));
    right->stopAllActions();
    app.advance(0.25);
    EXPECT_NEAR(leaf->position().x, 75.0f, 1e-3);

    // Moved back by a call-back in the middle of a walk; once its move is over and gone, a
    // call-back gives it a new one.
    target->runAction(Sequence::create(Delay::create(0.1f), CallBack::create([&] {
                                           branch->removeFromParentAndCleanup(false);
                                           left->addChild(branch.get());
                                       }),
                                       Delay::create(0.4f), CallBack::create([leaf] {
                                           leaf->runAction(MoveTo::create(0.5f, {100, 100}));
                                       })));
    app.advance(0.25);
    EXPECT_EQ(branch->parent(), left);
    EXPECT_EQ(leaf->position(), (Vec2{100, 0}));
    EXPECT_EQ(leaf->numberOfRunningActions(), 0u);
    app.advance(1.0);
    EXPECT_EQ(leaf->position(), (Vec2{100, 100}));
}

// The walk keeps tree order through every change made between ticks, and leaves out what went.
TEST_F(ActionTest, EachTickWalksTheTreeAsItIsThen) {
    std::string order;
    // A call-back every tick that writes the node's name.
    const auto name = [&order](Node* node, char letter) {
        node->runAction(RepeatForever::create(
            Sequence::create(CallBack::create([&order, letter] { order += letter; }),
                             Delay::create(static_cast<float>(kFrame)))));
    };
    const auto tickOnce = [&] {
        order.clear();
        (void)runner().tick(kFrame);
        return order;
    };
    Node* a = Node::create();
    Node* b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    name(a, 'a');
    name(b, 'b');
    (void)tickOnce(); // the repeats' first runs
    EXPECT_EQ(tickOnce(), "ab");
    EXPECT_EQ(tickOnce(), "ab");
    b->setLocalZOrder(-1);
    EXPECT_EQ(tickOnce(), "ba");
    Node* c = Node::create();
    a->addChild(c);
    EXPECT_EQ(tickOnce(), "ba");
    name(c, 'c');
    (void)tickOnce();
    EXPECT_EQ(tickOnce(), "bac");
    a->stopAllActions();
    EXPECT_EQ(tickOnce(), "bc");
    b->removeFromParent();
    EXPECT_EQ(tickOnce(), "c");
    scene->removeChild(a);
    EXPECT_EQ(tickOnce(), "");
}

TEST_F(ActionTest, ActionStartedInACallBackBeginsAtTheCallBacksMoment) {
    // The call-back is due 0.05 s into a tick of 0.1 s; what it starts has run 0.05 s by the end
    // of that tick, on this node and on one that had no action before.
    Node* other = Node::create();
    scene->addChild(other);
    target->runAction(Sequence::create(Delay::create(0.05f), CallBack::create([this, other] {
                                           target->runAction(MoveTo::create(1.0f, {100, 0}));
                                           other->runAction(MoveTo::create(1.0f, {0, 100}));
                                       })));
    (void)runner().tick(0.1);
    EXPECT_FLOAT_EQ(target->position().x, 5.0f);
    EXPECT_FLOAT_EQ(other->position().y, 5.0f);
    (void)runner().tick(0.1);
    EXPECT_FLOAT_EQ(target->position().x, 15.0f);
    EXPECT_FLOAT_EQ(other->position().y, 15.0f);
}

TEST_F(ActionTest, ACallBackSeesItsOwnMoment) {
    // Due 0.25 s after the start, inside the third tick of 0.1 s; chained call-backs see theirs.
    std::vector<double> seen;
    const auto now = [this] { return runner().time() - ActionClock::momentLag(); };
    target->runAction(Sequence::create(Delay::create(0.25f), CallBack::create([&] {
                                           seen.push_back(now());
                                           target->runAction(Sequence::create(
                                               Delay::create(0.02f),
                                               CallBack::create([&] { seen.push_back(now()); })));
                                       })));
    EXPECT_EQ(ActionClock::momentLag(), 0.0);
    for (int i = 0; i < 3; ++i) {
        (void)runner().tick(0.1);
    }
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NEAR(seen[0], 0.25, 1e-6);
    EXPECT_NEAR(seen[1], 0.27, 1e-6);
    EXPECT_EQ(ActionClock::momentLag(), 0.0);
}

TEST_F(ActionTest, ChainsOfCallBacksKeepExactTime) {
    // A crawl whose end starts the next crawl, as the worm does between bites: however many
    // links, the last one ends within one frame of the sum of the durations.
    constexpr int kLinks = 40;
    constexpr float kCrawl = 0.255f;
    int links = 0;
    std::function<void()> next = [&] {
        if (++links < kLinks) {
            target->runAction(Sequence::create(MoveTo::create(kCrawl, {float(links), 0}),
                                               CallBack::create([&] { next(); })));
        }
    };
    target->runAction(
        Sequence::create(MoveTo::create(kCrawl, {0, 0}), CallBack::create([&] { next(); })));
    const double end = tickUntil([&] { return links == kLinks; }, 20.0);
    EXPECT_GE(end, kLinks * double(kCrawl) - 1e-6);
    EXPECT_LT(end, kLinks * double(kCrawl) + kFrame);
}

TEST_F(ActionTest, CallBackStartingActionsOffStageLeavesThemForTheirFirstTickOnStage) {
    RefPtr<Node> offstage(Node::create());
    target->runAction(Sequence::create(Delay::create(0.05f), CallBack::create([&offstage] {
                                           offstage->runAction(MoveTo::create(1.0f, {100, 0}));
                                       })));
    (void)runner().tick(0.1);
    EXPECT_EQ(offstage->position(), (Vec2{0, 0}));
    scene->addChild(offstage.get());
    app.advance(0.5, 0.1);
    EXPECT_FLOAT_EQ(offstage->position().x, 50.0f);
}

TEST_F(ActionTest, CloneRunsIndependently) {
    auto original = Sequence::create(MoveTo::create(1.0f, {10, 0}));
    original->setTag(7);
    auto copy = original->clone();
    EXPECT_EQ(copy->tag(), 7);
    EXPECT_DOUBLE_EQ(copy->duration(), 1.0);
    Node* other = Node::create();
    scene->addChild(other);
    target->runAction(std::move(original));
    app.advance(0.5, 0.1);
    other->runAction(std::move(copy));
    app.advance(0.5, 0.1);
    EXPECT_FLOAT_EQ(target->position().x, 10.0f);
    EXPECT_FLOAT_EQ(other->position().x, 5.0f);
}

TEST_F(ActionTest, BadDurationsCountAsNothing) {
    EXPECT_DOUBLE_EQ(Delay::create(-3.0f)->duration(), 0.0);
    EXPECT_DOUBLE_EQ(Delay::create(std::nanf(""))->duration(), 0.0);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(target->runAction(nullptr), nullptr);
    target->runAction(MoveTo::create(-1.0f, {5, 5}));
    (void)runner().tick(0.0);
    EXPECT_EQ(target->position(), (Vec2{5, 5}));
}

} // namespace
} // namespace engine
