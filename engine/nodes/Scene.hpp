// The root of one screen: the scene runner runs one scene at a time (two during a cross-fade).
#pragma once

#include "engine/nodes/Node.hpp"

namespace engine {

class Scene : public Node {
public:
    Scene();
    [[nodiscard]] static Scene* create();
    // Sizes the scene to the design area of the running application ((0, 0) without one).
    bool init() override;
};

} // namespace engine
