// The simulator's session: its own application with a recording host, and the run over it.
#include "tools/sim/Session.hpp"

#include <cmath>

#include "app/GameApp.hpp"
#include "app/RecordingHost.hpp"
#include "engine/runner/SceneRunner.hpp"

namespace sim {

Session::Session(SessionConfig config) : config_(std::move(config)) {
    app_ = std::make_unique<GameApp>(std::make_unique<app::RecordingHost>());
    app_->setSettingsPath(config_.settings);
    app_->fileLookup().setResourceRoot(config_.resources);
    app_->sceneRunner().setGlView(
        engine::GlView::create("krodwell", {static_cast<float>(config_.windowWidth),
                                            static_cast<float>(config_.windowHeight)}));
    drive::HostSetup setup;
    setup.seed = config_.seed;
    setup.extras = config_.extras;
    setup.watch = config_.watch;
    setup.scoreBook = config_.scoreBook;
    setup.wallClock = config_.wallClock;
    setup.pressPlay = config_.pressPlay;
    setup.todaysSeed = config_.todaysSeed;
    setup.board = config_.board;
    host_ = std::make_unique<drive::GameHost>(*app_, std::move(setup));
    run().addListener([this](const Event& event) {
        if (onEvent) {
            onEvent(event);
        }
    });
}

Session::~Session() {
    // The scenes go while the application and the seams they report to still exist, and are
    // in place.
    run().seams().install();
    app_->sceneRunner().end();
    host_.reset();
    app_.reset();
}

engine::Status Session::launch() {
    // A scripted or tested run is no new player: no first-run card.
    if (!host_->launch(false)) {
        return engine::Failure{"the launch failed"};
    }
    return {};
}

void Session::frame(const FrameInput& input) {
    (void)host_->frame(input);
}

bool Session::backKey() {
    if (finished()) {
        return true;
    }
    // As the host activity does: ask whether the game takes the key, then hand it over.
    if (!run().gameTakesBack()) {
        finish();
        return true;
    }
    return false;
}

void Session::tap(engine::Vec2 window, int id) {
    run().seams().install();
    runner().handleTouch(engine::TouchPhase::Began, id, window);
    runner().handleTouch(engine::TouchPhase::Ended, id, window);
}

void Session::tapNode(const engine::Node& node, int id) {
    tap(windowPointOf(node), id);
}

void Session::advance(double seconds, double dt) {
    const auto frames = static_cast<long>(std::llround(seconds / dt));
    for (long i = 0; i < frames && !finished(); ++i) {
        frame({dt, {}, false});
    }
}

} // namespace sim
