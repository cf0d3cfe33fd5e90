// krodwell-sim: the real game headless on the virtual clock, played by real touches from a
// script, printing what happens as JSON lines.
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "app/ScoreStore.hpp"
#include "drive/Replay.hpp"
#include "engine/core/ScratchFolder.hpp"
#include "engine/core/StandardOutput.hpp"
#include "tools/sim/ScriptedPlayer.hpp"
#include "tools/sim/Session.hpp"
#include "tools/sim/SimOptions.hpp"

namespace {

namespace fs = std::filesystem;

// Exit code for a refused command line, distinct from the 1 of a run that could not start.
constexpr int kUsageExit = 2;

using engine::ScratchFolder;

// Checked at the end: a full disk or a closed pipe fails the run.
int finishOutput(engine::CheckedOutput& out) {
    if (const std::string failed = out.finish(); !failed.empty()) {
        std::fprintf(stderr, "krodwell-sim: %s\n", failed.c_str());
        return 1;
    }
    return 0;
}

// A replay of the desktop game: its window, its seed, its stored best score in a fresh settings
// file, then its frames as they came; the run ends with the file's last frame.
int playReplay(const std::string& file, const ScratchFolder& scratch, bool extras,
               engine::CheckedOutput& out) {
    const auto replay = drive::readReplayFile(file);
    if (!replay) {
        std::fprintf(stderr, "krodwell-sim: %s\n", replay.error().c_str());
        return 1;
    }
    if (scratch.path().empty()) {
        std::fputs("krodwell-sim: cannot create a temporary folder\n", stderr);
        return 1;
    }
    sim::SessionConfig config;
    config.windowWidth = replay->width;
    config.windowHeight = replay->height;
    config.resources = KRODWELL_RESOURCE_DIR;
    config.settings = scratch.path() / "settings.txt";
    config.seed = replay->seed;
    config.extras = extras;
    config.watch = replay->frames;
    if (const engine::Status stored = app::storeBestScore(config.settings, replay->best); !stored) {
        std::fprintf(stderr, "krodwell-sim: %s\n", stored.error().c_str());
        return 1;
    }
    sim::Session session(config);
    session.onEvent = [&out](const sim::Event& event) {
        (void)out.put(sim::toJsonLine(event) + "\n");
    };
    session.run().setKeepEvents(false); // printed as they come
    session.run().setKeepFrames(false);
    session.run().setDrawing(false); // nothing reads its frames
    if (const engine::Status launched = session.launch(); !launched) {
        std::fprintf(stderr, "krodwell-sim: %s\n", launched.error().c_str());
        return 1;
    }
    while (session.host().watching()) {
        session.frame({}); // the kept frame, as the host plays it
    }
    session.finish();
    return finishOutput(out);
}

} // namespace

int main(int argc, char** argv) {
    const auto options = sim::parseSimOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!options) {
        std::fprintf(stderr, "krodwell-sim: %s\n%s", options.error().c_str(), sim::simUsage());
        return kUsageExit;
    }
    if (options->asked != engine::cli::Asked::Run) {
        return *engine::cli::answered(options->asked, "krodwell-sim", sim::simUsage());
    }

    ScratchFolder scratch("krodwell-sim");
    engine::CheckedOutput out;
    if (!options->replay.empty()) {
        return playReplay(options->replay, scratch, options->extras, out);
    }
    sim::SessionConfig config;
    config.windowWidth = options->windowWidth;
    config.windowHeight = options->windowHeight;
    config.resources = KRODWELL_RESOURCE_DIR;
    if (options->settings.empty()) {
        if (scratch.path().empty()) {
            std::fputs("krodwell-sim: cannot create a temporary folder\n", stderr);
            return 1;
        }
        config.settings = scratch.path() / "settings.txt";
    } else {
        config.settings = options->settings;
    }
    config.seed = options->seed ? *options->seed : static_cast<std::int64_t>(std::time(nullptr));
    config.extras = options->extras;

    sim::Session session(config);
    session.onEvent = [&out](const sim::Event& event) {
        (void)out.put(sim::toJsonLine(event) + "\n");
    };
    session.run().setKeepEvents(false); // printed as they come
    session.run().setKeepFrames(false);
    session.run().setDrawing(false); // nothing reads its frames
    if (const engine::Status launched = session.launch(); !launched) {
        std::fprintf(stderr, "krodwell-sim: %s\n", launched.error().c_str());
        return 1;
    }
    sim::ScriptedPlayer player(session, *options);
    player.run();
    return finishOutput(out);
}
