// The game as every host runs it: the run, what the hosts add (Extras), the scores card and
// notices, the scripted player, the score book, today's game and the scores board, and what
// happens at a game over, behind one frame entry. A host (the desktop window, the page, the
// simulator) hands it its input, its clock, its storage, its sound sink and its link to a board,
// and draws its window; the rules of a frame live here once.
//
// A frame goes: the scripted player's touches (unless a modal card is up), the touches to the
// cards while one is modal, the back key to the scores card first, then the frame to the extras
// or to the run. A frame that starts under a card of the extras (help, pause, turn) is all that
// card's: nothing ticks in it, not even when its click takes the card down. A key goes to the
// scores card while it is up, else to the extras, else (a game without the extras) to the phone's
// keys it stands for; D starts today's game where the cards offer it (HostCards::onTodaysGame),
// from anywhere but a game under way.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "drive/BoardConnection.hpp"
#include "drive/DailyBoard.hpp"
#include "drive/Extras.hpp"
#include "drive/FrameInput.hpp"
#include "drive/GameRun.hpp"
#include "drive/HostCards.hpp"
#include "drive/KeyTouches.hpp"
#include "drive/ScoreBook.hpp"
#include "drive/ScriptedPlayer.hpp"

class GameApp;

namespace drive {

// Without the extras: 1 to 4 press the answer slots, Enter (and Space) plays or retries, Escape
// and Backspace are the back key; nothing for the rest.
struct PhoneKey {
    std::optional<GameKey> game;
    bool back = false;
};
[[nodiscard]] std::optional<PhoneKey> phoneKeyOf(HostKey key);

struct HostSetup {
    // The seconds the first game's seeding sees; the wall clock's when it comes if none was
    // asked for. Later games see it plus the virtual seconds since.
    std::optional<std::int64_t> seed;
    // Typed answers, sounds, the help and pause cards, the ribbon.
    bool extras = false;
    std::optional<Script> autoplay;
    // False when the script's touches are given out (scriptedFrame) for a test to make real
    // input of them, instead of going into each frame.
    bool scriptPlays = true;
    // Virtual seconds at which the run is done.
    std::optional<double> until;
    // The first game starts at once (today's game): the menu's play button is pressed as a
    // finger would, once it has settled, unless a card is up; the rest is the player's.
    bool pressPlay = false;
    // A kept game's frames to play as they were (a replay's): while any is left, each frame is
    // the next of them, whatever the window gives, and no key acts.
    std::optional<std::vector<FrameInput>> watch;
    // The score book's file; none when empty. Each game over adds to it, dated by `wallClock`.
    std::filesystem::path scoreBook;
    std::function<std::time_t()> wallClock = [] { return std::time(nullptr); };
    // The seed of today's game when the run's first game is one; its streak is kept when it
    // ends. Later games of the run are free games.
    std::optional<std::int64_t> todaysSeed;
    // The platform's link to a scores board, which every finished game goes to and whose
    // lines the scores card shows; none when null. It must outlive the host.
    BoardConnection* board = nullptr;
    // The log's tag of the host's "first frame drawn" line; no line when empty.
    std::string logTag;
};

class GameHost {
public:
    // The application must outlive the host.
    GameHost(GameApp& app, HostSetup setup);
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // Launches the game (today's ticket and board are asked for first); then the extras read
    // their settings and, when `firstRunCard`, show the help card to a new player. False when
    // the launch failed.
    [[nodiscard]] bool launch(bool firstRunCard);

    // From now on a script plays (in place of the setup's, if any).
    void play(Script script);

    // A key that went down; it acts in the next frame.
    void key(HostKey key);
    // The window lost the focus (or the page went out of sight): a game with the extras pauses.
    void focusLost();

    // What a frame did with its back key.
    struct FrameResult {
        bool back = false;      // the frame had one
        bool cardsTook = false; // it closed the scores card, and went no further
    };
    // One frame of input from the host's window, with its time step.
    FrameResult frame(FrameInput input);

    // A kept game's frames are left to play.
    [[nodiscard]] bool watching() const { return setup_.watch && watched_ < setup_.watch->size(); }
    // A kept game was given and all its frames are played.
    [[nodiscard]] bool watchOver() const { return setup_.watch && !watching(); }

    // Whether a modal card is up (the scores card, help, pause, the turn card, any other on the
    // overlay): its touches are its own, and the scripted player waits.
    [[nodiscard]] bool modalCardUp() const;
    // The script's touches for the coming frame, when it does not play them itself; nothing
    // while a modal card is up.
    [[nodiscard]] FrameInput scriptedFrame();
    // The script has nothing left to do, as the last frame left it.
    [[nodiscard]] bool scriptAtRest() const { return scriptAtRest_; }
    // The run is over, the script at rest, or the virtual time reached `until`.
    [[nodiscard]] bool done() const;

    // The scores card with the book's games and, under them, the streak and today's board,
    // which is asked for again as the card comes up and while it stays.
    void showScores();

    [[nodiscard]] GameRun& run() { return *run_; }
    [[nodiscard]] const GameRun& run() const { return *run_; }
    [[nodiscard]] HostCards& cards() { return *cards_; }
    [[nodiscard]] const HostCards& cards() const { return *cards_; }
    // Null without them.
    [[nodiscard]] Extras* extras() { return extras_.get(); }
    [[nodiscard]] const Extras* extras() const { return extras_.get(); }
    [[nodiscard]] ScriptedPlayer* player() { return player_ ? &*player_ : nullptr; }
    [[nodiscard]] ScoreBook* book() { return book_ ? &*book_ : nullptr; }

    // Called before a key reaches the extras, and with a frame's input before it does: a host
    // that follows the input used last (the page's touch hints) looks there.
    std::function<void()> beforeExtrasKey;
    std::function<void(const FrameInput&)> beforeExtrasFrame;

private:
    GameApp& app_;
    HostSetup setup_;
    std::unique_ptr<GameRun> run_;
    std::optional<HostCards> cards_;
    std::unique_ptr<Extras> extras_;
    std::optional<ScriptedPlayer> player_;
    std::optional<ScriptedPlayer> starter_; // presses play for `pressPlay`, then goes
    std::optional<ScoreBook> book_;
    std::optional<DailyBoard> daily_; // made at the launch, when the settings are in place
    KeyTouches keys_;                 // the phone's keys of a game without the extras
    std::size_t watched_ = 0;         // the next kept frame
    bool backPending_ = false;
    bool firstFrame_ = true;
    bool scriptAtRest_ = false;
};

} // namespace drive
