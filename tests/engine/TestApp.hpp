// A small application for engine tests: its own temporary resource root and settings file, a GL
// view of a chosen frame size, and helpers to run a scene and tick the virtual clock.
#pragma once

#include <cmath>
#include <functional>
#include <vector>

#include "engine/drawing/RenderBackend.hpp"
#include "engine/runner/Application.hpp"
#include "tests/engine/ResourceFixtures.hpp"

namespace engine::testing {

class TestApp final : public Application {
public:
    explicit TestApp(Size frame = {480.0f, 800.0f}) : Application("krodwell-test") {
        setSettingsPath(folder.path() / "settings.txt");
        fileLookup().setResourceRoot(folder.path());
        sceneRunner().setGlView(GlView::create("test", frame));
    }

    // Scenes and settings go while the temporary folder still exists.
    ~TestApp() override {
        sceneRunner().end();
        setSettingsPath(folder.path() / "settings.txt");
    }

    bool applicationDidFinishLaunching() override {
        ++launches;
        if (onLaunch) {
            onLaunch();
        }
        return launchResult;
    }

    // A fresh scene, entered at once.
    Scene* runScene() {
        Scene* scene = Scene::create();
        sceneRunner().runWithScene(scene);
        return scene;
    }

    // Ticks whole frames of `step` seconds until `seconds` have passed.
    void advance(double seconds, double step = 1.0 / 60.0) {
        const auto frames = static_cast<long>(std::llround(seconds / step));
        for (long i = 0; i < frames; ++i) {
            (void)sceneRunner().tick(step);
        }
    }

    // Ticks one frame and returns what the headless backend was handed to draw.
    std::vector<DrawQuad> drawFrame() {
        (void)sceneRunner().tick(1.0 / 60.0);
        return static_cast<HeadlessBackend&>(sceneRunner().renderBackend()).lastFrame().quads;
    }

    TempFolder folder;
    int launches = 0;
    bool launchResult = true;
    // What the game would do at launch, such as running its first scene.
    std::function<void()> onLaunch;
};

} // namespace engine::testing
