// The game's start: the engine calls this once when the host loads the library.
#include "engine/runner/StartHook.hpp"

#include <memory>

#include "app/GameApp.hpp"
#include "app/JniHost.hpp"
#include "engine/core/Log.hpp"

void engine::applicationStartHook() {
    engine::logWrite(engine::LogPriority::Debug, "main", "krodwell: starting the game");
    // The application base registers the object as the singleton; it lives until the process
    // ends, so nothing here keeps it.
    new GameApp(std::make_unique<app::JniHost>());
}
