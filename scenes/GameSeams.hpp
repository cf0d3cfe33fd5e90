// Everything process-wide that one run of the game sets or reaches, on one object the run owns,
// so that two runs live in one process: the application, the seed clock, the observers, the two
// layout records and the state of the lrand48 draws. The seams of one run are installed at a
// time (engine thread only); installing another's first puts the installed ones' state back in
// their object, so each run goes on from where it left off whatever ran in between.
#pragma once

#include <array>
#include <ctime>
#include <functional>

#include "layout/GameLayout.hpp"
#include "layout/MainLayout.hpp"
#include "scenes/GameHooks.hpp"

namespace engine {
class Application;
}
class KAVButton;

namespace scenes {

class GameSeams {
public:
    // The application must outlive the object. Its layout records and draws start as the
    // process has them now, so the first install changes nothing.
    explicit GameSeams(engine::Application& app);
    // Uninstalls them when they are installed.
    ~GameSeams();
    GameSeams(const GameSeams&) = delete;
    GameSeams& operator=(const GameSeams&) = delete;

    // Puts these in place, after uninstalling any others; nothing when they already are. The
    // application becomes the current one and stays so until another is made current.
    void install();
    void uninstall();
    [[nodiscard]] bool installed() const;

    // The seconds that seed a game; empty for the wall clock.
    std::function<std::time_t()> seedClock;
    // Not owned; null for none.
    GameObserver* observer = nullptr;
    // Told of every press of a button just before its owner's callback runs; empty for none.
    std::function<void(const KAVButton&)> pressObserver;

private:
    // Swaps the process's records and draw state with the kept ones.
    void exchange();

    engine::Application& app_;
    // While installed: what was in place before; otherwise this run's own.
    GAME_DEF gameDef_;
    MAIN_DEF mainDef_;
    std::array<unsigned short, 3> draws_{};
};

} // namespace scenes
