// What the game's widgets share about touches: a widget takes a touch only when it and every
// ancestor are shown, inside its own rectangle (edges included) through its whole transform,
// and its listener is bound to the widget's own handlers.
#pragma once

#include <memory>

#include "engine/input/TouchListener.hpp"
#include "engine/nodes/Node.hpp"

namespace widgets {

// The node and every ancestor are visible.
[[nodiscard]] bool isShown(const engine::Node& node);

// A design-space point in the node's own space (origin at its lower-left corner). NaN for a
// node whose transform has no inverse (a scale of 0 somewhere up the tree).
[[nodiscard]] engine::Vec2 toNodeSpace(const engine::Node& node, engine::Vec2 designPoint);

// The point lies in (0, 0)-(width, height) of the node, edges included. A point that is not
// finite, or that the node's transform cannot map back, is outside.
[[nodiscard]] bool containsPoint(const engine::Node& node, engine::Vec2 designPoint);

// A one-by-one listener calling the widget's onTouchBegan, onTouchMoved, onTouchEnded and
// onTouchCancelled. The widget must outlive the listener's registration (it owns it).
template <class Widget>
[[nodiscard]] std::shared_ptr<engine::TouchListener> bindTouchHandlers(Widget& widget,
                                                                       bool swallow) {
    auto listener = std::make_shared<engine::TouchListener>();
    listener->setSwallowTouches(swallow);
    listener->onBegan = [&widget](const engine::Touch& t) { return widget.onTouchBegan(t); };
    listener->onMoved = [&widget](const engine::Touch& t) { widget.onTouchMoved(t); };
    listener->onEnded = [&widget](const engine::Touch& t) { widget.onTouchEnded(t); };
    listener->onCancelled = [&widget](const engine::Touch& t) { widget.onTouchCancelled(t); };
    return listener;
}

} // namespace widgets
