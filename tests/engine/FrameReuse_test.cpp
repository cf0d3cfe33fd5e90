// A frame copies the quads of the subtrees that did not change since the frame before: after
// every kind of change, the list handed to the backend is the one a drawing of every node
// afresh gives, in the frames of the change and in those after it.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/drawing/DrawList.hpp"
#include "engine/nodes/Label.hpp"
#include "engine/nodes/Layer.hpp"
#include "engine/nodes/Sprite.hpp"
#include "tests/engine/TestApp.hpp"

namespace engine {
namespace {

// Builds a scene with one node of each interesting kind, changes one thing at a time and compares
// every frame the runner draws with a drawing made from scratch. The frame helper does the
// comparing, so each call to it is a check as well as a tick. The first test runs a table of
// changes twice, with the rest of the scene still and with a sibling moving. The second covers two
// scenes fading into each other and a redraw without a tick. The nodes are reached through the
// pointers in Tree, which own nothing.
SpriteFrame frameOf(const char* texture, float x) {
    SpriteFrame frame;
    frame.name = texture;
    frame.texture = texture;
    frame.textureSize = {64, 64};
    frame.rect = {{x, 0}, {16, 8}};
    frame.originalSize = {20, 10};
    frame.offset = {1, -1};
    return frame;
}

// scene
//   mover (moved every frame when the case asks for it)
//   panel: pic (z -1), box (a colour layer, with mark in it), label
//   faded: a colour layer passing its opacity on to tint
//   hidden: a node not shown, with ghost in it
struct Tree {
    Node* mover = nullptr;
    Node* panel = nullptr;
    Sprite* pic = nullptr;
    ColorLayer* box = nullptr;
    Sprite* mark = nullptr;
    Label* label = nullptr;
    ColorLayer* faded = nullptr;
    Sprite* tint = nullptr;
    Node* hidden = nullptr;
    Sprite* ghost = nullptr;
};

// The nodes are attached as they are made, so the scene must be the one about to be drawn. The
// z-orders -1, 1 and 2 under the panel leave room for a change of order: moving pic to 5 takes it
// from first to last.
Tree build(Scene& scene) {
    Tree t;
    t.mover = Sprite::createWithSpriteFrame(frameOf("m.png", 0));
    scene.addChild(t.mover);
    t.panel = Node::create();
    t.panel->setPosition(30, 40);
    scene.addChild(t.panel);
    t.pic = Sprite::createWithSpriteFrame(frameOf("a.png", 0));
    t.panel->addChild(t.pic, -1);
    t.box = ColorLayer::create({9, 8, 7, 200}, {50, 20});
    t.panel->addChild(t.box, 1);
    // This takes another part of the texture pic uses, so quads that share a texture still differ
    // in their texture rectangle.
    t.mark = Sprite::createWithSpriteFrame(frameOf("a.png", 16));
    t.mark->setPosition(5, 5);
    t.box->addChild(t.mark);
    t.label = Label::createWithBMFont("t.fnt", "AB A");
    t.label->setPosition(10, 60);
    t.panel->addChild(t.label, 2);
    t.faded = ColorLayer::create({1, 2, 3, 128}, {30, 30});
    // With this on, a change of this layer's opacity must also reach tint's quad, although tint
    // itself was not touched.
    t.faded->setCascadeOpacityEnabled(true);
    scene.addChild(t.faded);
    t.tint = Sprite::createWithSpriteFrame(frameOf("b.png", 0));
    t.faded->addChild(t.tint);
    t.hidden = Node::create();
    // The ghost is attached below a node that is not shown, so it can be changed while it yields
    // no quad and be shown later.
    t.hidden->setVisible(false);
    scene.addChild(t.hidden);
    t.ghost = Sprite::createWithSpriteFrame(frameOf("b.png", 16));
    t.hidden->addChild(t.ghost);
    return t;
}

class FrameReuseTest : public ::testing::Test {
protected:
    void SetUp() override {
        app.folder.write("fonts/t.fnt", testing::kLetterFont);
        app.folder.write("fonts/t.png", testing::pngHeader(64, 64));
        // The label names its font as "t.fnt" without a folder, so this setting is what lets it be
        // found.
        app.fileLookup().setResolutionFolders({"fonts"});
    }
    SceneRunner& runner() { return app.sceneRunner(); }
    // Ticks a frame; its list must be the one drawn afresh.
    DrawList frame(const char* when) {
        (void)runner().tick(1.0 / 60.0);
        // The cast is unchecked: the test application has to run with the headless backend.
        const DrawList& drawn = static_cast<HeadlessBackend&>(runner().renderBackend()).lastFrame();
        EXPECT_EQ(drawn, runner().drawnAfresh()) << when;
        // Returned by value, so the caller's list stays as it was when the next frame replaces the
        // backend's last one.
        return drawn;
    }

