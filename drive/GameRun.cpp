// The run: tapped host, seams, frames, events.
#include "drive/GameRun.hpp"

#include <cmath>
#include <memory>
#include <utility>

#include "app/GameApp.hpp"
#include "app/Host.hpp"
#include "drive/SceneDump.hpp"
#include "engine/actions/ActionClock.hpp"
#include "engine/core/Log.hpp"
#include "engine/resources/SettingsStore.hpp"
#include "engine/runner/SceneRunner.hpp"

namespace drive {

// Reports every host call to the run, in order, then hands it to the host it stands in for.
class GameRun::TappedHost final : public app::Host {
public:
    TappedHost(GameRun& run, std::unique_ptr<app::Host> inner)
        : run_(run), inner_(std::move(inner)) {}

    void showLeaderBoard() override {
        report("showLeaderBoard", nullptr);
        inner_->showLeaderBoard();
    }
    void submitScore(std::string_view score) override {
        report("submitScore", &score);
        inner_->submitScore(score);
    }
    void showURL(std::string_view link) override {
        report("showURL", &link);
        inner_->showURL(link);
    }
    void openShare(std::string_view text) override {
        report("openShare", &text);
        inner_->openShare(text);
    }
    void showAd() override {
        report("showAd", nullptr);
        inner_->showAd();
    }

    void setInner(std::unique_ptr<app::Host> inner) { inner_ = std::move(inner); }
    // Leaves the tap without a host to pass calls to, so it has to be taken out of the application
    // right after, as the destructor does in the same statement.
    std::unique_ptr<app::Host> release() { return std::move(inner_); }

private:
    // A null `argument` marks a call that takes none; an empty string still counts as one and sets
    // `hasText`.
    void report(const char* call, const std::string_view* argument) {
        Event event;
        event.kind = Event::Kind::Host;
        event.call = call;
        if (argument != nullptr) {
            event.text = std::string(*argument);
            event.hasText = true;
        }
        run_.record(std::move(event));
    }

    GameRun& run_;
    std::unique_ptr<app::Host> inner_;
};

GameRun::GameRun(GameApp& app, std::function<std::int64_t()> firstSeed)
    : app_(app), seams_(app), firstSeed_(std::move(firstSeed)) {
    // The host the application has now keeps taking the calls, behind the tap.
    auto tap = std::make_unique<TappedHost>(*this, nullptr);
    tap_ = tap.get();
    std::unique_ptr<app::Host> inner = app_.replaceHost(std::move(tap));
    tap_->setInner(std::move(inner));
    gameTakesBack = [this] {
        if (app_.screenState != 2) {
            return false;
        }
        app_.pressBack();
        return true;
    };
    seams_.seedClock = [this] { return seedNow(); };
    seams_.observer = this;
    seams_.install();
}

GameRun::~GameRun() {
    seams_.uninstall();
    (void)app_.replaceHost(tap_->release());
}

bool GameRun::launch() {
    seams_.install();
    if (app_.run() != 0) {
        return false;
    }
    bestAtLaunch_ = app_.bestScore;
    return true;
}

engine::SceneRunner& GameRun::runner() {
    return app_.sceneRunner();
}

const engine::SceneRunner& GameRun::runner() const {
    return app_.sceneRunner();
}

double GameRun::time() const {
    return runner().time();
}

double GameRun::eventTime() const {
    return time() - engine::ActionClock::momentLag();
}

std::time_t GameRun::seedNow() {
    const double now = eventTime();
    if (!firstSetUp_) {
        firstSetUp_ = now;
        seed_ = firstSeed_ ? firstSeed_() : 0;
    }
    const auto whole = static_cast<std::int64_t>(std::floor(now - *firstSetUp_ + 1e-6));
    lastSeed_ = *seed_ + whole;
    return static_cast<std::time_t>(lastSeed_);
}

void GameRun::setDrawing(bool on) {
    runner().setDrawing(on);
}

void GameRun::addListener(std::function<void(const Event&)> listener) {
    listeners_.push_back(std::move(listener));
}

void GameRun::record(Event event) {
    event.t = eventTime();
    if (keepEvents_) {
        events_.push_back(event);
    }
    pending_.push_back(std::move(event));
    // An event recorded by a listener just joins the queue, and the outer call's loop delivers it.
    // Telling it here would let later listeners hear it before the event that caused it.
    if (telling_) {
        return; // told in its turn, once the event being told is
    }
    telling_ = true;
    // Goes by index and reads the size anew each time, since listeners may append while it runs.
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        // A copy: a listener's own event may move the list.
        const Event told = pending_[i];
        // A listener must not add another listener from here: growing the list would invalidate
        // this loop.
        for (const auto& listener : listeners_) {
            listener(told);
        }
    }
    pending_.clear();
    telling_ = false;
}

