// Stand-ins until the main menu and the game screen exist: a plain grey screen that marks itself
// as the main menu, and a close that asks for an advertisement and fades back to it.
#include "app/Screens.hpp"

#include "app/GameApp.hpp"
#include "engine/core/Ref.hpp"

namespace app {

engine::Scene* createFirstScene() {
    engine::Scene* scene = engine::Scene::create();
    if (scene == nullptr) {
        return nullptr;
    }
    engine::ColorLayer* layer = engine::ColorLayer::create(engine::Color4B{100, 100, 100, 250});
    if (layer != nullptr) {
        scene->addChild(layer);
        if (GameApp* game = GameApp::instance()) {
            game->currentLayer = layer;
            game->screenState = 1;
        }
    }
    return scene;
}

void closeGameScreen(engine::Layer* /*gameLayer*/) {
    GameApp* game = GameApp::instance();
    if (game == nullptr) {
        return;
    }
    game->showAd();
    if (engine::Scene* menu = createFirstScene()) {
        game->sceneRunner().replaceScene(menu, 0.15f);
    }
}

} // namespace app
