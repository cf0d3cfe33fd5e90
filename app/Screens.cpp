// The screens the shell runs: the main menu first, and the game screen's own close for the back
// key.
#include "app/Screens.hpp"

#include "scenes/GameScene.hpp"
#include "scenes/Main.hpp"

namespace app {

engine::Scene* createFirstScene() {
    return Main::createScene();
}

void closeGameScreen(engine::Layer* gameLayer) {
    if (auto* game = dynamic_cast<GameScene*>(gameLayer)) {
        game->close();
    }
}

} // namespace app
