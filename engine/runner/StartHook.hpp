// The game's entry: the engine calls it once when the native library is loaded, and the game
// defines it to create its application object.
#pragma once

namespace engine {

void applicationStartHook();

} // namespace engine
