// Finding the screens and their buttons in the running scene.
#include "drive/GameView.hpp"

#include <type_traits>
#include <typeinfo>

#include "engine/runner/SceneRunner.hpp"
#include "scenes/GameScene.hpp"
#include "scenes/Main.hpp"
#include "widgets/KAVButton.hpp"

namespace drive {

namespace {

// Asked several times a frame: a comparison of the exact type is what a cast to a final class
// amounts to, without the cast's walk over the bases of the screen that is not asked for. The
// other screen is told apart by the address of its type alone: comparing the types of two
// different classes would compare their names, letter by letter, every frame.
template <typename Screen, typename Other>
Screen* runningScreen(const engine::SceneRunner& runner) {
    static_assert(std::is_final_v<Screen> && std::is_final_v<Other>);
    engine::Scene* scene = runner.runningScene();
    if (scene == nullptr) {
        return nullptr;
    }
    for (const auto& child : scene->children()) {
        engine::Node* node = child.get();
        if (node == nullptr) {
            continue;
        }
        const std::type_info& type = typeid(*node);
        if (&type != &typeid(Other) && type == typeid(Screen)) {
            return static_cast<Screen*>(node);
        }
    }
    return nullptr;
}

} // namespace

KAVButton* nthButton(const engine::Node& parent, int n) {
    for (const auto& child : parent.children()) {
        if (auto* button = dynamic_cast<KAVButton*>(child.get()); button != nullptr && n-- == 0) {
            return button;
        }
    }
    return nullptr;
}

GameScene* runningGame(const engine::SceneRunner& runner) {
    return runningScreen<GameScene, Main>(runner);
}

Main* runningMenu(const engine::SceneRunner& runner) {
    return runningScreen<Main, GameScene>(runner);
}

engine::Vec2 windowPointOf(const engine::SceneRunner& runner, const engine::Node& node) {
    const engine::Size size = node.contentSize();
    const engine::Vec2 design = node.convertToWorldSpace({size.width * 0.5f, size.height * 0.5f});
    const engine::GlView* view = runner.glView();
    return {design.x * view->scaleX(), view->frameSize().height - design.y * view->scaleY()};
}

std::optional<engine::Vec2> tapPoint(const engine::SceneRunner& runner, const engine::Node& button,
                                     const engine::Node& screen) {
    for (const engine::Node* at = &button; at != nullptr && at != &screen; at = at->parent()) {
        if (!at->isVisible()) {
            return std::nullopt;
        }
        if (at != &button && at->numberOfRunningActions() > 0) {
            return std::nullopt;
        }
    }
    const engine::Vec2 point = windowPointOf(runner, button);
    const engine::Size frame = runner.glView()->frameSize();
    if (!(point.x >= 0.0f && point.x < frame.width && point.y >= 0.0f && point.y < frame.height)) {
        return std::nullopt;
    }
    return point;
}

} // namespace drive
