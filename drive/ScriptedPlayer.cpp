// Deciding each frame's touches from what the game shows.
#include "drive/ScriptedPlayer.hpp"

#include "drive/GameView.hpp"
#include "engine/runner/SceneRunner.hpp"
#include "scenes/GameScene.hpp"
#include "scenes/Main.hpp"
#include "widgets/KAVButton.hpp"

namespace drive {

namespace {

constexpr double kPlayAt = 0.2;       // the play button, after launch
constexpr double kPopupSettled = 0.5; // a game over's pop-up has scaled in

} // namespace

ScriptedPlayer::ScriptedPlayer(GameRun& run, Script script)
    : run_(run), script_(std::move(script)) {
    // The listener holds this, so the player must stay at its address for as long as the run sends
    // events.
    run_.addListener([this](const Event& event) { track(event); });
}

// Turns the run's events into the state that touchesNow() decides from. thens_, backs_ and
// playPressed_ are not reset with a new game: they count through the whole run.
void ScriptedPlayer::track(const Event& event) {
    switch (event.kind) {
    case Event::Kind::Step:
        if (event.step.number == 1) {
            // A new game plays the script again.
            letter_ = 0;
            gameOverAt_.reset();
            popupChosen_ = false;
        }
        step_ = event.step;
        stepStart_ = event.t;
        break;
    case Event::Kind::Answer:
        // With no step there is nothing to tap until the next Step event. The letter moves on here
        // and not at the tap, so a tap that brought no answer is repeated with the same letter.
        step_.reset();
        ++letter_;
        break;
    case Event::Kind::GameOver:
        gameOverAt_ = event.t;
        break;
    default:
        break;
    }
}

// Adds a press and a release at one point in the same frame, or nothing when the node has no tap
// point yet.
bool ScriptedPlayer::tapAt(std::vector<TouchInput>& touches, const engine::Node& node,
                           const engine::Node& screen) const {
    const std::optional<engine::Vec2> at = tapPoint(run_.runner(), node, screen);
    if (!at) {
        return false; // not there yet: tried again next frame
    }
    touches.push_back({engine::TouchPhase::Began, 0, *at});
    touches.push_back({engine::TouchPhase::Ended, 0, *at});
    return true;
}

std::vector<TouchInput> ScriptedPlayer::touchesNow(double now) {
    std::vector<TouchInput> touches;
    const engine::SceneRunner& runner = run_.runner();
    if (runner.isInTransition()) {
        return touches;
    }
    if (const Main* menu = runningMenu(runner)) {
        if (!playPressed_ && now + kSlack >= kPlayAt) {
            if (const KAVButton* play = nthButton(*menu, 1)) {
                playPressed_ = tapAt(touches, *play, *menu);
            }
        }
        return touches;
    }
    const GameScene* game = runningGame(runner);
    if (game == nullptr || game->isLeaving()) {
        return touches;
    }
    if (gameOverAt_) {
        if (!popupChosen_ && thens_ < script_.thens.size() &&
            now + kSlack >= *gameOverAt_ + kPopupSettled) {
            const engine::Node* popup = game->getChildByTag(GameScene::kTagPopup);
            const int index = script_.thens[thens_] == PopupChoice::Retry ? 0 : 1;
            const KAVButton* button = popup ? nthButton(*popup, index) : nullptr;
            if (button != nullptr && tapAt(touches, *button, *game)) {
                popupChosen_ = true;
                ++thens_;
            }
        }
        return touches;
    }
    if (!step_ || letter_ >= script_.answers.size() || game->isLocked() ||
        now + kSlack < stepStart_ + script_.think) {
        return touches;
    }
    const bool right = script_.answers[letter_] == 'R';
    int slot = 0;
    for (int k = 0; k < 4; ++k) {
        if ((step_->answers[static_cast<std::size_t>(k)] == step_->rightAnswer) == right) {
            slot = k;
            break;
        }
    }
    // The answer panel is the step's first panel.
    const engine::Node* panel = game->getChildByTag(game->stepAnswerPanelTag());
    if (const engine::Node* button =
            panel ? panel->getChildByTag(GameScene::buttonTag(GameScene::kTagBlueButton, slot))
                  : nullptr) {
        (void)tapAt(touches, *button, *game);
    }
    return touches;
}

FrameInput ScriptedPlayer::nextFrame() {
    const double now = run_.time();
    FrameInput input;
    input.touches = touchesNow(now);
    // Only the front entry is looked at, so the times must ascend. One is used a frame: two equal
    // times press back in two successive frames.
    if (backs_ < script_.backs.size() && script_.backs[backs_] <= now + kSlack) {
        input.back = true;
        ++backs_;
    }
    return input;
}

bool ScriptedPlayer::atRest() {
    const engine::SceneRunner& runner = run_.runner();
    // Noted only when atRest() is called, so it has to be asked while the game runs for a later
    // return to the menu to count as the end.
    seenGame_ = seenGame_ || runningGame(runner) != nullptr;
    if (backs_ < script_.backs.size() || runner.isInTransition()) {
        return false;
    }
    if (runningMenu(runner) != nullptr) {
        return seenGame_;
    }
    return gameOverAt_ && thens_ >= script_.thens.size() &&
           run_.time() + kSlack >= *gameOverAt_ + kPopupSettled;
}

} // namespace drive
