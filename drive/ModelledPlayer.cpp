// Deciding and pressing the modelled player's answers.
#include "drive/ModelledPlayer.hpp"

#include <array>

#include "drive/GameView.hpp"
#include "drive/KeyTouches.hpp"
#include "drive/ScriptedPlayer.hpp"
#include "engine/runner/SceneRunner.hpp"
#include "scenes/GameScene.hpp"

namespace drive {

namespace {

bool inFrame(const engine::SceneRunner& runner, engine::Vec2 at) {
    const engine::Size frame = runner.glView()->frameSize();
    return at.x >= 0.0f && at.y >= 0.0f && at.x < frame.width && at.y < frame.height;
}

// The desk keys know when the step's answer panel has settled and no bite or pop-up is in the
// way: then all four answer buttons can be pressed.
bool answersOpen(const engine::SceneRunner& runner) {
    return KeyTouches::buttonPoint(runner, GameKey::Answer1).has_value();
}

// Where the answer button of `slot` is drawn, while the answers are open and it is in the frame.
std::optional<engine::Vec2> answerPoint(const engine::SceneRunner& runner, int slot) {
    if (!answersOpen(runner)) {
        return std::nullopt;
    }
    const GameScene* game = runningGame(runner);
    const engine::Node* panel = game->getChildByTag(game->stepAnswerPanelTag());
    const engine::Node* button =
        panel->getChildByTag(GameScene::buttonTag(GameScene::kTagBlueButton, slot));
    const engine::Vec2 at = windowPointOf(runner, *button);
    if (!inFrame(runner, at)) {
        return std::nullopt;
    }
    return at;
}

void tap(std::vector<TouchInput>& touches, engine::Vec2 at) {
    touches.push_back({engine::TouchPhase::Began, 0, at});
    touches.push_back({engine::TouchPhase::Ended, 0, at});
}

} // namespace

ModelledPlayer::ModelledPlayer(GameRun& run, PlayerTraits traits, std::uint64_t seed)
    : run_(run), traits_(traits), random_(seed) {
    run_.addListener([this](const Event& event) { track(event); });
}

void ModelledPlayer::track(const Event& event) {
    switch (event.kind) {
    case Event::Kind::Step:
        step_ = event.step;
        decision_.reset();
        break;
    case Event::Kind::Answer:
        step_.reset();
        decision_.reset();
        break;
    case Event::Kind::GameOver:
        gameOver_ = true;
        break;
    default:
        break;
    }
}

// The draws, always in this order: right or wrong, the wrong button (only when wrong), the
// think time.
void ModelledPlayer::decide(double now) {
    Decision decision;
    decision.settled = now;
    const double chance =
        chanceOfRight(traits_.skill, questionDifficulty(step_->category, step_->group));
    decision.right = random_.uniform() < chance;
    std::array<int, 3> wrong{};
    int wrongs = 0;
    for (int k = 0; k < 4; ++k) {
        if (step_->answers[static_cast<std::size_t>(k)] == step_->rightAnswer) {
            decision.slot = k;
        } else if (wrongs < 3) {
            wrong[static_cast<std::size_t>(wrongs++)] = k;
        }
    }
    if (!decision.right) {
        decision.slot = wrong[static_cast<std::size_t>(random_.below(wrongs))];
    }
    decision.think = drawThink(random_, traits_.speed, questionLength(step_->question));
    decision_ = decision;
}

FrameInput ModelledPlayer::nextFrame() {
    FrameInput input;
    const engine::SceneRunner& runner = run_.runner();
    if (gameOver_ || runner.isInTransition()) {
        return input;
    }
    const double now = run_.time();
    if (runningMenu(runner) != nullptr) {
        if (!playPressed_) {
            if (const auto play = KeyTouches::buttonPoint(runner, GameKey::Confirm);
                play && inFrame(runner, *play)) {
                tap(input.touches, *play);
                playPressed_ = true;
            }
        }
        return input;
    }
    const GameScene* game = runningGame(runner);
    if (game == nullptr || game->isLeaving() || !step_) {
        return input;
    }
    if (!decision_) {
        if (!answersOpen(runner)) {
            return input;
        }
        decide(now);
    }
    if (now + ScriptedPlayer::kSlack < decision_->settled + decision_->think) {
        return input;
    }
    if (const auto at = answerPoint(runner, decision_->slot)) {
        tap(input.touches, *at);
    }
    return input;
}

} // namespace drive
