// The sprite button on the virtual clock with touches through the scene runner: when it fires
// and when it does not, where it is hit, its squeeze and roll-back, its pictures and labels, and
// its one listener while on the stage.
#include "widgets/KAVButton.hpp"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/drawing/DrawList.hpp"
#include "tests/widgets/WidgetFixture.hpp"

namespace widgets::testing {
namespace {

using engine::TouchPhase;
using engine::Vec2;

using ButtonTest = WidgetTest;

// The button is 40 x 20 points with its lower left corner at the given position, so {50, 100} puts
// its centre at (70, 110), the point most of these tests touch.
TEST_F(ButtonTest, PressAndReleaseInsideFiresOnceAfterTheRollBack) {
    KAVButton* button = makeButton({50, 100});
    bool restoredFirst = false;
    // The state is recorded inside the callback because only there can the order be seen. The
    // normal picture must already be back and its one action running, so the press is reported
    // once the roll-back has started, not when it has ended.
    owner->onPress = [&](engine::Node*) {
        restoredFirst = button->getButtonSprite()->isVisible() &&
                        !button->getButtonSpriteH()->isVisible() &&
                        button->getButtonSprite()->numberOfRunningActions() == 1;
    };
    touch(TouchPhase::Began, {70, 110});
    EXPECT_TRUE(button->isPressed());
    EXPECT_FALSE(button->getButtonSprite()->isVisible());
    EXPECT_TRUE(button->getButtonSpriteH()->isVisible());
    // Holding the button, however long the squeeze has been over, fires nothing; only the end of
    // the touch does.
    app.advance(0.5);
    EXPECT_TRUE(owner->presses.empty());

    touch(TouchPhase::Ended, {70, 110});
    EXPECT_EQ(owner->presses, (std::vector<engine::Node*>{button}));
    EXPECT_TRUE(restoredFirst);
    EXPECT_FALSE(button->isPressed());
    // Not swallowed: the probe behind heard the touch too.
    EXPECT_EQ(probeBegins, 1);
}

TEST_F(ButtonTest, LeavingAndComingBackNeverFires) {
    KAVButton* button = makeButton({50, 100});
    touch(TouchPhase::Began, {70, 110});
    // This point is still inside, so the press goes on; a finger may drift within the button.
    touch(TouchPhase::Moved, {75, 112});
    EXPECT_TRUE(button->isPressed());
    // x 120 is past the right edge at 90. The press is dropped at once and the pictures are put
    // back without waiting for the release.
    touch(TouchPhase::Moved, {120, 110});
    EXPECT_FALSE(button->isPressed());
    EXPECT_TRUE(button->getButtonSprite()->isVisible());
    EXPECT_FALSE(button->getButtonSpriteH()->isVisible());
    // Coming back inside does not arm the button again. That takes a new touch that begins on it.
    touch(TouchPhase::Moved, {70, 110});
    touch(TouchPhase::Ended, {70, 110});
    EXPECT_TRUE(owner->presses.empty());
}

TEST_F(ButtonTest, ButtonsThatMayNotTakeTheTouchClaimNothing) {
    struct Case {
        const char* name;
        std::function<void(KAVButton&, engine::Node& panel)> prepare;
    };
    // The cases cover the button's own state and that of its parent, since a hidden or collapsed
    // panel must stop the button just as its own settings do. One flat axis is enough.
    const Case cases[] = {
        {"disabled", [](KAVButton& b, engine::Node&) { b.enabled = false; }},
        {"hidden", [](KAVButton& b, engine::Node&) { b.setVisible(false); }},
        {"in a hidden panel", [](KAVButton&, engine::Node& p) { p.setVisible(false); }},
        {"at scale 0", [](KAVButton& b, engine::Node&) { b.setScale(0); }},
        {"squashed flat", [](KAVButton& b, engine::Node&) { b.setScaleY(0); }},
        {"in a panel at scale 0", [](KAVButton&, engine::Node& p) { p.setScale(0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture, so the count starts afresh for each.
        probeBegins = 0;
        engine::Layer* panel = engine::Layer::create();
        owner->addChild(panel);
        KAVButton* button = makeButton({50, 100}, panel, "button.png", true);
        c.prepare(*button, *panel);
        // The centre, which a button collapsed to a point would still cover.
        tap({70, 110});
        // A button that claimed and swallowed the touch would leave this at 0.
        EXPECT_EQ(probeBegins, 1);
        EXPECT_FALSE(button->isPressed());
        EXPECT_TRUE(owner->presses.empty());
        // No running action means that the squeeze never began, which the pressed flag alone would
        // not show after a whole tap.
        EXPECT_EQ(button->getButtonSprite()->numberOfRunningActions(), 0u);
        // The panel goes with its button, so that the next case has the spot to itself.
        panel->removeFromParent();
    }
}

TEST_F(ButtonTest, ButtonBeforeItsSetUpClaimsNothing) {
    KAVButton* button = KAVButton::create();
    ASSERT_NE(button, nullptr);
    // A new button would swallow touches but starts disabled, and it is the disabled state that
    // keeps it from blocking everything under it until it is set up.
    EXPECT_FALSE(button->enabled);
    EXPECT_TRUE(button->swallowsTouches());
    scene->addChild(button, 50); // it covers the whole design area
    tap({120, 200});
    EXPECT_EQ(probeBegins, 1);
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(button->getButtonSprite(), nullptr);
    EXPECT_EQ(button->getButtonLabel(), nullptr);

    // Set up on the stage: its listener takes the new swallowing flag.
    button->initWithFileName("button.png", "button.png", {40, 20}, &Owner::pressButton, owner,
                             false, {}, "", false);
    tap({20, 10});
    EXPECT_EQ(owner->presses.size(), 1u);
    // The button fired and the probe heard the same tap, so the touch is no longer swallowed.
    EXPECT_EQ(probeBegins, 2);
}

TEST_F(ButtonTest, DisabledDuringAPressStaysPressed) {
    KAVButton* button = makeButton({50, 100});
    touch(TouchPhase::Began, {70, 110});
    // From here the button ignores the rest of its touch: the move outside does not drop the
    // press, and the release inside neither fires nor restores the pictures. Code that disables a
    // button in mid-press is left with the pressed look.
    button->enabled = false;
    touch(TouchPhase::Moved, {150, 150});
    touch(TouchPhase::Ended, {70, 110});
    EXPECT_TRUE(owner->presses.empty());
    EXPECT_TRUE(button->isPressed());
    EXPECT_TRUE(button->getButtonSpriteH()->isVisible());
    EXPECT_FALSE(button->getButtonSprite()->isVisible());
}

TEST_F(ButtonTest, PanelHiddenDuringAPressIgnoresTheRelease) {
    engine::Layer* panel = engine::Layer::create();
    owner->addChild(panel);
    KAVButton* button = makeButton({50, 100}, panel);
    touch(TouchPhase::Began, {70, 110});
    // Visibility is looked at again when the touch ends, parents included, so a panel closed under
    // the finger cannot fire its button. The press stays set, as it does for a disabled button.
    panel->setVisible(false);
    touch(TouchPhase::Ended, {70, 110});
    EXPECT_TRUE(owner->presses.empty());
    EXPECT_TRUE(button->isPressed());
}

TEST_F(ButtonTest, CancelledTouchFiresWhenItsLastPointIsInside) {
    makeButton({50, 100});
    touch(TouchPhase::Began, {70, 110});
    // A cancelled touch is treated like a release: (80, 115) is inside and fires, while (10, 10)
    // below is outside and leaves the count at 1.
    touch(TouchPhase::Cancelled, {80, 115});
    EXPECT_EQ(owner->presses.size(), 1u);

    touch(TouchPhase::Began, {70, 110});
    touch(TouchPhase::Cancelled, {10, 10});
    EXPECT_EQ(owner->presses.size(), 1u);
}

TEST_F(ButtonTest, EdgesAreInside) {
    makeButton({50, 100}); // covers (50, 100) to (90, 120)
    struct Case {
        Vec2 at;
        bool fires;
    };
    // Points exactly on the border count as inside on all four sides. The misses lie half a point
    // beyond each side.
    const Case cases[] = {
        {{50, 100}, true},     {{90, 120}, true},    {{50, 120}, true},
        {{90, 100}, true},     {{70, 100}, true},    {{49.5f, 110}, false},
        {{90.5f, 110}, false}, {{70, 99.5f}, false}, {{70, 120.5f}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x) + ", " + std::to_string(c.at.y));
        owner->presses.clear();
        tap(c.at);
        EXPECT_EQ(owner->presses.size(), c.fires ? 1u : 0u);
    }
}

TEST_F(ButtonTest, ScaledButtonInAScaledPanelIsHitWhereItIsDrawn) {
    engine::Layer* panel = engine::Layer::create();
    panel->setContentSize({200, 100});
    panel->setPosition(20, 150);
    panel->setScale(0.65f);
    owner->addChild(panel);
    KAVButton* button = makeButton({30, 40}, panel);
    button->setScale(0.75f);

    // The expected area is taken from the quad that is really drawn, not worked out again here, so
    // the test compares touch with drawing and would catch a scale that only one of them applies.
    const auto quads = app.drawFrame();
    ASSERT_EQ(quads.size(), 1u); // the normal picture, as big as the button
    const Vec2 a = quads[0].transform.apply({0, 0});
    const Vec2 b = quads[0].transform.apply({quads[0].size.width, quads[0].size.height});
    // Sorting the two corners gives a proper box even if the transform flips an axis.
    const Vec2 low{std::min(a.x, b.x), std::min(a.y, b.y)};
    const Vec2 high{std::max(a.x, b.x), std::max(a.y, b.y)};
    // Not where it would be unscaled.
    ASSERT_GT(low.x, 20 + 30 + 1.0f);
    // Both scales must show in the width: 40 x 0.65 x 0.75 = 19.5 points, with 0.01 for rounding.
    ASSERT_LT(high.x - low.x, 40 * 0.65f * 0.75f + 0.01f);

    constexpr float d = 0.1f;
    struct Case {
        Vec2 at;
        bool fires;
    };
    // Four points just inside the corners must hit, and four just outside the middles of the sides
    // must miss, so the touch area may differ from the picture by no more than a tenth of a point.
    const Case cases[] = {
        {{low.x + d, low.y + d}, true},
        {{high.x - d, high.y - d}, true},
        {{low.x + d, high.y - d}, true},
        {{high.x - d, low.y + d}, true},
        {{low.x - d, (low.y + high.y) / 2}, false},
        {{high.x + d, (low.y + high.y) / 2}, false},
        {{(low.x + high.x) / 2, low.y - d}, false},
        {{(low.x + high.x) / 2, high.y + d}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x) + ", " + std::to_string(c.at.y));
        owner->presses.clear();
        tap(c.at);
        EXPECT_EQ(owner->presses.size(), c.fires ? 1u : 0u);
    }
}

// Scales of a picture at times after the press (and after the release), on the virtual clock.
struct Sample {
    // Seconds from the start of the expectScales call, not from the sample before, so a list has
    // to be in rising order.
    double at;
    float scale;
};

// This moves the app's clock itself and counts from 0 on each call. A call right after a release
// therefore measures from that release.
void expectScales(engine::testing::TestApp& app, const engine::Node& picture,
                  const std::vector<Sample>& samples) {
    // Frames of at most 1/80 s, landing exactly on each sample's time.
    constexpr double kFrame = 1.0 / 80.0;
    double now = 0;
    for (const auto& s : samples) {
        SCOPED_TRACE(s.at);
        while (now < s.at) {
            // The last step is cut to what is left, so that no sample is read late. At 1/80 s a
            // sample at 0.05 takes four whole frames.
            const double dt = std::min(kFrame, s.at - now);
            // A failed ASSERT leaves only this function, which must return void for that; the
            // calling test runs on.
            ASSERT_TRUE(app.sceneRunner().tick(dt));
            now += dt;
        }
        // Setting the exact time drops the rounding error of the added steps before the next
        // sample.
        now = s.at;
        EXPECT_NEAR(picture.scale(), s.scale, 1e-4);
    }
}

TEST_F(ButtonTest, WithAPressedPictureItSqueezesIn035Seconds) {
    KAVButton* button = makeButton({50, 100});
    touch(TouchPhase::Began, {70, 110});
    // The hidden normal picture is put at 0.9 at once, so that the roll-back has somewhere to
    // start from when the release shows it. The pressed picture starts at full size and is
    // animated.
    EXPECT_EQ(button->getButtonSprite()->scale(), 0.9f);
    EXPECT_EQ(button->getButtonSpriteH()->scale(), 1.0f);
    // The scale goes down to 0.9 by 0.05 s, up to 0.95 by 0.1 s and down again by 0.15 s, then
    // repeats the rise and fall more slowly, 0.1 s each way. The samples at 0.2 and 0.3 are
    // half-way points, (0.9 + 0.95) / 2 = 0.925, and the one at 0.6 shows that it stays squeezed
    // while held.
    expectScales(app, *button->getButtonSpriteH(),
                 {{0.05, 0.9f},
                  {0.1, 0.95f},
                  {0.15, 0.9f},
                  {0.2, 0.925f},
                  {0.25, 0.95f},
                  {0.3, 0.925f},
                  {0.35, 0.9f},
                  {0.6, 0.9f}});
    touch(TouchPhase::Ended, {70, 110});
    // The roll-back takes 0.1 s from 0.9 to 1.0, so it is at 0.95 half-way.
    expectScales(app, *button->getButtonSprite(), {{0.05, 0.95f}, {0.1, 1.0f}, {0.3, 1.0f}});
}

TEST_F(ButtonTest, WithoutAPressedPictureTheNormalOneSqueezesIn03Seconds) {
    // A null pressed name means no second picture at all, so the normal one stays visible and does
    // the squeezing.
    KAVButton* button = makeButton({50, 100}, nullptr, nullptr);
    ASSERT_EQ(button->getButtonSpriteH(), nullptr);
    touch(TouchPhase::Began, {70, 110});
    EXPECT_TRUE(button->getButtonSprite()->isVisible());
    // Here there is one rise and fall after the first dip, 0.075 s each way: 0.9 at 0.15, 0.95 at
    // 0.225 and 0.9 again at 0.3. The samples at 0.1875 and 0.2625 are the half-way points.
    expectScales(app, *button->getButtonSprite(),
                 {{0.15, 0.9f},
                  {0.1875, 0.925f},
                  {0.225, 0.95f},
                  {0.2625, 0.925f},
                  {0.3, 0.9f},
                  {0.5, 0.9f}});
    touch(TouchPhase::Ended, {70, 110});
    expectScales(app, *button->getButtonSprite(), {{0.05, 0.95f}, {0.1, 1.0f}});
    EXPECT_EQ(owner->presses.size(), 1u);
}

TEST_F(ButtonTest, PicturesSitCentredWithTheirTagsAndOrders) {
    KAVButton* button = KAVButton::create();
    button->initWithFileName("small.png", "small.png", {40, 20}, &Owner::pressButton, owner, false,
                             {}, "", false);
    button->setPosition(50, 100);
    owner->addChild(button);
    EXPECT_EQ(button->contentSize(), (engine::Size{40, 20}));
    EXPECT_EQ(button->anchorPoint(), (Vec2{0.5f, 0.5f}));
    for (const engine::Sprite* picture : {button->getButtonSprite(), button->getButtonSpriteH()}) {
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->localZOrder(), KAVButton::kPictureZ);
        // The picture takes the button's size even though its frame is drawn smaller, as the quad
        // below shows.
        EXPECT_EQ(picture->contentSize(), (engine::Size{40, 20}));
        EXPECT_EQ(picture->anchorPoint(), (Vec2{0.5f, 0.5f}));
    }
    EXPECT_EQ(button->getButtonSprite()->tag(), KAVButton::kNormalTag);
    EXPECT_EQ(button->getButtonSpriteH()->tag(), KAVButton::kPressedTag);
    EXPECT_FALSE(button->getButtonSpriteH()->isVisible());

    const auto quads = app.drawFrame();
    ASSERT_EQ(quads.size(), 1u);
    // The 20 x 10 quad is centred in the 40 x 20 button at (50, 100): 50 + (40 - 20) / 2 = 60 and
    // 100 + (20 - 10) / 2 = 105.
    EXPECT_EQ(quads[0].transform.apply({0, 0}), (Vec2{60, 105}));
    EXPECT_EQ(quads[0].size, (engine::Size{20, 10}));
}

TEST_F(ButtonTest, FrameNamesAreCopiedAndAnEmptyPressedNameIsStillAPicture) {
    char name[] = "small.png";
    KAVButton* button = KAVButton::create();
    button->initWithFileName(name, "", {40, 20}, &Owner::pressButton, owner, false, {}, "", false);
    // The caller's buffer is overwritten with a name of the same length. A button that had kept
    // only the pointer would look for "other.png" in setNormal below.
    std::strcpy(name, "other.png");
    ASSERT_NE(button->getButtonSpriteH(), nullptr); // "" names a frame; null would name none
    EXPECT_EQ(button->getButtonSpriteH()->spriteFrame(), nullptr);

    button->setNormal();
    ASSERT_NE(button->getButtonSprite()->spriteFrame(), nullptr);
    EXPECT_EQ(button->getButtonSprite()->spriteFrame()->name, "small.png");
    // This puts the pressed frame on the normal picture and does not swap the two: the tag and
    // size stay, and the frame becomes null because the pressed name is empty.
    button->setHlight();
    EXPECT_EQ(button->getButtonSprite()->spriteFrame(), nullptr);
    EXPECT_EQ(button->getButtonSprite()->tag(), KAVButton::kNormalTag);
    EXPECT_EQ(button->getButtonSprite()->contentSize(), (engine::Size{40, 20}));
}

TEST_F(ButtonTest, LabelsOnBothPicturesFollowSetLabelString) {
    KAVButton* button = makeButton({50, 100}, nullptr, "button.png", false, true);
    engine::Label* labels[2] = {};
    int i = 0;
    for (const engine::Sprite* picture : {button->getButtonSprite(), button->getButtonSpriteH()}) {
        // Each picture has a label of its own as a child, so the text shows with whichever picture
        // is visible and squeezes with it. (20, 10) is the middle of the picture.
        auto* label = picture->getChildByTag<engine::Label>(KAVButton::kLabelTag);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->localZOrder(), KAVButton::kLabelZ);
        EXPECT_EQ(label->string(), "07");
        EXPECT_EQ(label->position(), (Vec2{20, 10}));
        EXPECT_EQ(label->contentSize(), (engine::Size{40, 20}));
        labels[i++] = label;
    }
    // The getter gives only the normal picture's label. Text should be changed through
    // setLabelString, which reaches both; otherwise it would change back while the button is
    // pressed.
    EXPECT_EQ(button->getButtonLabel(), labels[0]);
    button->setLabelString("70");
    EXPECT_EQ(labels[0]->string(), "70");
    EXPECT_EQ(labels[1]->string(), "70");

