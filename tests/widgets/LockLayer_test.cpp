// The lock layer between a button in front of it and one behind it: hidden it lets everything
// through; shown, at any opacity, it swallows every touch that begins on it.
#include "widgets/LockLayer.hpp"

#include <algorithm>

#include "tests/widgets/WidgetFixture.hpp"

namespace widgets::testing {
namespace {

class LockLayerTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        behind = makeButton({50, 100});
        lock = LockLayer::create();
        ASSERT_NE(lock, nullptr);
        lock->setOpacity(0);
        lock->setVisible(false);
        scene->addChild(lock, 10000);
        // In front of the lock, over the button behind it, as the pop-up's buttons are.
        front = KAVButton::create();
        front->initWithFileName("button.png", "button.png", kButtonSize, &Owner::pressButton, owner,
                                false, {}, "", false);
        front->setPosition(60, 105);
        scene->addChild(front, 20000);
    }

    int pressesOf(const KAVButton* button) const {
        return static_cast<int>(std::count(owner->presses.begin(), owner->presses.end(), button));
    }

    KAVButton* behind = nullptr;
    KAVButton* front = nullptr;
    LockLayer* lock = nullptr;
};

TEST_F(LockLayerTest, IsAnOpaqueBlackLayerOverTheDesignArea) {
    EXPECT_EQ(lock->color(), (engine::Color3B{0, 0, 0}));
    EXPECT_EQ(lock->contentSize(), (engine::Size{240, 400}));
    EXPECT_EQ(lock->position(), (engine::Vec2{0, 0}));
    EXPECT_EQ(lock->touchListeners().size(), 1u);
    EXPECT_TRUE(lock->touchListeners()[0]->swallowTouches());
}

TEST_F(LockLayerTest, HiddenLetsEverythingThrough) {
    tap({70, 110}); // on both buttons
    tap({55, 102}); // on the one behind only
    EXPECT_EQ(pressesOf(front), 1);
    EXPECT_EQ(pressesOf(behind), 2);
    EXPECT_EQ(probeBegins, 2);
}

TEST_F(LockLayerTest, ShownAtOpacityZeroBlocksWhatIsBehindButNotWhatIsInFront) {
    lock->setVisible(true);
    tap({70, 110});
    tap({55, 102});
    EXPECT_EQ(pressesOf(front), 1);
    EXPECT_EQ(pressesOf(behind), 0);
    EXPECT_EQ(probeBegins, 0);
    EXPECT_FALSE(behind->isPressed());
}

TEST_F(LockLayerTest, EdgesAreInside) {
    lock->setVisible(true);
    for (const engine::Vec2 at :
         {engine::Vec2{0, 0}, engine::Vec2{240, 400}, engine::Vec2{0, 400}, engine::Vec2{240, 0}}) {
        tap(at);
    }
    EXPECT_EQ(probeBegins, 0);
    // Beyond the design area it is not on the layer.
    tap({240.5f, 200});
    EXPECT_EQ(probeBegins, 1);
}

TEST_F(LockLayerTest, InsideAHiddenParentItLetsTouchesThrough) {
    lock->setVisible(true);
    const engine::RefPtr<LockLayer> keep(lock);
    lock->removeFromParent();
    engine::Node* holder = engine::Node::create();
    holder->setVisible(false);
    holder->addChild(lock);
    scene->addChild(holder, 10000);
    tap({55, 102});
    EXPECT_EQ(pressesOf(behind), 1);

    // Shown again after a clean-up took its listener: it locks again.
    holder->setVisible(true);
    tap({55, 102});
    EXPECT_EQ(pressesOf(behind), 1);
}

} // namespace
} // namespace widgets::testing
