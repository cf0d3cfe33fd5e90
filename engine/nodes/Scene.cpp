// Scenes.
#include "engine/nodes/Scene.hpp"

#include "engine/runner/Application.hpp"

namespace engine {

// Sets a scene up in two steps: the constructor fixes corner placement and a centred pivot, then
// init() takes the size from the application.
Scene::Scene() {
    setPlacedByCorner(true);
    setAnchorPoint({0.5f, 0.5f});
}

Scene* Scene::create() {
    return createObject<Scene>();
}

bool Scene::init() {
    const Application* app = Application::instance();
    setContentSize(app != nullptr ? app->sceneRunner().designSize() : Size{});
    return true;
}

} // namespace engine
