// A node tree as one JSON value: each node's kind, tag, order, placement, look, picture or text,
// and its children in drawing order.
#pragma once

#include <string>

namespace engine {
class Node;
}

namespace drive {

[[nodiscard]] std::string dumpNode(const engine::Node& node);

} // namespace drive
