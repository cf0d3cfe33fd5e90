// Deciding each frame's touches from what the game shows.
#include "tools/sim/ScriptedPlayer.hpp"

#include "engine/runner/SceneRunner.hpp"
#include "scenes/GameScene.hpp"
#include "scenes/Main.hpp"
#include "widgets/KAVButton.hpp"

namespace sim {

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kPlayAt = 0.2;       // the play button, after launch
constexpr double kPopupSettled = 0.5; // a game over's pop-up has scaled in
// A run that nothing ends stops here (virtual seconds).
constexpr double kLongestRun = 2.0 * 86400.0;

} // namespace

ScriptedPlayer::ScriptedPlayer(Session& session, SimOptions options)
    : session_(session), options_(std::move(options)) {
    auto previous = std::move(session_.onEvent);
    session_.onEvent = [this, previous = std::move(previous)](const Event& event) {
        if (previous) {
            previous(event);
        }
        track(event);
    };
}

void ScriptedPlayer::track(const Event& event) {
    switch (event.kind) {
    case Event::Kind::Step:
        if (event.step.number == 1) {
            // A new game plays the script again.
            script_ = 0;
            gameOverAt_.reset();
            popupChosen_ = false;
        }
        step_ = event.step;
        stepStart_ = event.t;
        break;
    case Event::Kind::Answer:
        step_.reset();
        ++script_;
        break;
    case Event::Kind::GameOver:
        gameOverAt_ = event.t;
        break;
    default:
        break;
    }
}

void ScriptedPlayer::tapAt(std::vector<TouchInput>& touches, const engine::Node& node) const {
    const engine::Vec2 at = session_.windowPointOf(node);
    touches.push_back({engine::TouchPhase::Began, 0, at});
    touches.push_back({engine::TouchPhase::Ended, 0, at});
}

std::vector<TouchInput> ScriptedPlayer::touchesNow(double now) {
    std::vector<TouchInput> touches;
    if (session_.runner().isInTransition()) {
        return touches;
    }
    if (const Main* menu = session_.menu()) {
        if (!playPressed_ && now + kSlack >= kPlayAt) {
            if (const KAVButton* play = nthButton(*menu, 1)) {
                tapAt(touches, *play);
                playPressed_ = true;
            }
        }
        return touches;
    }
    const GameScene* game = session_.game();
    if (game == nullptr || game->isLeaving()) {
        return touches;
    }
    if (gameOverAt_) {
        if (!popupChosen_ && thens_ < options_.thens.size() &&
            now + kSlack >= *gameOverAt_ + kPopupSettled) {
            const engine::Node* popup = game->getChildByTag(GameScene::kTagPopup);
            const int index = options_.thens[thens_] == PopupChoice::Retry ? 0 : 1;
            if (const KAVButton* button = popup ? nthButton(*popup, index) : nullptr) {
                tapAt(touches, *button);
                popupChosen_ = true;
                ++thens_;
            }
        }
        return touches;
    }
    if (!step_ || script_ >= options_.answers.size() || game->isLocked() ||
        now + kSlack < stepStart_ + options_.think) {
        return touches;
    }
    const bool right = options_.answers[script_] == 'R';
    int slot = 0;
    for (int k = 0; k < 4; ++k) {
        if ((step_->answers[static_cast<std::size_t>(k)] == step_->rightAnswer) == right) {
            slot = k;
            break;
        }
    }
    // The answer panel is the step's first panel.
    const engine::Node* panel =
        game->getChildByTag(GameScene::kTagFirstPanel + game->getPanelCount() - 2);
    if (const engine::Node* button =
            panel ? panel->getChildByTag(GameScene::kTagBlueButton + slot) : nullptr) {
        tapAt(touches, *button);
    }
    return touches;
}

bool ScriptedPlayer::atRest(double now) const {
    if (backs_ < options_.backs.size() || dumps_ < options_.dumps.size()) {
        return false;
    }
    if (session_.runner().isInTransition()) {
        return false;
    }
    if (session_.menu() != nullptr) {
        return seenGame_;
    }
    return gameOverAt_ && thens_ >= options_.thens.size() &&
           now + kSlack >= *gameOverAt_ + kPopupSettled;
}

void ScriptedPlayer::run() {
    while (!session_.finished()) {
        const double now = session_.time();
        while (dumps_ < options_.dumps.size() && options_.dumps[dumps_] <= now + kSlack) {
            session_.dumpScene();
            ++dumps_;
        }
        if ((options_.until && now + kSlack >= *options_.until) || now >= kLongestRun) {
            break;
        }
        FrameInput input;
        input.dt = kFrame;
        input.touches = touchesNow(now);
        if (backs_ < options_.backs.size() && options_.backs[backs_] <= now + kSlack) {
            input.back = true;
            ++backs_;
        }
        session_.frame(input);
        seenGame_ = seenGame_ || session_.game() != nullptr;
        if (!session_.finished() && atRest(session_.time())) {
            break;
        }
    }
    session_.finish();
}

} // namespace sim
