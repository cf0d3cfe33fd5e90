// The node tree: child order, refused additions, transforms and their caching, opacity, and
// what removal with and without clean-up does to actions and listeners.
#include "engine/nodes/Node.hpp"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/actions/TimedActions.hpp"
#include "engine/input/TouchListener.hpp"
#include "engine/nodes/Layer.hpp"

namespace engine {
namespace {

// Builds small node trees by hand, without a running scene, and checks how they order their
// children, place points, pass on opacity and let go of nodes. The helper node() makes a tagged
// node, and tagsOf turns a parent's children into a list of tags so that their order can be
// compared. Roots are held in a RefPtr while children are plain pointers, so a test that looks at
// a node after removing it takes a reference first.
class NodeTest : public ::testing::Test {
protected:
    Node* node(int tag = kNoTag) {
        Node* n = Node::create();
        n->setTag(tag);
        return n;
    }
    static std::vector<int> tagsOf(const Node& parent) {
        std::vector<int> tags;
        for (const auto& child : parent.children()) {
            tags.push_back(child->tag());
        }
        return tags;
    }

    // As a member it exists before a test body makes its first node and outlives the references
    // held in that body.
    AutoreleasePool pool;
};

TEST_F(NodeTest, ChildrenKeepZOrderWithTiesInArrivalOrder) {
    RefPtr<Node> parent(node());
    parent->addChild(node(1), 5);
    parent->addChild(node(2), -1);
    parent->addChild(node(3), 5);
    parent->addChild(node(4), 0);
    parent->addChild(node(5), 5);
    // Sorted by z-order this is -1, 0 and then the three fives, which stay in the order they were
    // added: 1, 3, 5.
    EXPECT_EQ(tagsOf(*parent), (std::vector<int>{2, 4, 1, 3, 5}));

    // A new z-order puts the node in front of its new equals, as a new arrival.
    parent->getChildByTag(1)->setLocalZOrder(5);
    // Node 1 already had z-order 5, yet setting it again moves it behind 3 and 5 in the list.
    EXPECT_EQ(tagsOf(*parent), (std::vector<int>{2, 4, 3, 5, 1}));
    parent->getChildByTag(5)->setLocalZOrder(-2);
    EXPECT_EQ(tagsOf(*parent), (std::vector<int>{5, 2, 4, 3, 1}));
}

TEST_F(NodeTest, LookupByTagFindsTheFirstInDrawingOrder) {
    RefPtr<Node> parent(node());
    Node* back = node(7);
    Node* front = node(7);
    parent->addChild(front, 2);
    parent->addChild(back, 1);
    // This one was added second, but its z-order of 1 puts it before the other's 2, so order in
    // the list decides and not arrival.
    EXPECT_EQ(parent->getChildByTag(7), back);
    EXPECT_EQ(parent->getChildByTag(8), nullptr);
    EXPECT_EQ(parent->getChildByTag<Layer>(7), nullptr); // not a layer
}

TEST_F(NodeTest, RefusesAdditionsThatWouldBreakTheTree) {
    RefPtr<Node> root(node());
    Node* child = node();
    Node* grandchild = node();
    ASSERT_TRUE(root->addChild(child));
    ASSERT_TRUE(child->addChild(grandchild));

    EXPECT_FALSE(root->addChild(nullptr));
    EXPECT_FALSE(root->addChild(grandchild));       // already has a parent
    // The root has no parent, so only the check for ancestors can refuse this; accepting it would
    // close the tree into a loop.
    EXPECT_FALSE(grandchild->addChild(root.get())); // its own ancestor
    EXPECT_FALSE(child->addChild(child));
    // The refused calls must leave no trace: no extra child, no changed parent, and no parent
    // given to the root.
    EXPECT_EQ(root->children().size(), 1u);
    EXPECT_EQ(grandchild->parent(), child);
    EXPECT_EQ(root->parent(), nullptr);
}

// One placement and a point to carry through it. The node has no parent, so its parent's space and
// world space are the same. With the corner flag off, the anchor point lands on the position; with
// it on, the position is where the unscaled, unrotated node's corner lies.
struct Placement {
    const char* name;
    bool byCorner;
    Vec2 position;
    Vec2 anchor;
    Size size;
    float scaleX;
    float scaleY;
    float rotation;
    Vec2 local;
    Vec2 world;
};

// A node whose corner placement can be switched, as layers and sprites differ only there.
class PlacedNode : public Node {
public:
    void placeByCorner(bool byCorner) { setPlacedByCorner(byCorner); }
};

// With a = anchor times size, a point p goes to position + turned and scaled (p - a), and corner
// placement adds a once more. For the corner case scaled by 2, a is (50, 25), so the origin goes
// to 10 + 50 - 100 = -40 and 20 + 25 - 50 = -5.
TEST_F(NodeTest, PlacementMapsNodePointsToTheParent) {
    const Placement cases[] = {
        {"anchor at the centre",
         false,
         {200, 300},
         {0.5f, 0.5f},
         {100, 50},
         1,
         1,
         0,
         {0, 0},
         {150, 275}},
        {"anchor point lands on the position",
         false,
         {200, 300},
         {0.5f, 0.5f},
         {100, 50},
         2,
         2,
         0,
         {50, 25},
         {200, 300}},
        {"scale about the anchor",
         false,
         {0, 0},
         {0.5f, 0.5f},
         {100, 50},
         2,
         3,
         0,
         {100, 50},
         {100, 75}},
        {"corner placement ignores the anchor",
         true,
         {10, 20},
         {0.5f, 0.5f},
         {100, 50},
         1,
         1,
         0,
         {0, 0},
         {10, 20}},
        {"corner placement scales about the anchor",
         true,
         {10, 20},
         {0.5f, 0.5f},
         {100, 50},
         2,
         2,
         0,
         {0, 0},
         {-40, -5}},
        {"a button's centre stays put when it scales",
         true,
         {190, 100},
         {0.5f, 0.5f},
         {345, 120},
         0.8f,
         0.8f,
         0,
         {172.5f, 60},
         {362.5f, 160}},
        {"rotation is clockwise", false, {0, 0}, {0, 0}, {10, 10}, 1, 1, 90, {1, 0}, {0, -1}},
        {"rotation about the anchor",
         false,
         {5, 5},
         {0.5f, 0.5f},
         {10, 10},
         1,
         1,
         180,
         {0, 0},
         {10, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<PlacedNode> n(createObject<PlacedNode>());
        n->placeByCorner(c.byCorner);
        n->setContentSize(c.size);
        n->setAnchorPoint(c.anchor);
        n->setPosition(c.position);
        n->setScaleX(c.scaleX);
        n->setScaleY(c.scaleY);
        n->setRotation(c.rotation);
        const Vec2 world = n->convertToWorldSpace(c.local);
        EXPECT_NEAR(world.x, c.world.x, 1e-4f);
        EXPECT_NEAR(world.y, c.world.y, 1e-4f);
        // Going back has to undo placement, scale and rotation together. The tolerance is wider
        // than above because the point has been through float arithmetic twice.
        const Vec2 back = n->convertToNodeSpace(world);
        EXPECT_NEAR(back.x, c.local.x, 1e-3f);
        EXPECT_NEAR(back.y, c.local.y, 1e-3f);
    }
}

TEST_F(NodeTest, WorldTransformFollowsLaterChangesOfAncestors) {
    RefPtr<Node> root(node());
    Node* middle = node();
    Node* leaf = node();
    root->addChild(middle);
    middle->addChild(leaf);
    leaf->setPosition(10, 10);
    middle->setScale(2.0f);
    // The leaf's (10, 10) is doubled by the middle node. Asking here also has the transforms
    // worked out once, before the ancestors change.
    EXPECT_EQ(leaf->convertToWorldSpace({0, 0}), (Vec2{20, 20}));

    root->setPosition(100, 0); // the cached transforms below must notice
    EXPECT_EQ(leaf->convertToWorldSpace({0, 0}), (Vec2{120, 20}));
    middle->setScale(1.0f);
    // Back at scale 1 the leaf is at 10 + 100 across and 10 up, so the changes to both ancestors
    // are seen.
    EXPECT_EQ(leaf->convertToWorldSpace({0, 0}), (Vec2{110, 10}));

    // Without this reference the leaf could be destroyed when its parent lets go of it, and the
    // next lines still use it.
    RefPtr<Node> kept(leaf);
    leaf->removeFromParent(); // detached, it is placed in nobody's space
    EXPECT_EQ(leaf->convertToWorldSpace({0, 0}), (Vec2{10, 10}));
}

TEST_F(NodeTest, NodeScaledToNothingHasNoPointInside) {
    RefPtr<Layer> popup(Layer::create());
    popup->setContentSize({200, 100});
    popup->setScale(0.0f);
    const Vec2 p = popup->convertToNodeSpace({100, 50});
    // A scale of zero has no inverse, so no node point corresponds to the world point. NaN
    // compares false with everything, which makes the bounds test below fail without a special
    // case.
    EXPECT_TRUE(std::isnan(p.x) && std::isnan(p.y));
    EXPECT_FALSE((Rect{{0, 0}, {200, 100}}).contains(p));
}

TEST_F(NodeTest, OpacityReachesDescendantsOnlyThroughCascadingNodes) {
    RefPtr<Node> root(node());
    Node* child = node();
    Node* leaf = node();
    root->addChild(child);
    child->addChild(leaf);
    root->setOpacity(128);
    child->setOpacity(128);
    EXPECT_FALSE(root->isCascadeOpacityEnabled());
    // Neither ancestor passes its opacity on, so the leaf stays at full opacity although both are
    // at 128.
    EXPECT_EQ(leaf->displayedOpacity(), 255);
    EXPECT_EQ(child->displayedOpacity(), 128);

    child->setCascadeOpacityEnabled(true);
    EXPECT_EQ(leaf->displayedOpacity(), 128); // the root does not pass its own on
    root->setCascadeOpacityEnabled(true);
    EXPECT_EQ(leaf->opacity(), 255);
    // The child shows 128 * 128 / 255, about 64, and passes that on to the leaf, whose own 255
    // leaves it as it is. The leaf's own value does not change; only the displayed one does.
    EXPECT_EQ(leaf->displayedOpacity(), 64);
    EXPECT_EQ(child->displayedOpacity(), 64);
}

TEST_F(NodeTest, RemovalWithCleanUpStopsTheSubtreeAndDropsListeners) {
    RefPtr<Node> root(node());
    Node* branch = node();
    Node* leaf = node();
    root->addChild(branch);
    branch->addChild(leaf);
    // No time is ticked in this test, so the delays cannot run out; a count of zero later can only
    // come from the clean-up.
    branch->runAction(Delay::create(5));
    leaf->runAction(Delay::create(5));
    auto listener = std::make_shared<TouchListener>();
    ASSERT_TRUE(leaf->addTouchListener(listener));
    EXPECT_FALSE(branch->addTouchListener(listener)); // one node per listener

    // Keeps the branch, and through it the leaf, alive for the checks that follow the removal.
    RefPtr<Node> kept(branch);
    branch->removeFromParent();
    EXPECT_EQ(branch->parent(), nullptr);
    EXPECT_EQ(branch->numberOfRunningActions(), 0u);
    EXPECT_EQ(leaf->numberOfRunningActions(), 0u);
    EXPECT_TRUE(leaf->touchListeners().empty());
    // The test still shares ownership of the listener, so it outlives its registration and must no
    // longer point at the node.
    EXPECT_EQ(listener->node(), nullptr);
}

TEST_F(NodeTest, RemovalWithoutCleanUpKeepsActionsAndListeners) {
    RefPtr<Node> root(node());
    Node* leaf = node();
    root->addChild(leaf);
    leaf->runAction(Delay::create(5));
    ASSERT_TRUE(leaf->addTouchListener(std::make_shared<TouchListener>()));
    RefPtr<Node> kept(leaf);
    // Passing false detaches the node but leaves its action and listener in place, as is wanted
    // when it is about to get another parent.
    leaf->removeFromParentAndCleanup(false);
    EXPECT_EQ(leaf->numberOfRunningActions(), 1u);
    EXPECT_EQ(leaf->touchListeners().size(), 1u);
}

} // namespace
} // namespace engine
