// Finding a key's button on the screen shown now.
#include "drive/KeyTouches.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "drive/GameView.hpp"
#include "engine/runner/SceneRunner.hpp"
#include "scenes/GameScene.hpp"
#include "scenes/Main.hpp"
#include "widgets/KAVButton.hpp"

namespace drive {

namespace {

// The four answer buttons' centres by slot (tag order), while they can be pressed.
std::optional<std::array<engine::Vec2, 4>> answerPoints(const engine::SceneRunner& runner,
                                                        const GameScene& game) {
    if (game.isLocked()) {
        return std::nullopt;
    }
    if (const engine::Node* popup = game.getChildByTag(GameScene::kTagPopup);
        popup != nullptr && popup->isVisible()) {
        return std::nullopt; // the pop-up covers the answers
    }
    const engine::Node* panel = game.getChildByTag(game.stepAnswerPanelTag());
    if (panel == nullptr) {
        return std::nullopt;
    }
    std::array<engine::Vec2, 4> points{};
    for (int k = 0; k < 4; ++k) {
        const engine::Node* button =
            panel->getChildByTag(GameScene::buttonTag(GameScene::kTagBlueButton, k));
        const std::optional<engine::Vec2> point =
            button != nullptr ? tapPoint(runner, *button, game) : std::nullopt;
        if (!point) {
            return std::nullopt;
        }
        points[static_cast<std::size_t>(k)] = *point;
    }
    return points;
}

// Counts slots by where the buttons are drawn, not by tag, so the keys follow what the player
// sees. The slot must be 0 to 3; it is not checked here.
std::optional<engine::Vec2> answerPoint(const engine::SceneRunner& runner, const GameScene& game,
                                        int slot) {
    auto found = answerPoints(runner, game);
    if (!found) {
        return std::nullopt;
    }
    std::array<engine::Vec2, 4>& points = *found;
    // Reading order: rows from the top (window y grows down), then left to right.
    std::sort(points.begin(), points.end(), [](engine::Vec2 a, engine::Vec2 b) {
        // Centres within a pixel of each other in height count as one row, so a tiny offset does
        // not decide: (300, 500.0) and (100, 500.4) sort by x, the one at 100 first.
        if (std::fabs(a.y - b.y) > 1.0f) {
            return a.y < b.y;
        }
        return a.x < b.x;
    });
    return points[static_cast<std::size_t>(slot)];
}

} // namespace

std::optional<engine::Vec2> KeyTouches::buttonPoint(const engine::SceneRunner& runner,
                                                    GameKey key) {
    if (runner.isInTransition()) {
        return std::nullopt;
    }
    if (const Main* menu = runningMenu(runner)) {
        const KAVButton* play = nthButton(*menu, 1);
        if (key == GameKey::Confirm && play != nullptr) {
            return tapPoint(runner, *play, *menu);
        }
        return std::nullopt;
    }
    const GameScene* game = runningGame(runner);
    if (game == nullptr || game->isLeaving()) {
        return std::nullopt;
    }
    if (key == GameKey::Confirm) {
        // Finding the pop-up by tag is enough here, as tapPoint refuses a button whose holder is
        // hidden or still scaling.
        const engine::Node* popup = game->getChildByTag(GameScene::kTagPopup);
        const KAVButton* retry = popup != nullptr ? nthButton(*popup, 0) : nullptr;
        return retry != nullptr ? tapPoint(runner, *retry, *game) : std::nullopt;
    }
    // The answer keys are consecutive in the enum, so Answer3 gives slot 2; a new key put among
    // them would shift this.
    return answerPoint(runner, *game, static_cast<int>(key) - static_cast<int>(GameKey::Answer1));
}

std::optional<engine::Vec2> KeyTouches::answerSlotPoint(const engine::SceneRunner& runner,
                                                        int slot) {
    const GameScene* game = runningGame(runner);
    if (runner.isInTransition() || game == nullptr || game->isLeaving() || slot < 0 || slot > 3) {
        return std::nullopt;
    }
    // The points stay in tag order here, unsorted, so a slot need not match the answer key of the
    // same number.
    const auto points = answerPoints(runner, *game);
    if (!points) {
        return std::nullopt;
    }
    return (*points)[static_cast<std::size_t>(slot)];
}

void KeyTouches::press(GameKey key) {
    if (!held_ && !waiting_) {
        waiting_ = key;
    }
}

void KeyTouches::addTouches(const engine::SceneRunner& runner, std::vector<TouchInput>& touches) {
    if (held_) {
        // Released where it was pressed, even if the button has moved since, and before any new
        // press, so the one touch id is not put down twice.
        touches.push_back({engine::TouchPhase::Ended, kTouchId, *held_});
        held_.reset();
        return; // a waiting key goes down in the frame after this release
    }
    if (waiting_) {
        if (const auto at = buttonPoint(runner, *waiting_)) {
            touches.push_back({engine::TouchPhase::Began, kTouchId, *at});
            held_ = at;
        }
        // Cleared whether or not the button was found: a key pressed too early is lost rather than
        // fired when the button turns up.
        waiting_.reset();
    }
}

} // namespace drive
