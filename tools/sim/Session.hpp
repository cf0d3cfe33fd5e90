// The real game, headless on the virtual clock: the start hook's application with a recording
// host, launched for a window size, fed frame by frame through the hosts' drive::GameHost. A
// frame's touches and back key are handled before its tick, whoever drives it: the scripted
// player, a test, or a replay of recorded frames.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "drive/Extras.hpp"
#include "drive/FrameInput.hpp"
#include "drive/GameEvent.hpp"
#include "drive/GameHost.hpp"
#include "drive/GameRun.hpp"
#include "drive/GameView.hpp"
#include "engine/core/Geometry.hpp"
#include "engine/core/Result.hpp"

namespace engine {
class Node;
class SceneRunner;
} // namespace engine
class GameApp;
class GameScene;
class Main;

namespace sim {

using drive::Event;
using drive::FrameInput;
using drive::nthButton;
using drive::toJsonLine;
using drive::TouchInput;

struct SessionConfig {
    int windowWidth = 720;
    int windowHeight = 1280;
    std::filesystem::path resources; // the generated resource tree
    std::filesystem::path settings;  // the settings file
    // The time the first game's seeding sees; later games see it plus the whole virtual
    // seconds since the first game's set-up.
    std::int64_t seed = 0;
    // What the hosts add (typed answers, sound cues, cards, the new-best ribbon); a scripted run
    // is no new player, so the first-run card stays down.
    bool extras = false;
    // A kept game's frames, played in place of whatever input the frames are given.
    std::optional<std::vector<drive::FrameInput>> watch;
    // The hosts' score book, dated by `wallClock`; none when empty.
    std::filesystem::path scoreBook;
    std::function<std::time_t()> wallClock = [] { return std::time(nullptr); };
    // The first game starts at once, as today's game does on the hosts.
    bool pressPlay = false;
    // As the hosts have them: the seed of today's game when the first game is one, and a
    // scores board (none when null; it must outlive the session).
    std::optional<std::int64_t> todaysSeed;
    drive::BoardConnection* board = nullptr;
};

class Session final {
public:
    explicit Session(SessionConfig config);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Runs the launch: the tier, the sheets, the best score, the main menu.
    [[nodiscard]] engine::Status launch();

    // The back key as the host handles it: true when the game did not take it and the host
    // finishes (the session is then over).
    bool backKey();
    // Through the host: the script's touches, the cards, the extras when they are on.
    void frame(const FrameInput& input);
    // Both phases of a tap at a window point, outside any tick.
    void tap(engine::Vec2 window, int id = 0);
    // A tap at the centre of a node as it is drawn now.
    void tapNode(const engine::Node& node, int id = 0);
    // Runs frames of dt without input until `seconds` have passed.
    void advance(double seconds, double dt = 1.0 / 60.0);
    // Appends an exit event.
    void finish() { run().finish(); }
    [[nodiscard]] bool finished() const { return host_->run().finished(); }

    [[nodiscard]] double time() const { return host_->run().time(); }
    [[nodiscard]] GameApp& app() { return *app_; }
    [[nodiscard]] engine::SceneRunner& runner() { return run().runner(); }
    [[nodiscard]] drive::GameHost& host() { return *host_; }
    [[nodiscard]] drive::GameRun& run() { return host_->run(); }
    [[nodiscard]] drive::HostCards& cards() { return host_->cards(); }
    // Null unless the config switched them on.
    [[nodiscard]] drive::Extras* extras() { return host_->extras(); }
    // The running scene's root layer as one of the two screens, or null.
    [[nodiscard]] GameScene* game() const { return drive::runningGame(host_->run().runner()); }
    [[nodiscard]] Main* menu() const { return drive::runningMenu(host_->run().runner()); }
    // The window pixel where a node's centre is drawn.
    [[nodiscard]] engine::Vec2 windowPointOf(const engine::Node& node) const {
        return drive::windowPointOf(host_->run().runner(), node);
    }

    [[nodiscard]] const std::vector<Event>& events() const { return host_->run().events(); }
    // Called for each event as it happens.
    std::function<void(const Event&)> onEvent;
    // Adds a scene event with the running scene's tree.
    void dumpScene() { run().dumpScene(); }

private:
    SessionConfig config_;
    std::unique_ptr<GameApp> app_;
    std::unique_ptr<drive::GameHost> host_;
};

} // namespace sim
