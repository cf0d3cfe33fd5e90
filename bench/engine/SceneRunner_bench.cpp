// What a frame costs: stepping every action of a busy scene and building its draw list, and
// offering one touch to every listener of a scene.
#include <memory>

#include <benchmark/benchmark.h>

#include "engine/actions/CompositeActions.hpp"
#include "engine/actions/TimedActions.hpp"
#include "engine/nodes/Layer.hpp"
#include "engine/runner/Application.hpp"

namespace {

class BenchApp final : public engine::Application {
public:
    BenchApp() : Application("krodwell-bench") {
        sceneRunner().setGlView(engine::GlView::create("bench", {720, 1280}));
    }
    // Runs before the base class is destroyed, so the scene runner reached through it still
    // exists.
    ~BenchApp() override { sceneRunner().end(); }
    bool applicationDidFinishLaunching() override { return true; }
};

// `count` small colour layers in rows of 20, each moving back and forth for ever.
engine::Scene* busyScene(int count) {
    engine::Scene* scene = engine::Scene::create();
    for (int i = 0; i < count; ++i) {
        engine::ColorLayer* layer = engine::ColorLayer::create({200, 100, 50, 255}, {10, 10});
        // Layer 45 lands in column 5 of row 2, at (150, 60).
        layer->setPosition(static_cast<float>(i % 20 * 30), static_cast<float>(i / 20 * 30));
        // The position has to be set before this, because the way back is read from it now. Layer
        // 45 goes to (170, 0) in half a second and returns to (150, 60) in the next, so no layer
        // runs out of work however long the benchmark lasts.
        layer->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::MoveTo::create(0.5f, {static_cast<float>(i % 20 * 30 + 20), 0}),
            engine::MoveTo::create(0.5f, layer->position()))));
        scene->addChild(layer, i % 7);
    }
    return scene;
}

void TickBusyScene(benchmark::State& state) {
    BenchApp app;
    app.sceneRunner().runWithScene(busyScene(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        benchmark::DoNotOptimize(app.sceneRunner().tick(1.0 / 60.0));
    }
    // Counts layers, not frames, so the rates for 100 and 1000 layers can be compared directly.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(TickBusyScene)->Arg(100)->Arg(1000);

void TouchThroughListeners(benchmark::State& state) {
    BenchApp app;
    engine::Scene* scene = busyScene(static_cast<int>(state.range(0)));
    for (const auto& child : scene->children()) {
        auto listener = std::make_shared<engine::TouchListener>();
        // The answer has to be false: a listener that took the touch could keep it from the
        // others, while the item count below assumes that each one was asked.
        listener->onBegan = [](const engine::Touch&) { return false; };
        child->addTouchListener(listener);
    }
    app.sceneRunner().runWithScene(scene);
    // No tick happens in this loop, so the actions add nothing to the time.
    for (auto _ : state) {
        app.sceneRunner().handleTouch(engine::TouchPhase::Began, 0, {360, 640});
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(TouchThroughListeners)->Arg(100)->Arg(1000);

} // namespace
