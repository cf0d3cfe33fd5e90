// The widgets' shared hit test and visibility rule, for the points and transforms that touches
// through the scene runner cannot produce: points that are not finite, and near-singular scales.
#include "widgets/TouchArea.hpp"

#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "engine/nodes/Layer.hpp"

namespace widgets {
namespace {

using engine::Vec2;

TEST(TouchAreaTest, PointsThatAreNotFiniteOrCannotBeMappedBackAreOutside) {
    engine::AutoreleasePool pool;
    const engine::RefPtr<engine::Node> parent(engine::Node::create());
    engine::Node* node = engine::Node::create();
    node->setContentSize({40, 20});
    parent->addChild(node);
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float parentScale;
        Vec2 at;
        bool inside;
    };
    const Case cases[] = {
        {1, {0, 0}, true},
        {1, {40, 20}, true},
        {1, {40.01f, 10}, false},
        {1, {nan, 10}, false},
        {1, {10, inf}, false},
        {1, {-inf, 10}, false},
        {0, {0, 0}, false},
        {1e-30f, {0, 0}, false}, // too small to invert in floats
        {1e10f, {2e11f, 1e11f}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.parentScale) + " " + std::to_string(c.at.x));
        parent->setScale(c.parentScale);
        EXPECT_EQ(containsPoint(*node, c.at), c.inside);
    }
}

TEST(TouchAreaTest, ShownOnlyWhenEveryAncestorIsVisible) {
    engine::AutoreleasePool pool;
    const engine::RefPtr<engine::Node> root(engine::Node::create());
    engine::Node* middle = engine::Node::create();
    engine::Node* leaf = engine::Node::create();
    root->addChild(middle);
    middle->addChild(leaf);
    EXPECT_TRUE(isShown(*leaf));
    root->setVisible(false);
    EXPECT_FALSE(isShown(*leaf));
    root->setVisible(true);
    leaf->setVisible(false);
    EXPECT_FALSE(isShown(*leaf));
}

} // namespace
} // namespace widgets
