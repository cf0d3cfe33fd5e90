// krodwell-demo: runs the engine headless on its virtual clock at 60 frames per second, taps the
// demo's button and the empty board, and prints every event as a JSON line.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "tools/demo/DemoApp.hpp"
#include "tools/demo/PlaceholderArt.hpp"
#include "tools/demo/ScratchFolder.hpp"
#include "tools/support/Arguments.hpp"

namespace {

namespace fs = std::filesystem;

// Reads the options, writes the art into the chosen folder, launches the application and drives
// its scene runner in fixed steps, so the pace of a run does not depend on real time. Before each
// tick the taps that are due are reported and delivered; after it, a change in the transition
// state becomes one event line. The art has to be in place before the application runs, and the
// runner is ended before the application and the scratch folder go. The exit status is 2 for bad
// arguments, 1 when the set-up fails and 0 otherwise.
constexpr const char* kUsage = "usage: krodwell-demo [--seconds S] [--data DIR]\n"
                               "  --seconds S  virtual seconds to run, more than 0 and at most "
                               "3600 (default 4)\n"
                               "  --data DIR   keep resources and settings in DIR (default: a "
                               "temporary folder, removed at the end)\n";

struct Options {
    double seconds = 4.0;
    fs::path data;
};

// Nothing (after a message) when the arguments are not understood.
bool parse(int argc, char** argv, Options& options) {
    bool help = false;
    const std::vector<tools::Option> rules = {
        {"--help", [&help] { help = true; }},
        {"-h", [&help] { help = true; }},
        {"--seconds",
         [&options](const std::string& value) -> std::optional<std::string> {
             const auto seconds = tools::decimalValue(value, 0.0, 3600.0);
             // Zero is refused here separately, because a run must last some time. The returned
             // text names the value wanted; nullopt accepts it.
             if (!seconds || *seconds <= 0.0) {
                 return "a number in (0, 3600]";
             }
             options.seconds = *seconds;
             return std::nullopt;
         }},
        {"--data",
         [&options](const std::string& value) -> std::optional<std::string> {
             if (value.empty()) {
                 return "a folder name";
             }
             options.data = value;
             return std::nullopt;
         }},
    };
    if (const engine::Status read = tools::readArguments(tools::argumentList(argc, argv), rules);
        !read) {
        (void)tools::usageError("krodwell-demo", read.error(), kUsage);
        return false;
    }
    // Looked at only after the reading succeeded, so an error from readArguments wins over the
    // help text. Exiting here comes before main makes the scratch folder.
    if (help) {
        std::fputs(kUsage, stdout);
        std::exit(0);
    }
    return true;
}

// `at` is in virtual seconds. Only the next tap in the list is compared with the clock, so the
// list must be sorted by it.
struct Tap {
    double at;
    engine::TouchPhase phase;
    engine::Vec2 window;
    const char* phaseName;
};

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        return 2;
    }
    const demo::ScratchFolder scratch;
    const fs::path root = options.data.empty() ? scratch.path() : options.data;
    if (root.empty()) {
        std::fputs("krodwell-demo: cannot create a temporary folder\n", stderr);
        return 1;
    }
    if (const engine::Status art = demo::writePlaceholderArt(root); !art) {
        std::fprintf(stderr, "krodwell-demo: %s\n", art.error().c_str());
        return 1;
    }

    engine::CheckedOutput out;
    demo::DemoApp app(root, out);
    if (app.run() != 0) {
        return 1;
    }
    engine::SceneRunner& runner = app.sceneRunner();

    // Window pixels on the 640 x 960 frame: the button's centre, then an empty spot.
    const std::vector<Tap> taps = {
        {0.5, engine::TouchPhase::Began, {320, 720}, "began"},
        {0.6, engine::TouchPhase::Ended, {322, 718}, "ended"},
        {1.0, engine::TouchPhase::Began, {100, 100}, "began"},
        {1.1, engine::TouchPhase::Ended, {100, 100}, "ended"},
    };
    std::size_t next = 0;
    const double step = runner.animationInterval();
    const auto frames = static_cast<long>(std::llround(options.seconds / step));
    bool fading = false;
    for (long frame = 0; frame < frames; ++frame) {
        while (next < taps.size() && taps[next].at <= runner.time() + 1e-9) {
            const Tap& tap = taps[next++];
            app.report("touch", std::string("\"phase\":\"") + tap.phaseName + "\",\"window\":[" +
                                    std::to_string(static_cast<int>(tap.window.x)) + "," +
                                    std::to_string(static_cast<int>(tap.window.y)) + "]");
            runner.handleTouch(tap.phase, 0, tap.window);
        }
        (void)runner.tick(step);
        if (runner.isInTransition() != fading) {
            fading = runner.isInTransition();
            app.report(fading ? "transition_started" : "transition_done");
        }
    }
    const auto& last = static_cast<engine::HeadlessBackend&>(runner.renderBackend()).lastFrame();
    app.report("summary", "\"frames\":" + std::to_string(runner.frames()) +
                              ",\"quads\":" + std::to_string(last.quads.size()));
    runner.end(); // the scenes leave while the demo application still exists
    if (const std::string failed = out.finish(); !failed.empty()) {
        std::fprintf(stderr, "krodwell-demo: %s\n", failed.c_str());
        return 1;
    }
    return 0;
}