void GameRun::stepStarted(const scenes::StepReport& step) {
    Event event;
    event.kind = Event::Kind::Step;
    event.step = step;
    record(std::move(event));
}

void GameRun::answerGiven(const scenes::AnswerReport& answer) {
    Event event;
    event.kind = Event::Kind::Answer;
    event.answer = answer;
    record(std::move(event));
}

void GameRun::bitten(int stage) {
    Event event;
    event.kind = Event::Kind::Bite;
    event.number = stage;
    record(std::move(event));
}

void GameRun::gameOver(int score) {
    Event event;
    event.kind = Event::Kind::GameOver;
    event.number = score;
    record(std::move(event));
    endedScore_ = score;
}

void GameRun::afterGameOver(std::function<void(int score)> saver) {
    savers_.push_back(std::move(saver));
}

void GameRun::frame(const FrameInput& input) {
    if (finished_) {
        return;
    }
    seams_.install();
    if (keepFrames_) {
        if (frames_.size() < longestReplay_) {
            frames_.push_back(input);
        } else if (frames_.size() == longestReplay_) {
            engine::logFormat(engine::LogPriority::Warn, "drive",
                              "the replay holds %zu frames, the most a replay may: the rest of "
                              "this run is not recorded",
                              longestReplay_);
            keepFrames_ = false;
        }
    }
    for (const TouchInput& touch : input.touches) {
        runner().handleTouch(touch.phase, touch.id, touch.window);
    }
    if (input.back && !(gameTakesBack && gameTakesBack())) {
        finish(); // as an activity finishes on the back key
        return;
    }
    (void)runner().tick(input.dt);
    if (const std::optional<int> ended = std::exchange(endedScore_, std::nullopt)) {
        if (savesAfterShown_) {
            unsavedScore_ = ended;
        } else {
            for (const auto& saver : savers_) {
                saver(*ended);
            }
        }
    }
}

void GameRun::setSavesAfterShown(bool on) {
    savesAfterShown_ = on;
    app_.settings().setDeferred(on);
    if (!on) {
        shown();
    }
}

void GameRun::shown() {
    engine::SettingsStore& settings = app_.settings();
    (void)settings.saveUnsaved(); // a failure is logged
    if (const std::optional<int> ended = std::exchange(unsavedScore_, std::nullopt)) {
        for (const auto& saver : savers_) {
            saver(*ended);
        }
        (void)settings.saveUnsaved();
    }
}

void GameRun::finish() {
    if (finished_) {
        return;
    }
    seams_.install();
    Event event;
    event.kind = Event::Kind::Exit;
    event.text = app_.bestScore;
    record(std::move(event));
    finished_ = true;
}

void GameRun::dumpScene() {
    seams_.install();
    Event event;
    event.kind = Event::Kind::Scene;
    engine::Scene* scene = runner().runningScene();
    event.text = scene != nullptr ? dumpNode(*scene) : "null";
    record(std::move(event));
}

Replay GameRun::replay() const {
    Replay out;
    // Without a view the size keeps the defaults of `Replay`.
    if (const engine::GlView* view = runner().glView()) {
        out.width = static_cast<int>(view->frameSize().width);
        out.height = static_cast<int>(view->frameSize().height);
    }
    out.seed = seed_.value_or(0);
    out.best = bestAtLaunch_;
    out.frames = frames_;
    return out;
}

} // namespace drive
