// The installed seams and what the game reads through them.
#include "scenes/GameSeams.hpp"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "engine/runner/Application.hpp"
#include "widgets/KAVButton.hpp"

namespace scenes {

namespace {

GameSeams* installedSeams = nullptr;

// The lrand48 family's state given to the library; what it held comes back in `words`.
void exchangeDraws(std::array<unsigned short, 3>& words) {
    std::array<unsigned short, 3> incoming = words;
    const unsigned short* old = seed48(incoming.data());
    std::copy_n(old, 3, words.begin());
}

// The library's state, taken and given straight back: its stream goes on untouched.
std::array<unsigned short, 3> drawsNow() {
    std::array<unsigned short, 3> words{};
    exchangeDraws(words);
    std::array<unsigned short, 3> back = words;
    exchangeDraws(back);
    return words;
}

} // namespace

GameSeams::GameSeams(engine::Application& app)
    : app_(app), gameDef_(gGameDef), mainDef_(gMainDef), draws_(drawsNow()) {}

GameSeams::~GameSeams() {
    uninstall();
}

bool GameSeams::installed() const {
    return installedSeams == this;
}

void GameSeams::install() {
    if (installed()) {
        return;
    }
    if (installedSeams != nullptr) {
        installedSeams->uninstall();
    }
    exchange();
    installedSeams = this;
    (void)engine::Application::makeCurrent(&app_);
    KAVButton::setPressObserver(&pressObserver);
}

void GameSeams::uninstall() {
    if (!installed()) {
        return;
    }
    KAVButton::setPressObserver(nullptr);
    exchange();
    installedSeams = nullptr;
}

void GameSeams::exchange() {
    std::swap(gameDef_, gGameDef);
    std::swap(mainDef_, gMainDef);
    exchangeDraws(draws_);
}

std::time_t seedTime() {
    if (installedSeams != nullptr && installedSeams->seedClock) {
        return installedSeams->seedClock();
    }
    return std::time(nullptr);
}

GameObserver* gameObserver() {
    return installedSeams != nullptr ? installedSeams->observer : nullptr;
}

} // namespace scenes