    KAVButton* plain = makeButton({100, 100});
    EXPECT_EQ(plain->getButtonLabel(), nullptr);
    // On a button made without labels this does nothing; it must not create them.
    plain->setLabelString("70");
    EXPECT_EQ(plain->getButtonSprite()->children().size(), 0u);
    EXPECT_EQ(plain->getButtonSpriteH()->children().size(), 0u);
}

TEST_F(ButtonTest, OneListenerWhileOnTheStageAndNoneOffIt) {
    KAVButton* button = makeButton({50, 100});
    // Removal drops the parent's reference, so this one keeps the button alive until it is added
    // again.
    const engine::RefPtr<KAVButton> keep(button);
    EXPECT_EQ(button->touchListeners().size(), 1u);
    // The listener has to go in both ways of removal, not just with the cleanup, and return
    // exactly once; a leftover would add up with every round.
    for (const bool cleanup : {false, true}) {
        SCOPED_TRACE(cleanup);
        button->removeFromParentAndCleanup(cleanup);
        EXPECT_TRUE(button->touchListeners().empty());
        owner->addChild(button);
        EXPECT_EQ(button->touchListeners().size(), 1u);
        owner->presses.clear();
        tap({70, 110});
        EXPECT_EQ(owner->presses.size(), 1u);
    }
}

TEST_F(ButtonTest, LeavingTheStageMidPressComesBackAtRest) {
    KAVButton* button = makeButton({50, 100});
    const engine::RefPtr<KAVButton> keep(button);
    touch(TouchPhase::Began, {70, 110});
    app.advance(0.1);
    // Removed without cleanup in the middle of the squeeze, the button has to reset its press,
    // pictures and scale itself.
    button->removeFromParentAndCleanup(false);
    EXPECT_FALSE(button->isPressed());
    EXPECT_TRUE(button->getButtonSprite()->isVisible());
    EXPECT_EQ(button->getButtonSprite()->scale(), 1.0f);
    touch(TouchPhase::Ended, {70, 110});
    owner->addChild(button);
    // The press was forgotten on leaving, so a release after the return has nothing to complete.
    touch(TouchPhase::Ended, {70, 110});
    EXPECT_TRUE(owner->presses.empty());
}

TEST_F(ButtonTest, CallbackMayRemoveTheButton) {
    KAVButton* button = makeButton({50, 100});
    owner->onPress = [](engine::Node* pressed) { pressed->removeFromParent(); };
    tap({70, 110});
    // The roll-back was started before the callback and lasts 0.1 s, so these frames run past its
    // end with the button already gone from the stage.
    app.advance(0.2);
    EXPECT_EQ(owner->presses, (std::vector<engine::Node*>{button}));
    EXPECT_TRUE(owner->children().empty());
}

} // namespace
} // namespace widgets::testing
