// The simulator's session: the application, its host, the seams, the frames.
#include "tools/sim/Session.hpp"

#include <cmath>

#include "app/GameApp.hpp"
#include "app/Host.hpp"
#include "engine/actions/ActionClock.hpp"
#include "engine/nodes/Node.hpp"
#include "engine/runner/SceneRunner.hpp"
#include "scenes/GameScene.hpp"
#include "scenes/Main.hpp"
#include "tools/sim/Json.hpp"
#include "tools/sim/SceneDump.hpp"
#include "widgets/KAVButton.hpp"

namespace sim {

// Reports every host call to the session, in order.
class Session::ReportingHost final : public app::Host {
public:
    explicit ReportingHost(Session& session) : session_(session) {}

    void showLeaderBoard() override { report("showLeaderBoard", nullptr); }
    void submitScore(std::string_view score) override { report("submitScore", &score); }
    void showURL(std::string_view link) override { report("showURL", &link); }
    void openShare(std::string_view text) override { report("openShare", &text); }
    void showAd() override { report("showAd", nullptr); }

private:
    void report(const char* call, const std::string_view* argument) {
        Event event;
        event.kind = Event::Kind::Host;
        event.call = call;
        if (argument != nullptr) {
            event.text = std::string(*argument);
            event.hasText = true;
        }
        session_.record(std::move(event));
    }

