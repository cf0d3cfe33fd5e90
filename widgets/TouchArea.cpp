// Visibility up the tree and hit tests through a node's whole transform.
#include "widgets/TouchArea.hpp"

#include <cmath>

namespace widgets {

bool isShown(const engine::Node& node) {
    // Starts at the node itself and climbs to the root, so one hidden ancestor is enough to
    // refuse.
    for (const engine::Node* n = &node; n != nullptr; n = n->parent()) {
        if (!n->isVisible()) {
            return false;
        }
    }
    return true;
}

engine::Vec2 toNodeSpace(const engine::Node& node, engine::Vec2 designPoint) {
    return node.convertToNodeSpace(designPoint);
}

bool containsPoint(const engine::Node& node, engine::Vec2 designPoint) {
    if (!std::isfinite(designPoint.x) || !std::isfinite(designPoint.y)) {
        return false;
    }
    const engine::Vec2 p = toNodeSpace(node, designPoint);
    // A scale of 0 up the tree turns even a finite point into NaN, so the result needs its own
    // check.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
        return false;
    }
    return engine::Rect{{0.0f, 0.0f}, node.contentSize()}.contains(p);
}

} // namespace widgets
