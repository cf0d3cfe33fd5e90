// krodwell-play: the desktop window on the demo's scenes, with real time, the mouse as a finger
// and Escape to close. Until the game exists this is what ./play.sh runs.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/FrameLoop.hpp"
#include "platform/desktop/Window.hpp"
#include "tools/demo/DemoApp.hpp"
#include "tools/demo/PlaceholderArt.hpp"
#include "tools/demo/ScratchFolder.hpp"
#include "tools/support/Arguments.hpp"

namespace {

// Opens a desktop window and runs the demo application in it until Escape or the window's closing.
// The arguments are read first, then the art goes into a scratch folder, and the application is
// built before the window because the window's options need its GL context attributes. The frame
// loop is tied to both before the application launches, and then carries the frames. Locals are
// destroyed in reverse order, so the loop goes first and the scratch folder last.
constexpr const char* kUsage =
    "usage: krodwell-play [--size WxH]\n"
    "  --size WxH  window size in screen points, each from 100 to 4000 (default 360x540)\n"
    "Escape or closing the window ends it.\n";

} // namespace

int main(int argc, char** argv) {
    desktop::WindowOptions options;
    options.title = "Krodwell";
    options.width = 360;
    options.height = 540;
    options.needDisplay = true;
    bool help = false;
    const std::vector<tools::Option> rules = {
        {"--help", [&help] { help = true; }},
        {"-h", [&help] { help = true; }},
        {"--size",
         [&options](const std::string& value) -> std::optional<std::string> {
             const auto size = tools::sizeValue(value, 100, 4000);
             if (!size) {
                 return "WxH, each from 100 to 4000";
             }
             options.width = size->first;
             options.height = size->second;
             return std::nullopt;
         }},
    };
    if (const engine::Status read = tools::readArguments(tools::argumentList(argc, argv), rules);
        !read) {
        return tools::usageError("krodwell-play", read.error(), kUsage);
    }
    if (help) {
        std::fputs(kUsage, stdout);
        return 0;
    }

    const demo::ScratchFolder scratch;
    if (scratch.path().empty()) {
        std::fputs("krodwell-play: cannot create a temporary folder\n", stderr);
        return 1;
    }
    if (const engine::Status art = demo::writePlaceholderArt(scratch.path()); !art) {
        std::fprintf(stderr, "krodwell-play: %s\n", art.error().c_str());
        return 1;
    }
    engine::CheckedOutput out;
    demo::DemoApp app(scratch.path(), out);
    options.attributes = app.glContextAttributes();
    auto window = desktop::Window::open(options);
    if (!window) {
        if (window.error() == desktop::kNoDisplay) {
            std::fputs("krodwell-play: no display to open a window on; run it under a virtual "
                       "display (xvfb-run -a ./play.sh) or use the headless demo "
                       "(build/game/tools/demo/krodwell-demo)\n",
                       stderr);
        } else {
            std::fprintf(stderr, "krodwell-play: %s\n", window.error().c_str());
        }
        return 1;
    }
    desktop::FrameLoop loop(**window, app);
    if (app.run() != 0) {
        return 1;
    }
    loop.setKeyHandler([&loop](const desktop::KeyEvent& key) {
        if (key.down && key.name == "Escape") {
            loop.quit();
        }
    });
    loop.run();
    app.sceneRunner().end();
    if (const std::string failed = out.finish(); !failed.empty()) {
        std::fprintf(stderr, "krodwell-play: %s\n", failed.c_str());
        return 1;
    }
    return 0;
}
