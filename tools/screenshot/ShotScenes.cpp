// The table of scenes, and the demo's entry.
#include "tools/screenshot/ShotScenes.hpp"

#include <cstdio>

#include "tools/demo/DemoApp.hpp"
#include "tools/demo/PlaceholderArt.hpp"
#include "tools/demo/ScratchFolder.hpp"

namespace screenshot {

namespace {

// The demo's first scene (the worm crawls for 2 s; at 3 s it fades to its second scene), on
// placeholder art in a folder of its own. Its event lines go nowhere.
class DemoShot final : public Shot {
public:
    DemoShot() : quiet_(std::fopen("/dev/null", "w"), &std::fclose) {}

    engine::Status start(const ShotRequest& request) {
        if (scratch_.path().empty() || !quiet_) {
            return engine::Failure{"cannot make a temporary folder for the demo's art"};
        }
        if (const engine::Status art = demo::writePlaceholderArt(scratch_.path()); !art) {
            return art;
        }
        app_ = std::make_unique<demo::DemoApp>(scratch_.path(), quiet_.get());
        return launch(*app_, request.frame);
    }
    engine::Application& app() override { return *app_; }

private:
    demo::ScratchFolder scratch_;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> quiet_;
    std::unique_ptr<demo::DemoApp> app_;
};

engine::Result<std::unique_ptr<Shot>> makeDemo(const ShotRequest& request) {
    auto shot = std::make_unique<DemoShot>();
    if (const engine::Status started = shot->start(request); !started) {
        return engine::Failure{started.error()};
    }
    return std::unique_ptr<Shot>(std::move(shot));
}

} // namespace

const std::vector<ShotScene>& shotScenes() {
    static const std::vector<ShotScene> scenes = {
        {"demo", "the engine's demo: a worm crawling, a button, a fade at 3 s", makeDemo},
    };
    return scenes;
}

const ShotScene* findShotScene(std::string_view name) {
    for (const ShotScene& scene : shotScenes()) {
        if (scene.name == name) {
            return &scene;
        }
    }
    return nullptr;
}

engine::Status launch(engine::Application& app, engine::Size frame) {
    engine::SceneRunner& runner = app.sceneRunner();
    if (runner.glView() == nullptr) {
        runner.setGlView(engine::GlView::create("krodwell", frame));
    } else if (!runner.glView()->setFrameSize(frame)) {
        return engine::Failure{"the frame size is not usable"};
    }
    if (app.run() != 0) {
        return engine::Failure{"the application did not launch"};
    }
    return {};
}

} // namespace screenshot