    testing::TestApp app;
};

TEST_F(FrameReuseTest, EveryChangeIsDrawnInItsFrameAndAfter) {
    struct Case {
        // Goes into the trace, so a failure names the change that caused it.
        const char* name;
        std::function<void(Tree&)> change;
    };
    const std::vector<Case> cases = {
        {"a parent moves", [](Tree& t) { t.panel->setPosition(31, 40); }},
        {"a parent turns", [](Tree& t) { t.box->setRotation(10.0f); }},
        {"a parent scales", [](Tree& t) { t.panel->setScaleY(2.0f); }},
        {"an anchor",
         [](Tree& t) {
             t.label->setAnchorPoint({0, 1});
         }},
        {"a content size",
         [](Tree& t) {
             t.box->setContentSize({60, 20});
         }},
        {"a leaf hides", [](Tree& t) { t.mark->setVisible(false); }},
        {"a branch hides", [](Tree& t) { t.panel->setVisible(false); }},
        {"a hidden branch changed inside shows",
         [](Tree& t) {
             // The move happens while the branch is hidden; showing the branch must then draw the
             // ghost at (7, 7), not where it was when last looked at.
             t.ghost->setPosition(7, 7);
             t.hidden->setVisible(true);
         }},
        {"an opacity", [](Tree& t) { t.mark->setOpacity(40); }},
        {"a cascading opacity", [](Tree& t) { t.faded->setOpacity(90); }},
        {"cascading stops", [](Tree& t) { t.faded->setCascadeOpacityEnabled(false); }},
        {"a colour",
         [](Tree& t) {
             t.tint->setColor({1, 200, 3});
         }},
        {"a sprite frame of the same texture",
         [](Tree& t) { t.pic->setSpriteFrame(frameOf("a.png", 32)); }},
        {"a sprite frame of another texture",
         [](Tree& t) { t.pic->setSpriteFrame(frameOf("b.png", 32)); }},
        {"a label's text", [](Tree& t) { t.label->setString("BA"); }},
        {"a label's box",
         [](Tree& t) {
             t.label->setContentSize({80, 30});
         }},
        {"an order among siblings", [](Tree& t) { t.pic->setLocalZOrder(5); }},
        {"a child added",
         [](Tree& t) { t.box->addChild(Sprite::createWithSpriteFrame(frameOf("c.png", 0)), -1); }},
        {"a child removed", [](Tree& t) { t.mark->removeFromParent(); }},
        {"a child moved to another parent",
         [](Tree& t) {
             // Removal drops the parent's hold on the node, so this reference keeps it alive until
             // the new parent takes it.
             const RefPtr<Node> keep(t.mark);
             t.mark->removeFromParentAndCleanup(false);
             // The new parent passes its opacity on, so the mark's quad changes in opacity as well
             // as in place.
             t.faded->addChild(t.mark);
         }},
        {"children cleared", [](Tree& t) { t.panel->removeAllChildren(); }},
    };
    // In the still pass nothing differs between the frames before the change. In the moving pass
    // one sibling differs every time, so unchanged subtrees are drawn beside a changed one.
    for (const bool moving : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (moving ? ", beside a moving node" : ""));
            Scene* scene = Scene::create();
            // Each case gets a new scene, so no change carries over into the next. The zero is the
            // length of the fade, and the tree is built before the first tick.
            runner().replaceScene(scene, 0.0f);
            Tree tree = build(*scene);
            float x = 0.0f;
            const auto move = [&] {
                if (moving) {
                    // x grows by one with each call: 1 to 4 before the change, 5 in its frame and
                    // 6 to 8 after it.
                    tree.mover->setPosition(x += 1.0f, 0.0f);
                }
            };
            DrawList before;
            // Several frames run first, so the change meets a scene that has already been drawn
            // repeatedly and has something to reuse.
            for (int i = 0; i < 4; ++i) {
                move();
                before = frame("before the change");
            }
            c.change(tree);
            move();
            const DrawList changed = frame("in the frame of the change");
            // Guards the table itself: a change that altered no quad would let the comparison with
            // a fresh drawing pass without testing anything. It counts in the still pass, since
            // the mover alone alters the quads in the other.
            EXPECT_NE(changed.quads, before.quads);
            // Later frames can copy what the changed frame left behind, so a stale copy may first
            // show up here.
            for (int i = 0; i < 3; ++i) {
                move();
                (void)frame("after the change");
            }
        }
    }
}

TEST_F(FrameReuseTest, ACrossFadeAndARedrawTakeNothingStale) {
    Scene* first = app.runScene();
    Tree one = build(*first);
    (void)frame("first scene");
    (void)frame("first scene again");
    Scene* second = Scene::create();
    Tree two = build(*second);
    // The fade lasts 0.2 s, 12 ticks. The six frames below cover its first half, and the eight
    // after them run past its end.
    runner().replaceScene(second, 0.2f);
    for (int i = 0; i < 6; ++i) {
        // The outgoing scene keeps changing while it fades, from (30, 40) on the first pass to
        // (35, 40) on the last. Its pointers are not used after the fade, when its nodes may be
        // gone.
        one.panel->setPosition(30.0f + static_cast<float>(i), 40.0f);
        (void)frame("during the fade");
    }
    for (int i = 0; i < 8; ++i) {
        (void)frame("the fade ending"); // the first scene goes
    }
    // A drawing afresh records nothing; a redraw is a frame of its own.
    two.box->setOpacity(10);
    (void)runner().drawnAfresh();
    // No tick comes between the opacity change and this call, so the redraw has to pick the change
    // up by itself.
    ASSERT_TRUE(runner().redraw());
    EXPECT_EQ(static_cast<HeadlessBackend&>(runner().renderBackend()).lastFrame(),
              runner().drawnAfresh());
    (void)frame("after a redraw");
    // Changes a child of the box whose opacity was set before the redraw, to see that ordinary
    // frames still notice changes after one.
    two.mark->setPosition(1, 2);
    (void)frame("after a change");
}

} // namespace
} // namespace engine