    Session& session_;
};

KAVButton* nthButton(const engine::Node& parent, int n) {
    for (const auto& child : parent.children()) {
        if (auto* button = dynamic_cast<KAVButton*>(child.get()); button != nullptr && n-- == 0) {
            return button;
        }
    }
    return nullptr;
}

std::string toJsonLine(const Event& event) {
    JsonObject out;
    out.add("t", event.t);
    switch (event.kind) {
    case Event::Kind::Step:
        out.add("event", "step")
            .add("n", event.step.number)
            .add("category", event.step.category)
            .add("group", event.step.group)
            .add("question", event.step.question)
            .add("answers", std::span<const int>(event.step.answers))
            .add("right", event.step.rightAnswer);
        break;
    case Event::Kind::Answer:
        out.add("event", "answer")
            .add("n", event.answer.step)
            .add("slot", event.answer.slot)
            .add("value", event.answer.value)
            .add("correct", event.answer.correct)
            .add("score", event.answer.score);
        break;
    case Event::Kind::Bite:
        out.add("event", "bite").add("stage", event.number);
        break;
    case Event::Kind::Host:
        out.add("event", "host").add("call", event.call);
        if (event.hasText) {
            out.add("arg", event.text);
        }
        break;
    case Event::Kind::GameOver:
        out.add("event", "gameover").add("score", event.number);
        break;
    case Event::Kind::Exit:
        out.add("event", "exit").add("best", event.text);
        break;
    case Event::Kind::Scene:
        out.add("event", "scene").addRaw("root", event.text);
        break;
    }
    return out.str();
}

Session::Session(SessionConfig config) : config_(std::move(config)) {
    app_ = std::make_unique<GameApp>(std::make_unique<ReportingHost>(*this));
    app_->setSettingsPath(config_.settings);
    app_->fileLookup().setResourceRoot(config_.resources);
    app_->sceneRunner().setGlView(
        engine::GlView::create("krodwell", {static_cast<float>(config_.windowWidth),
                                            static_cast<float>(config_.windowHeight)}));
    scenes::setSeedClock([this] { return seedNow(); });
    scenes::setGameObserver(this);
}

Session::~Session() {
    // The scenes go while the application and the seams they report to still exist.
    app_->sceneRunner().end();
    app_.reset();
    scenes::setGameObserver(nullptr);
    scenes::setSeedClock({});
}

engine::Status Session::launch() {
    if (app_->run() != 0) {
        return engine::Failure{"the launch failed"};
    }
    return {};
}

engine::SceneRunner& Session::runner() {
    return app_->sceneRunner();
}

double Session::time() const {
    return app_->sceneRunner().time();
}

double Session::eventTime() const {
    return time() - engine::ActionClock::momentLag();
}

std::time_t Session::seedNow() {
    const double now = eventTime();
    if (!firstSetUp_) {
        firstSetUp_ = now;
    }
    const auto whole = static_cast<std::int64_t>(std::floor(now - *firstSetUp_ + 1e-6));
    return static_cast<std::time_t>(config_.seed + whole);
}

void Session::record(Event event) {
    event.t = eventTime();
    events_.push_back(std::move(event));
    if (onEvent) {
        onEvent(events_.back());
    }
}

void Session::stepStarted(const scenes::StepReport& step) {
    Event event;
    event.kind = Event::Kind::Step;
    event.step = step;
    record(std::move(event));
}

void Session::answerGiven(const scenes::AnswerReport& answer) {
    Event event;
    event.kind = Event::Kind::Answer;
    event.answer = answer;
    record(std::move(event));
}

void Session::bitten(int stage) {
    Event event;
    event.kind = Event::Kind::Bite;
    event.number = stage;
    record(std::move(event));
}

void Session::gameOver(int score) {
    Event event;
    event.kind = Event::Kind::GameOver;
    event.number = score;
    record(std::move(event));
}

bool Session::backKey() {
    if (finished_) {
        return true;
    }
    // As the host activity does: ask whether the game takes the key, then hand it over.
    if (app_->screenState != 2) {
        finish();
        return true;
    }
    app_->pressBack();
    return false;
}

void Session::frame(const FrameInput& input) {
    if (finished_) {
        return;
    }
    for (const TouchInput& touch : input.touches) {
        runner().handleTouch(touch.phase, touch.id, touch.window);
    }
    if (input.back && backKey()) {
        return;
    }
    (void)runner().tick(input.dt);
}

void Session::tap(engine::Vec2 window, int id) {
    runner().handleTouch(engine::TouchPhase::Began, id, window);
    runner().handleTouch(engine::TouchPhase::Ended, id, window);
}

void Session::tapNode(const engine::Node& node, int id) {
    tap(windowPointOf(node), id);
}

void Session::advance(double seconds, double dt) {
    const auto frames = static_cast<long>(std::llround(seconds / dt));
    for (long i = 0; i < frames && !finished_; ++i) {
        frame({dt, {}, false});
    }
}

void Session::finish() {
    if (finished_) {
        return;
    }
    Event event;
    event.kind = Event::Kind::Exit;
    event.text = app_->bestScore;
    record(std::move(event));
    finished_ = true;
}

engine::Vec2 Session::windowPointOf(const engine::Node& node) const {
    const engine::Size size = node.contentSize();
    const engine::Vec2 design = node.convertToWorldSpace({size.width * 0.5f, size.height * 0.5f});
    const engine::GlView* view = app_->sceneRunner().glView();
    return {design.x * view->scaleX(), view->frameSize().height - design.y * view->scaleY()};
}

GameScene* Session::game() const {
    engine::Scene* scene = app_->sceneRunner().runningScene();
    if (scene == nullptr) {
        return nullptr;
    }
    for (const auto& child : scene->children()) {
        if (auto* layer = dynamic_cast<GameScene*>(child.get())) {
            return layer;
        }
    }
    return nullptr;
}

Main* Session::menu() const {
    engine::Scene* scene = app_->sceneRunner().runningScene();
    if (scene == nullptr) {
        return nullptr;
    }
    for (const auto& child : scene->children()) {
        if (auto* layer = dynamic_cast<Main*>(child.get())) {
            return layer;
        }
    }
    return nullptr;
}

void Session::dumpScene() {
    Event event;
    event.kind = Event::Kind::Scene;
    engine::Scene* scene = app_->sceneRunner().runningScene();
    event.text = scene != nullptr ? dumpNode(*scene) : "null";
    record(std::move(event));
}

} // namespace sim
