// Layers: nodes placed by their lower-left corner that scale and turn about their anchor
// (their centre by default). A plain layer shows nothing itself; a colour layer fills its area.
#pragma once

#include "engine/nodes/Node.hpp"

namespace engine {

class Layer : public Node {
public:
    Layer();
    [[nodiscard]] static Layer* create();
    // Sizes the layer to the design area of the running application ((0, 0) without one).
    bool init() override;
};

class ColorLayer : public Layer {
public:
    // Opaque black over the design area.
    [[nodiscard]] static ColorLayer* create();
    [[nodiscard]] static ColorLayer* create(Color4B color);
    [[nodiscard]] static ColorLayer* create(Color4B color, Size size);

    bool init() override { return initWithColor(Color4B{0, 0, 0, 255}); }
    // The colour's alpha becomes the layer's opacity, which is the fill's own: children keep
    // theirs unless the layer is made to cascade. The layer covers the design area.
    virtual bool initWithColor(Color4B color);
    virtual bool initWithColor(Color4B color, Size size);

protected:
    void draw(DrawList& list, const AffineTransform& world, std::uint8_t opacity) const override;
};

} // namespace engine
