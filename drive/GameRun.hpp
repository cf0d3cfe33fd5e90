// A run of the real game, driven from outside: the seams (seed clock, observer) and the host are
// tapped so that everything the game does is reported as events with its virtual time, input
// comes a frame at a time, and every frame is kept for a replay (up to the most a replay holds).
// The simulator runs one on its own application; the desktop host on the application of the game
// library. The run owns its seams: several runs, each on an application of its own, may live in
// one process and take turns frame by frame on one thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "drive/FrameInput.hpp"
#include "drive/GameEvent.hpp"
#include "drive/Replay.hpp"
#include "scenes/GameHooks.hpp"
#include "scenes/GameSeams.hpp"

namespace engine {
class SceneRunner;
}
class GameApp;

namespace drive {

class GameRun final : private scenes::GameObserver {
public:
    // `firstSeed` gives the time the first game's seeding sees, when it comes; later games see
    // it plus the whole virtual seconds since the first game's set-up. The application must
    // outlive the run; its host is tapped until the run ends. The run's seams are installed.
    GameRun(GameApp& app, std::function<std::int64_t()> firstSeed);
    ~GameRun() override;
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // Launches the application (tier, sheets, best score, main menu); false when that fails.
    [[nodiscard]] bool launch();

    // Whether the game takes the back key; it is handed over when it does. By default as the
    // host activity decides (the game screen takes it); a real host puts its own in.
    std::function<bool()> gameTakesBack;

    // The frame's touches, then its back key (which ends the run when the game does not take
    // it), then the tick. Nothing once finished.
    void frame(const FrameInput& input);
    // Appends the exit event; the run is then over.
    void finish();
    [[nodiscard]] bool finished() const { return finished_; }

    [[nodiscard]] GameApp& app() { return app_; }
    // Every entry of the run installs them first; whoever reaches into the game past the run
    // (a host's extras) installs them too. The press observer is for the host to fill.
    [[nodiscard]] scenes::GameSeams& seams() { return seams_; }
    [[nodiscard]] engine::SceneRunner& runner();
    [[nodiscard]] const engine::SceneRunner& runner() const;
    [[nodiscard]] double time() const;
    // The seed the latest game's seeding saw (0 before any game).
    [[nodiscard]] std::int64_t lastSeed() const { return lastSeed_; }

    // Every event so far, while they are kept (the default); a run that only hands them to its
    // listeners (the simulator, the host) keeps none, so its memory does not grow with play.
    [[nodiscard]] const std::vector<Event>& events() const { return events_; }
    void setKeepEvents(bool keep) { keepEvents_ = keep; }
    // Whether the frames are kept for replay(); a run that writes no replay keeps none.
    void setKeepFrames(bool keep) { keepFrames_ = keep; }
    // Whether the frames are drawn (on by default). A run whose frames nothing reads, such as
    // the simulator's, the study's or the verification of a submitted replay, turns it off
    // before it launches: the same events, byte for byte, at a fraction of the cost.
    void setDrawing(bool on);
    // The most frames a replay holds: past it the run goes on unrecorded (logged once), so its
    // replay stays one the reader takes.
    void setLongestReplay(std::size_t frames) { longestReplay_ = frames; }
    // Called for each event as it happens, in the order they were added.
    void addListener(std::function<void(const Event&)> listener);
    // Called with the score once the tick in which a game ended is over (with saves after the
    // frame is shown, once it is shown), in the order they were added: by then the game has
    // saved a new best, so what a host writes at a game over (the replay, the scores book) never
    // stands before the best score on disk.
    void afterGameOver(std::function<void(int score)> saver);
    // Whether the run's saves wait until its frame is shown (off by default): the settings are
    // deferred and a game over's savers wait too, until shown(). A host that shows its frames
    // calls shown() after each, so a new best is on disk once the frame that made it is on
    // screen and no frame waits for the disk.
    void setSavesAfterShown(bool on);
    // The frame is on screen: what the settings hold unsaved, then a game over's savers, then
    // what they set.
    void shown();
    // Adds a scene event with the running scene's tree.
    void dumpScene();
    // Adds an event of the host's own (a sound cue) at the moment of the running call-back. A
    // listener may add one: it is told to every listener after the event being told.
    void addEvent(Event event) { record(std::move(event)); }

    // Everything given so far, as a replay: the frame size, the first seed (0 before any game),
    // the best score at launch and every frame.
    [[nodiscard]] Replay replay() const;

private:
    class TappedHost;

    void stepStarted(const scenes::StepReport& step) override;
    void answerGiven(const scenes::AnswerReport& answer) override;
    void bitten(int stage) override;
    void gameOver(int score) override;

    // Virtual time of an event: the moment of the running call-back within a tick.
    [[nodiscard]] double eventTime() const;
    void record(Event event);
    std::time_t seedNow();

    GameApp& app_;
    scenes::GameSeams seams_;
    std::function<std::int64_t()> firstSeed_;
    TappedHost* tap_ = nullptr; // owned by the application while the run lasts
    std::vector<Event> events_;
    std::vector<std::function<void(const Event&)>> listeners_;
    std::vector<Event> pending_; // recorded, not yet told to the listeners
    std::vector<std::function<void(int)>> savers_;
    std::optional<int> endedScore_;   // a game ended in the running tick
    std::optional<int> unsavedScore_; // a game ended in a frame not shown yet
    bool savesAfterShown_ = false;
    bool telling_ = false;
    std::vector<FrameInput> frames_;
    std::optional<std::int64_t> seed_;
    std::int64_t lastSeed_ = 0;
    std::optional<double> firstSetUp_;
    std::string bestAtLaunch_ = "0";
    bool finished_ = false;
    bool keepEvents_ = true;
    bool keepFrames_ = true;
    std::size_t longestReplay_ = kReplayMostFrames;
};

} // namespace drive
