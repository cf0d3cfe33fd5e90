// The one wiring of a frame, a key and a game over for every host.
#include "drive/GameHost.hpp"

#include <utility>

#include "app/GameApp.hpp"
#include "drive/Replay.hpp"
#include "engine/core/Log.hpp"
#include "engine/runner/SceneRunner.hpp"

namespace drive {

std::optional<PhoneKey> phoneKeyOf(HostKey key) {
    using Kind = HostKey::Kind;
    switch (key.kind) {
    case Kind::Digit:
        if (key.digit >= 1 && key.digit <= 4) {
            return PhoneKey{
                static_cast<GameKey>(static_cast<int>(GameKey::Answer1) + key.digit - 1), false};
        }
        return std::nullopt;
    case Kind::Enter:
        return PhoneKey{GameKey::Confirm, false};
    case Kind::Backspace:
    case Kind::Escape:
        return PhoneKey{std::nullopt, true};
    default:
        return std::nullopt;
    }
}

GameHost::GameHost(GameApp& app, HostSetup setup) : app_(app), setup_(std::move(setup)) {
    run_ = std::make_unique<GameRun>(app_, [this] {
        return setup_.seed ? *setup_.seed : static_cast<std::int64_t>(setup_.wallClock());
    });
    cards_.emplace(run_->runner());
    if (!setup_.scoreBook.empty()) {
        book_.emplace(setup_.scoreBook);
        // After the game's own save of a new best: the book never stands before it on disk.
        run_->afterGameOver([this](int score) {
            (void)book_->add(score, formatDate(setup_.wallClock())); // a failed save is logged
        });
    }
    // Before the hosts' own listeners: a host that saves its storage at a game over carries the
    // streak too.
    run_->afterGameOver([this](int score) {
        if (daily_) {
            daily_->gameOver(run_->lastSeed(), score,
                             [this] { return formatReplay(run_->replay()); });
        }
    });
    if (setup_.autoplay) {
        play(*setup_.autoplay);
    }
    if (setup_.extras) {
        extras_ = std::make_unique<Extras>(*run_);
    }
    if (setup_.pressPlay && !setup_.autoplay && !setup_.watch) {
        starter_.emplace(*run_, Script{}); // no answers: it presses play, and nothing else
    }
}

void GameHost::play(Script script) {
    player_.emplace(*run_, std::move(script));
}

GameHost::~GameHost() = default;

bool GameHost::launch(bool firstRunCard) {
    daily_.emplace(app_.settings(), setup_.board, setup_.wallClock);
    daily_->launched(setup_.todaysSeed);
    if (!run_->launch()) {
        return false;
    }
    if (extras_) {
        extras_->launched(firstRunCard);
    }
    return true;
}

void GameHost::key(HostKey key) {
    if (watching()) {
        return; // while a kept game plays, its own input is all the game gets
    }
    // Today's game, where the host offers it: from the menu, the pop-up or the scores card.
    if (key.kind == HostKey::Kind::Today && cards_->onTodaysGame &&
        (cards_->scoresUp() || app_.screenState != 2)) {
        cards_->closeScores();
        cards_->onTodaysGame();
        return;
    }
    if (cards_->scoresUp()) {
        // Only the back key, which closes the card; nothing reaches the game.
        const auto phone = phoneKeyOf(key);
        backPending_ = backPending_ || (phone && phone->back);
        return;
    }
    if (extras_) {
        if (beforeExtrasKey) {
            beforeExtrasKey();
        }
        extras_->key(key);
        return;
    }
    if (const auto phone = phoneKeyOf(key)) {
        backPending_ = backPending_ || phone->back;
        if (phone->game) {
            keys_.press(*phone->game);
        }
    }
}

void GameHost::focusLost() {
    if (extras_) {
        extras_->focusLost();
    }
}

bool GameHost::modalCardUp() const {
    return run_->runner().overlay().isModal();
}

FrameInput GameHost::scriptedFrame() {
    if (!player_ || modalCardUp()) {
        return {};
    }
    run_->seams().install(); // the player reads this run's nodes
    return player_->nextFrame();
}

GameHost::FrameResult GameHost::frame(FrameInput input) {
    run_->seams().install(); // the cards and the key touches reach this run's nodes
    if (daily_) {
        daily_->cardFrame(input.dt, *cards_); // today's board on the card as it comes in
    }
    if (watching()) {
        input = (*setup_.watch)[watched_++]; // the kept game's own, steps and all
    }
    input.back = input.back || std::exchange(backPending_, false);
    if (!extras_) {
        keys_.addTouches(run_->runner(), input.touches);
    }
    if (setup_.scriptPlays) {
        const FrameInput scripted = scriptedFrame();
        input.touches.insert(input.touches.end(), scripted.touches.begin(), scripted.touches.end());
        input.back = input.back || scripted.back;
    }
    if (starter_ && app_.screenState == 2) {
        starter_.reset(); // the game is on
    } else if (starter_ && !modalCardUp()) {
        const FrameInput pressed = starter_->nextFrame();
        input.touches.insert(input.touches.end(), pressed.touches.begin(), pressed.touches.end());
    }
    FrameResult result;
    result.back = input.back;
    // A frame that starts under a card of the extras is that card's, the click that takes it
    // down too: the extras hand it the touches and the back key, and nothing ticks.
    const bool extrasCard = extras_ && extras_->cardUp();
    if (!extrasCard) {
        cards_->routeTouches(input.touches); // a modal card's touches are its own
    }
    if (!extrasCard && input.back && cards_->back()) {
        input.back = false; // it closed the scores card
        result.cardsTook = true;
    }
    if (extras_) {
        if (beforeExtrasFrame) {
            beforeExtrasFrame(input);
        }
        extras_->frame(std::move(input));
    } else {
        run_->frame(input);
    }
    if (std::exchange(firstFrame_, false) && !setup_.logTag.empty()) {
        engine::logWrite(engine::LogPriority::Debug, setup_.logTag, "first frame drawn");
    }
    scriptAtRest_ = !run_->finished() && player_ && player_->atRest();
    return result;
}

bool GameHost::done() const {
    return run_->finished() || scriptAtRest_ ||
           (setup_.until && run_->time() + ScriptedPlayer::kSlack >= *setup_.until);
}

void GameHost::showScores() {
    run_->seams().install();
    const std::vector<std::string> more = daily_ ? daily_->cardLines() : std::vector<std::string>{};
    if (book_) {
        cards_->showScores(book_->best(), more, book_->justPlayed());
    } else {
        cards_->showScores({}, more);
    }
    if (daily_) {
        daily_->cardShown();
    }
}

} // namespace drive
