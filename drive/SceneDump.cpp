// The scene dump of --dump-scene.
#include "drive/SceneDump.hpp"

#include <array>

#include "drive/Json.hpp"
#include "engine/nodes/Label.hpp"
#include "engine/nodes/Layer.hpp"
#include "engine/nodes/Scene.hpp"
#include "engine/nodes/Sprite.hpp"
#include "scenes/GameScene.hpp"
#include "scenes/Main.hpp"
#include "widgets/KAVButton.hpp"
#include "widgets/LockLayer.hpp"

namespace drive {

namespace {

// Most derived first.
const char* kindOf(const engine::Node& node) {
    // dynamic_cast also succeeds on a derived object, so a new type must be tested above its own
    // bases or it is reported under a base's name.
    if (dynamic_cast<const GameScene*>(&node)) {
        return "GameScene";
    }
    if (dynamic_cast<const Main*>(&node)) {
        return "Main";
    }
    if (dynamic_cast<const KAVButton*>(&node)) {
        return "KAVButton";
    }
    if (dynamic_cast<const LockLayer*>(&node)) {
        return "LockLayer";
    }
    if (dynamic_cast<const engine::ColorLayer*>(&node)) {
        return "ColorLayer";
    }
    if (dynamic_cast<const engine::Layer*>(&node)) {
        return "Layer";
    }
    if (dynamic_cast<const engine::Scene*>(&node)) {
        return "Scene";
    }
    if (dynamic_cast<const engine::Sprite*>(&node)) {
        return "Sprite";
    }
    if (dynamic_cast<const engine::Label*>(&node)) {
        return "Label";
    }
    // A class without a test of its own ends here unless one of its bases is tested above.
    return "Node";
}

} // namespace

// Works depth first: each call returns a whole JSON object, which the parent's call splices into
// its own "children" array, so recursion goes as deep as the tree.
std::string dumpNode(const engine::Node& node) {
    JsonObject out;
    out.add("kind", kindOf(node));
    out.add("tag", node.tag());
    out.add("z", node.localZOrder());
    // Named arrays, because the spans handed over below only point at these floats.
    const std::array<float, 2> position{node.position().x, node.position().y};
    const std::array<float, 2> scale{node.scaleX(), node.scaleY()};
    const std::array<float, 2> anchor{node.anchorPoint().x, node.anchorPoint().y};
    const std::array<float, 2> size{node.contentSize().width, node.contentSize().height};
    out.add("position", std::span<const float>(position));
    out.add("scale", std::span<const float>(scale));
    out.add("rotation", static_cast<double>(node.rotation()));
    out.add("anchor", std::span<const float>(anchor));
    out.add("size", std::span<const float>(size));
    out.add("visible", node.isVisible());
    out.add("opacity", static_cast<int>(node.opacity()));
    // Cast again rather than compared with the kind, so a class derived from Sprite under another
    // kind still gets its "frame". A sprite without a frame has no such key.
    if (const auto* sprite = dynamic_cast<const engine::Sprite*>(&node)) {
        if (const engine::SpriteFrame* frame = sprite->spriteFrame()) {
            out.add("frame", frame->name);
        }
    }
    if (const auto* label = dynamic_cast<const engine::Label*>(&node)) {
        out.add("text", label->string());
    }
    std::string children = "[";
    for (const auto& child : node.children()) {
        // The text starts as "[", of size 1, so only later children get a comma: two give "[{..},
        // {..}]" and none gives "[]".
        children += (children.size() > 1 ? ", " : "") + dumpNode(*child);
    }
    // Added raw because it is JSON already, not a string value.
    out.addRaw("children", children + "]");
    return out.str();
}

} // namespace drive
