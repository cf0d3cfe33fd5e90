// The seed clock and the observer seams.
#include "scenes/GameHooks.hpp"

#include <utility>

namespace scenes {

namespace {

// The function-local static is built on first use, so a clock may be set even during another
// file's static initialisation.
std::function<std::time_t()>& seedClock() {
    static std::function<std::time_t()> clock;
    return clock;
}

GameObserver*& observerCell() {
    static GameObserver* observer = nullptr;
    return observer;
}

} // namespace

void setSeedClock(std::function<std::time_t()> clock) {
    seedClock() = std::move(clock);
}

std::time_t seedTime() {
    const auto& clock = seedClock();
    // Calling an empty std::function would throw std::bad_function_call, hence the test before the
    // call.
    return clock ? clock() : std::time(nullptr);
}

void setGameObserver(GameObserver* observer) {
    observerCell() = observer;
}

GameObserver* gameObserver() {
    return observerCell();
}

} // namespace scenes
