// Frame animations: each frame for its time, the original frame back at the end of every run and
// when stopped, and animations that have nothing to animate.
#include "engine/actions/FrameAnimation.hpp"

#include <gtest/gtest.h>

#include "engine/actions/CompositeActions.hpp"
#include "engine/actions/TimedActions.hpp"
#include "engine/nodes/Sprite.hpp"
#include "tests/engine/TestApp.hpp"

namespace engine {
namespace {

// Drives a three-frame animation on a sprite with fixed ticks of a sixtieth of a second and reads
// back the name of the frame on show. SetUp gives the sprite the frame "idle", the original that
// has to return. The tests count ticks: at 0.1 s per frame, 6 ticks show one frame and 18 make a
// whole run.
constexpr double kFrame = 1.0 / 60.0;

// The tests tell frames apart by name alone; the rectangle and size are the same for all.
SpriteFrame frame(std::string name) {
    SpriteFrame f;
    f.name = std::move(name);
    f.rect = {{0, 0}, {10, 10}};
    f.originalSize = {10, 10};
    return f;
}

class FrameAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Scene* scene = app.runScene();
        sprite = Sprite::createWithSpriteFrame(frame("idle"));
        scene->addChild(sprite);
    }
    std::string shown() const { return sprite->spriteFrame()->name; }
    static std::unique_ptr<FrameAnimation> abc() {
        return FrameAnimation::create({frame("a"), frame("b"), frame("c")}, 0.1f);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            (void)app.sceneRunner().tick(kFrame);
        }
    }

    testing::TestApp app;
    Sprite* sprite = nullptr;
};

TEST_F(FrameAnimationTest, ShowsEachFrameForItsTimeThenRestoresTheOriginal) {
    Action* run = sprite->runAction(abc());
    EXPECT_NEAR(run->duration(), 0.3, 1e-6);
    // The first frame is on show as soon as the action is run, before any tick.
    EXPECT_EQ(shown(), "a");
    // 5 ticks are 0.083 s, one short of the change; the sixth below reaches 0.1 s.
    frames(5);
    EXPECT_EQ(shown(), "a");
    frames(1); // 0.1 s
    EXPECT_EQ(shown(), "b");
    frames(6);
    EXPECT_EQ(shown(), "c");
    frames(5);
    EXPECT_EQ(shown(), "c");
    frames(1); // 0.3 s
    EXPECT_EQ(shown(), "idle");
    EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
}

TEST_F(FrameAnimationTest, RepeatedWithAPauseRestoresAtTheEndOfEveryRun) {
    sprite->runAction(RepeatForever::create(Sequence::create(abc(), Delay::create(1.5f))));
    frames(18); // 0.3 s: the first run is over
    EXPECT_EQ(shown(), "idle");
    // A round is 0.3 s of frames and 1.5 s of delay, 108 ticks. 18 + 89 = 107 ends one tick before
    // the second round.
    frames(89);
    EXPECT_EQ(shown(), "idle");
    frames(1); // 1.8 s: the second run begins
    EXPECT_EQ(shown(), "a");
    frames(18);
    EXPECT_EQ(shown(), "idle");
}

TEST_F(FrameAnimationTest, StoppedMidRunRestoresTheOriginal) {
    auto animation = RepeatForever::create(abc());
    // The tag goes on the outer repeat, the action the sprite runs, so stopping by tag has to
    // reach the animation inside it.
    animation->setTag(53);
    sprite->runAction(std::move(animation));
    // 8 ticks are 0.133 s, inside the second frame.
    frames(8);
    EXPECT_EQ(shown(), "b");
    sprite->stopActionByTag(53);
    EXPECT_EQ(shown(), "idle");
}

TEST_F(FrameAnimationTest, UnknownNamesAreLeftOutAndNonSpritesAreLeftAlone) {
    EXPECT_EQ(FrameAnimation::createWithFrameNames({"x.png", "y.png"}, 0.1f)->frameCount(), 0u);
    Node* plain = Node::create();
    sprite->addChild(plain);
    plain->runAction(abc());
    // 30 ticks are 0.5 s, longer than the 0.3 s run, so the action has ended on the plain node
    // too.
    frames(30);
    EXPECT_EQ(plain->numberOfRunningActions(), 0u);
    sprite->runAction(FrameAnimation::create({}, 0.1f));
    frames(1);
    EXPECT_EQ(shown(), "idle");
}

} // namespace
} // namespace engine
