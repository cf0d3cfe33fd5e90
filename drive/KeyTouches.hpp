// Keys for players at a desk, made into the touches a finger would give: the key's button is
// pressed at its centre in one frame and released there in the next, so the game sees nothing
// but touches. A key whose button is not on screen (an answer while the panels slide, retry
// before the pop-up has scaled in) does nothing.
#pragma once

#include <optional>
#include <vector>

#include "drive/FrameInput.hpp"
#include "engine/core/Geometry.hpp"

namespace engine {
class SceneRunner;
}

namespace drive {

enum class GameKey {
    Answer1, // the answer slots in reading order: top left, top right, bottom left, bottom right
    Answer2,
    Answer3,
    Answer4,
    Confirm, // play on the menu, retry on the pop-up
};

class KeyTouches {
public:
    // The touch id of key presses; the mouse is 0 and fingers count up from 1.
    static constexpr int kTouchId = 900;

    // A key went down; it acts in the next frame. Keys pressed while one is still held down
    // (in the frame between press and release) are dropped.
    void press(GameKey key);
    // The touches of the frame that starts now: the release of last frame's press, then the
    // press of the waiting key, if its button is on screen.
    void addTouches(const engine::SceneRunner& runner, std::vector<TouchInput>& touches);

    // Where the key's button is drawn now, or nothing when it is not on screen.
    [[nodiscard]] static std::optional<engine::Vec2> buttonPoint(const engine::SceneRunner& runner,
                                                                 GameKey key);

    // Where the answer button of a slot (the step's answers in their order) is drawn now, or
    // nothing while it cannot be pressed.
    [[nodiscard]] static std::optional<engine::Vec2>
    answerSlotPoint(const engine::SceneRunner& runner, int slot);

private:
    std::optional<GameKey> waiting_;
    std::optional<engine::Vec2> held_;
};

} // namespace drive
