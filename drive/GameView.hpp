// The game's screens as someone outside sees them: which one runs, its buttons, and where a node
// is drawn in the window.
#pragma once

#include <optional>

#include "engine/core/Geometry.hpp"

namespace engine {
class Node;
class SceneRunner;
} // namespace engine
class GameScene;
class KAVButton;
class Main;

namespace drive {

// The n-th sprite button among a node's children (0 first), or null: the menu's are scores,
// play, like, comment and share; the pop-up's retry, close and scores.
[[nodiscard]] KAVButton* nthButton(const engine::Node& parent, int n);

// The running scene's root layer as one of the two screens, or null.
[[nodiscard]] GameScene* runningGame(const engine::SceneRunner& runner);
[[nodiscard]] Main* runningMenu(const engine::SceneRunner& runner);

// The window pixel (origin top left) where a node's centre is drawn.
[[nodiscard]] engine::Vec2 windowPointOf(const engine::SceneRunner& runner,
                                         const engine::Node& node);

// Where a finger can press a button now: its centre, when the button and its holders up to the
// screen's root layer are shown, none of its holders moves or scales (the button's own squeeze
// does not count), and the centre lies inside the frame. Nothing otherwise.
[[nodiscard]] std::optional<engine::Vec2>
tapPoint(const engine::SceneRunner& runner, const engine::Node& button, const engine::Node& screen);

} // namespace drive
