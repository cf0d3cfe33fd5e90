// What the game tells an observer as it happens, and what it reads of the installed seams (see
// GameSeams.hpp): the seconds that seed each game's random draws and the observer.
#pragma once

#include <array>
#include <ctime>
#include <functional>
#include <string>

namespace scenes {

// One step as the player sees it.
struct StepReport {
    int number = 0; // 1 for the first step of a game
    int category = 0;
    int group = 0;
    std::string question; // as displayed, "7-3=?"
    std::array<int, 4> answers{};
    int rightAnswer = 0;
};

struct AnswerReport {
    int step = 0;
    int slot = 0;
    int value = 0;
    bool correct = false;
    int score = 0; // after the answer
};

// Every operation runs on the engine's thread, at the moment of the event.
class GameObserver {
public:
    virtual ~GameObserver() = default;
    virtual void stepStarted(const StepReport&) {}
    virtual void answerGiven(const AnswerReport&) {}
    // appleStage after the bite: 2 to 5.
    virtual void bitten(int /*stage*/) {}
    virtual void gameOver(int /*score*/) {}
};

// The seconds that seed a game: the installed seams' clock, or the wall clock.
[[nodiscard]] std::time_t seedTime();
// The installed seams' observer; null for none.
[[nodiscard]] GameObserver* gameObserver();

} // namespace scenes
