// What drawing a frame costs with the GLES backend on an offscreen context (Mesa's software
// rasteriser here): a full screen of two full-screen pictures, twenty buttons and labels, about
// 40 quads, at 720x1280 and 320x480, glFinish included; and the same screen in a cross-fade.
#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/drawing/gles/GlesBackend.hpp"
#include "engine/nodes/Label.hpp"
#include "engine/nodes/Layer.hpp"
#include "engine/nodes/Sprite.hpp"
#include "engine/runner/Application.hpp"
#include "platform/offscreen/OffscreenContext.hpp"
#include "tools/demo/ScratchFolder.hpp"

namespace {

namespace fs = std::filesystem;

offscreen::Image picture(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                         std::uint8_t a) {
    offscreen::Image image{width, height, {}};
    image.pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (int i = 0; i < width * height; ++i) {
        image.pixels.insert(image.pixels.end(), {r, g, b, a});
    }
    return image;
}

// A font of solid glyph boxes for the digits and a few letters, 20 x 28 a glyph.
std::string fontText() {
    std::string text = "info face=\"b\" size=32\ncommon lineHeight=32 base=26 scaleW=256 "
                       "scaleH=64 pages=1\npage id=0 file=\"b.png\"\nchars count=36\n";
    for (int i = 0; i < 36; ++i) {
        const int code = i < 10 ? '0' + i : 'A' + i - 10;
        text += "char id=" + std::to_string(code) + " x=" + std::to_string(i % 12 * 21) +
                " y=" + std::to_string(i / 12 * 21) +
                " width=20 height=20 xoffset=1 yoffset=4 xadvance=22 page=0\n";
    }
    return text;
}

// The screen's art in a folder of its own: the pictures at the design size, a sheet with one
// button, and the font.
void writeArt(const fs::path& root, int width, int height) {
    (void)offscreen::writePng(root / "bg.png", picture(width, height, 40, 90, 160, 255));
    (void)offscreen::writePng(root / "mainbg.png", picture(width, height, 255, 255, 255, 60));
    const int bw = width / 5;
    const int bh = height / 12;
    (void)offscreen::writePng(root / "sheet.png", picture(bw + 2, bh + 2, 30, 160, 60, 255));
    std::ofstream(root / "sheet.plist")
        << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>"
           "<key>button_blue.png</key><dict><key>frame</key><string>{{1,1},{"
        << bw << "," << bh << "}}</string><key>offset</key><string>{0,0}</string>"
        << "<key>rotated</key><false/><key>sourceSize</key><string>{" << bw << "," << bh
        << "}</string></dict></dict><key>metadata</key><dict><key>format</key><integer>2"
           "</integer><key>textureFileName</key><string>sheet.png</string></dict></dict>"
           "</plist>";
    std::ofstream(root / "b.fnt") << fontText();
    (void)offscreen::writePng(root / "b.png", picture(256, 64, 255, 255, 255, 255));
}

class BenchApp final : public engine::Application {
public:
    explicit BenchApp(const fs::path& root, engine::Size frame) : Application("krodwell-bench") {
        setSettingsPath(root / "settings.txt");
        fileLookup().setResourceRoot(root);
        sceneRunner().setGlView(engine::GlView::create("bench", frame));
    }
    ~BenchApp() override { sceneRunner().end(); }
    bool applicationDidFinishLaunching() override { return true; }
};

// Two pictures over the whole screen, twenty buttons in a grid of four by five, every other one
// with a digit on it (added right after its button, as a screen built node by node draws them),
// and a title: 2 + 20 + 10 + 7 = 39 quads.
engine::Scene* screen(engine::Size design) {
    engine::Scene* scene = engine::Scene::create();
    for (const char* name : {"bg.png", "mainbg.png"}) {
        engine::Sprite* background = engine::Sprite::create(name);
        background->setPosition(design.width / 2, design.height / 2);
        scene->addChild(background);
    }
    for (int i = 0; i < 20; ++i) {
        engine::Sprite* button = engine::Sprite::createWithSpriteFrameName("button_blue.png");
        const float x = design.width * (0.2f + 0.2f * static_cast<float>(i % 4));
        const float y = design.height * (0.2f + 0.12f * static_cast<float>(i / 4));
        button->setPosition(x, y);
        scene->addChild(button);
        if (i % 2 == 0) {
            engine::Label* value = engine::Label::createWithBMFont("b.fnt", std::to_string(i % 10));
            value->setPosition(x, y);
            scene->addChild(value);
        }
    }
    engine::Label* title = engine::Label::createWithBMFont("b.fnt", "SCORE 12");
    title->setPosition(design.width / 2, design.height * 0.9f);
    scene->addChild(title);
    return scene;
}

void DrawFullScreen(benchmark::State& state, bool fading) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const engine::Size size{static_cast<float>(width), static_cast<float>(height)};
    auto context = offscreen::OffscreenContext::create(width, height);
    if (!context) {
        state.SkipWithError(context.error().c_str());
        return;
    }
    const demo::ScratchFolder folder;
    writeArt(folder.path(), width, height);
    BenchApp app(folder.path(), size);
    (void)app.spriteFrameCache().addSheet("sheet.plist", "", app.fileLookup());
    auto owned = std::make_unique<engine::gles::GlesBackend>();
    engine::gles::GlesBackend& backend = *owned;
    engine::SceneRunner& runner = app.sceneRunner();
    runner.setRenderBackend(std::move(owned));
    runner.runWithScene(screen(size));
    (void)runner.tick(0.0);
    if (fading) {
        // A fade long enough to last the whole run, stepped by nothing each frame.
        runner.replaceScene(screen(size), 1e6f);
        (void)runner.tick(1.0);
    }

    for (auto _ : state) {
        (void)runner.tick(fading ? 0.0 : 1.0 / 60.0);
        (*context)->finish();
    }
    state.counters["draw_calls"] = static_cast<double>(backend.lastFrameStats().drawCalls);
    state.counters["quads"] = static_cast<double>(backend.lastFrameStats().quads);
}

void FullScreenFrame(benchmark::State& state) {
    DrawFullScreen(state, false);
}
void CrossFadeFrame(benchmark::State& state) {
    DrawFullScreen(state, true);
}

// Wall time: the rasteriser works on threads of its own. The machine may be shared, so the
// fastest repetition is reported beside the mean.
double fastest(const std::vector<double>& times) {
    return *std::min_element(times.begin(), times.end());
}

BENCHMARK(FullScreenFrame)
    ->Args({720, 1280})
    ->Args({320, 480})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->ComputeStatistics("min", fastest);
BENCHMARK(CrossFadeFrame)
    ->Args({720, 1280})
    ->Args({320, 480})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->ComputeStatistics("min", fastest);

} // namespace
