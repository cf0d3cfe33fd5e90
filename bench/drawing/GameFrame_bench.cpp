// The game's own screens drawn by the GLES backend on the offscreen context (Mesa's software
// rasteriser here) at 720x1280, glFinish included: a step with its panels in place, and the
// middle of the cross-fade from the menu to the game. The frames are the game's own, recorded
// one after another (the worm crawls, the pressed button springs back) and played forwards and
// back, so each differs from the one before as much as it does in the game. Each is timed in
// the same loop as the least such a frame can cost, drawn by a backend of its own that keeps no
// scene: a clear and one full-screen textured quad (the game's own background picture) for the
// step, a clear and two (the second blended) for the cross-fade. Medians of the iterations are
// reported with their ratio, which a busy machine moves less than either time.
#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include "app/GameApp.hpp"
#include "engine/drawing/gles/GlesBackend.hpp"
#include "engine/resources/PngInfo.hpp"
#include "platform/offscreen/OffscreenContext.hpp"
#include "scenes/Main.hpp"
#include "tools/demo/ScratchFolder.hpp"
#include "tools/sim/Session.hpp"
#include "widgets/KAVButton.hpp"

namespace {

double median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Full-screen quads of the picture, the first opaque, the others at half opacity.
engine::DrawList fullScreenQuads(engine::Size design, engine::Size frame,
                                 engine::TextureHandle picture, engine::Size pictureSize,
                                 int count) {
    engine::DrawList list;
    list.designSize = design;
    list.frameSize = frame;
    for (int i = 0; i < count; ++i) {
        engine::DrawQuad quad;
        quad.texture = picture;
        quad.textureRect = {{0, 0}, pictureSize};
        quad.size = design;
        quad.opacity = i == 0 ? 255 : 128;
        list.quads.push_back(quad);
    }
    list.groups.push_back({0, list.quads.size(), 1.0f});
    return list;
}

// Keeps a copy of every frame while it records; draws nothing.
class Recorder final : public engine::RenderBackend {
public:
    void render(const engine::DrawList& frame) override {
        if (recording) {
            frames.push_back(frame);
        }
    }
    bool recording = false;
    std::vector<engine::DrawList> frames;
};

void GameFrame(benchmark::State& state, bool fading) {
    constexpr int kWidth = 720;
    constexpr int kHeight = 1280;
    auto context = offscreen::OffscreenContext::create(kWidth, kHeight);
    if (!context) {
        state.SkipWithError(context.error().c_str());
        return;
    }
    const demo::ScratchFolder folder;
    sim::SessionConfig config;
    config.windowWidth = kWidth;
    config.windowHeight = kHeight;
    config.resources = KRODWELL_RESOURCE_DIR;
    config.settings = folder.path() / "settings.txt";
    config.seed = 1;
    sim::Session session(config);
    if (!session.launch()) {
        state.SkipWithError("the launch failed");
        return;
    }
    engine::SceneRunner& runner = session.runner();
    auto owned = std::make_unique<Recorder>();
    Recorder& recorder = *owned;
    runner.setRenderBackend(std::move(owned));
    session.tapNode(*sim::nthButton(*session.menu(), 1));
    // The fade lasts 0.15 s: its frames from 0.03 s to 0.12 s; or the step settled.
    session.advance(fading ? 1.0 / 60 : 1.0);
    recorder.recording = true;
    session.advance(fading ? 6.0 / 60 : 8.0 / 60);
    recorder.recording = false;
    const std::vector<engine::DrawList>& recorded = recorder.frames;
    const bool allFading = std::all_of(recorded.begin(), recorded.end(), [](const auto& frame) {
        return frame.groups.size() >= 2 && frame.groups[1].blend == engine::GroupBlend::CrossFadeTo;
    });
    if (recorded.size() < 2 || allFading != fading) {
        state.SkipWithError("the recorded frames are not the ones asked for");
        return;
    }
    engine::gles::GlesBackend backend;
    engine::gles::GlesBackend leastBackend;
    leastBackend.setKeepScenes(false);

    const auto background = session.app().fileLookup().resolve("bg.png");
    const auto pictureSize =
        background ? engine::readPngSize(*background) : std::optional<engine::Size>();
    if (!pictureSize) {
        state.SkipWithError("no bg.png picture in the resources");
        return;
    }
    const engine::DrawList least = fullScreenQuads(
        runner.designSize(), runner.frameSize(),
        engine::TextureHandle::intern(background->native()), *pictureSize, fading ? 2 : 1);

    // Once each before timing: the rasteriser compiles a shader variant for each new state.
    const auto drawLeast = [&] {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        leastBackend.render(least);
    };
    drawLeast();
    for (const engine::DrawList& frame : recorded) {
        backend.render(frame);
    }
    (*context)->finish();
    // Forwards and back: 0, 1, ..., n - 1, n - 2, ..., 1, 0, 1, ...
    std::size_t at = recorded.size() - 1;
    bool forwards = false;

    std::vector<double> frames;
    std::vector<double> leasts;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto start = Clock::now();
        drawLeast();
        (*context)->finish();
        const auto middle = Clock::now();
        if (at == 0 || at + 1 == recorded.size()) {
            forwards = at == 0;
        }
        at = forwards ? at + 1 : at - 1;
        backend.render(recorded[at]);
        (*context)->finish();
        const auto stop = Clock::now();
        leasts.push_back(std::chrono::duration<double, std::milli>(middle - start).count());
        frames.push_back(std::chrono::duration<double, std::milli>(stop - middle).count());
    }
    const double frameMs = median(frames);
    const double leastMs = median(leasts);
    state.counters["frame_ms"] = frameMs;
    state.counters[fading ? "two_quads_ms" : "one_quad_ms"] = leastMs;
    state.counters["ratio"] = leastMs > 0 ? frameMs / leastMs : 0;
    state.counters["quads"] = static_cast<double>(backend.lastFrameStats().quads);
    state.counters["draw_calls"] = static_cast<double>(backend.lastFrameStats().drawCalls);
    state.counters["frames"] = static_cast<double>(recorded.size());
    runner.end();
}

void GameStepFrame(benchmark::State& state) {
    GameFrame(state, false);
}
void GameCrossFadeFrame(benchmark::State& state) {
    GameFrame(state, true);
}

BENCHMARK(GameStepFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(GameCrossFadeFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
