// The real game, headless on the virtual clock: the start hook's application with a host that
// reports to the session, launched for a window size, fed frame by frame. A frame's touches and
// back key are handled before its tick, whoever drives it: the scripted player, a test, or a
// replay of recorded frames.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Geometry.hpp"
#include "engine/core/Result.hpp"
#include "engine/input/TouchListener.hpp"
#include "scenes/GameHooks.hpp"

namespace engine {
class Node;
class SceneRunner;
} // namespace engine
class GameApp;
class GameScene;
class KAVButton;
class Main;

namespace sim {

struct SessionConfig {
    int windowWidth = 720;
    int windowHeight = 1280;
    std::filesystem::path resources; // the generated resource tree
    std::filesystem::path settings;  // the settings file
    // The time the first game's seeding sees; later games see it plus the whole virtual
    // seconds since the first game's set-up.
    std::int64_t seed = 0;
};

struct TouchInput {
    engine::TouchPhase phase = engine::TouchPhase::Began;
    int id = 0;
    engine::Vec2 window; // pixels, origin top left, y down
};

// One frame: its touches in order, then the back key if pressed, then the tick of dt seconds.
struct FrameInput {
    double dt = 1.0 / 60.0;
    std::vector<TouchInput> touches;
    bool back = false;
};

struct Event {
    enum class Kind { Step, Answer, Bite, Host, GameOver, Exit, Scene };
    Kind kind = Kind::Step;
    double t = 0.0; // virtual seconds since launch
    scenes::StepReport step;
    scenes::AnswerReport answer;
    int number = 0;   // bite: the apple's stage after it; game over: the score
    std::string call; // host: the host method
    std::string text; // host: its argument; exit: the best score; scene: the tree as JSON
    bool hasText = false;
};

// The n-th sprite button among a node's children (0 first), or null: the menu's are scores,
// play, like, comment and share; the pop-up's retry, close and scores.
[[nodiscard]] KAVButton* nthButton(const engine::Node& parent, int n);

// `{"t": 0.2, "event": "step", ...}`
[[nodiscard]] std::string toJsonLine(const Event& event);

class Session final : private scenes::GameObserver {
public:
    explicit Session(SessionConfig config);
    ~Session() override;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Runs the launch: the tier, the sheets, the best score, the main menu.
    [[nodiscard]] engine::Status launch();

    // The back key as the host handles it: true when the game did not take it and the host
    // finishes (the session is then over).
    bool backKey();
    void frame(const FrameInput& input);
    // Both phases of a tap at a window point, outside any tick.
    void tap(engine::Vec2 window, int id = 0);
    // A tap at the centre of a node as it is drawn now.
    void tapNode(const engine::Node& node, int id = 0);
    // Runs frames of dt without input until `seconds` have passed.
    void advance(double seconds, double dt = 1.0 / 60.0);
    // Appends an exit event.
    void finish();
    [[nodiscard]] bool finished() const { return finished_; }

    [[nodiscard]] double time() const;
    [[nodiscard]] GameApp& app() { return *app_; }
    [[nodiscard]] engine::SceneRunner& runner();
    // The running scene's root layer as one of the two screens, or null.
    [[nodiscard]] GameScene* game() const;
    [[nodiscard]] Main* menu() const;
    // The window pixel where a node's centre is drawn.
    [[nodiscard]] engine::Vec2 windowPointOf(const engine::Node& node) const;

    [[nodiscard]] const std::vector<Event>& events() const { return events_; }
    // Called for each event as it happens.
    std::function<void(const Event&)> onEvent;
    // Adds a scene event with the running scene's tree.
    void dumpScene();

private:
    class ReportingHost;

    void stepStarted(const scenes::StepReport& step) override;
    void answerGiven(const scenes::AnswerReport& answer) override;
    void bitten(int stage) override;
    void gameOver(int score) override;

    // Virtual time of an event: the moment of the running call-back within a tick.
    [[nodiscard]] double eventTime() const;
    void record(Event event);
    std::time_t seedNow();

    SessionConfig config_;
    std::unique_ptr<GameApp> app_;
    std::vector<Event> events_;
    std::optional<double> firstSetUp_;
    bool finished_ = false;
};

} // namespace sim
