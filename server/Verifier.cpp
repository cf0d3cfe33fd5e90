// The replay run: the application with a recording host, fed the replay's frames.
#include "server/Verifier.hpp"

#include <optional>

#include "app/GameApp.hpp"
#include "app/RecordingHost.hpp"
#include "app/ScoreStore.hpp"
#include "drive/GameRun.hpp"
#include "engine/runner/SceneRunner.hpp"

namespace board {

namespace {

// A best score no game reaches, so that no game over writes the settings file.
constexpr const char* kUnreachedBest = "999999999";

} // namespace

Verifier::Verifier(std::filesystem::path resources, std::filesystem::path scratch)
    : resources_(std::move(resources)), settings_(std::move(scratch) / "settings.txt") {}

engine::Result<VerifiedGame> Verifier::verify(const drive::Replay& replay) {
    std::unique_lock lock(mutex_);
    const std::uint64_t mine = nextTicket_++;
    turn_.wait(lock, [&] { return serving_ == mine; });
    lock.unlock();
    // The next in line goes when this game is done, however it ends.
    struct Done {
        Verifier& v;
        ~Done() {
            {
                const std::lock_guard held(v.mutex_);
                ++v.serving_;
            }
            v.turn_.notify_all();
        }
    } done{*this};
    if (!settingsReady_) {
        if (const engine::Status stored = app::storeBestScore(settings_, kUnreachedBest); !stored) {
            return engine::Failure{"the board cannot play games: " + stored.error()};
        }
        settingsReady_ = true;
    }
    GameApp app(std::make_unique<app::RecordingHost>());
    app.setSettingsPath(settings_);
    app.fileLookup().setResourceRoot(resources_);
    app.sceneRunner().setGlView(engine::GlView::create(
        "krodwell", {static_cast<float>(replay.width), static_cast<float>(replay.height)}));
    std::optional<VerifiedGame> over;
    std::size_t played = 0;
    std::size_t overAt = 0; // the frame of the latest game over
    {
        drive::GameRun run(app, [seed = replay.seed] { return seed; });
        run.setKeepEvents(false);
        run.setKeepFrames(false);
        run.setDrawing(false); // nothing looks at the frames: the same events, far cheaper
        run.addListener([&](const drive::Event& event) {
            if (event.kind == drive::Event::Kind::GameOver) {
                over = VerifiedGame{event.number, run.lastSeed(), run.time()};
                overAt = played;
            }
        });
        if (!run.launch()) {
            app.sceneRunner().end();
            return engine::Failure{"the board cannot play games: the launch failed"};
        }
        for (const drive::FrameInput& frame : replay.frames) {
            if (run.finished()) {
                break;
            }
            ++played;
            run.frame(frame);
        }
        app.sceneRunner().end();
        if (played != replay.frames.size()) {
            return engine::Failure{"the replay leaves the game before its last frame"};
        }
        if (!over || overAt != played) {
            return engine::Failure{"the replay does not end with its game over"};
        }
    }
    return *over;
}

} // namespace board
