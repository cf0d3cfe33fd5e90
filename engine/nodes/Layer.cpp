// Plain and colour layers.
#include "engine/nodes/Layer.hpp"

#include "engine/drawing/DrawList.hpp"
#include "engine/runner/Application.hpp"

namespace engine {

namespace {

// Sizes layers to the application's design area and draws a colour layer as one quad over its
// content size. The design area is read when a layer is initialised, so a later change of it does
// not resize layers that exist already. The fill has no fields of its own here: initialising
// stores it as the node's colour and opacity, and drawing reads it back.
Size designArea() {
    const Application* app = Application::instance();
    return app != nullptr ? app->sceneRunner().designSize() : Size{};
}

} // namespace

Layer::Layer() {
    setPlacedByCorner(true);
    setAnchorPoint({0.5f, 0.5f});
}

Layer* Layer::create() {
    return createObject<Layer>();
}

bool Layer::init() {
    setContentSize(designArea());
    return true;
}

ColorLayer* ColorLayer::create() {
    return createObject<ColorLayer>();
}

ColorLayer* ColorLayer::create(Color4B color) {
    return createObject<ColorLayer>([color](ColorLayer& l) { return l.initWithColor(color); });
}

ColorLayer* ColorLayer::create(Color4B color, Size size) {
    return createObject<ColorLayer>(
        [color, size](ColorLayer& l) { return l.initWithColor(color, size); });
}

bool ColorLayer::initWithColor(Color4B color) {
    return initWithColor(color, designArea());
}

bool ColorLayer::initWithColor(Color4B color, Size size) {
    // This sizes the layer to the design area for a moment; the size asked for then replaces it.
    if (!Layer::init()) {
        return false;
    }
    setContentSize(size);
    setColor(Color3B{color.r, color.g, color.b});
    setOpacity(color.a);
    return true;
}

void ColorLayer::draw(DrawList& list, const AffineTransform& world, std::uint8_t opacity) const {
    DrawQuad& quad = list.quads.emplace_back();
    quad.size = contentSize();
    // The fill starts at the layer's own origin, so the world transform needs no offset.
    quad.transform = world;
    quad.color = color();
    quad.opacity = opacity;
}

} // namespace engine
