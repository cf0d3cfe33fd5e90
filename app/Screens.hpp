// The two things the shell needs from the game's screens, in one place so the screens can take
// them over: the first scene launch runs, and the game screen's close for the back key.
#pragma once

#include "engine/nodes/Layer.hpp"
#include "engine/nodes/Scene.hpp"

namespace app {

// The main menu scene (or a stand-in for it while the menu does not exist).
[[nodiscard]] engine::Scene* createFirstScene();
// Leaves the game screen whose root layer this is, as its close operation does.
void closeGameScreen(engine::Layer* gameLayer);

} // namespace app
