// What the desktop and web hosts add to the phone's game, on top of its frames: answers typed by
// their value, sound cues, the first-run help card, pause and the new-best ribbon. The game never
// sees any of it but touches: a typed answer is a touch at its button's centre, and what a card
// takes (the click that dismisses it) is not handed to the game nor kept in the replay. While a
// card is up (help or pause) the game is not ticked at all, as while the window is minimised:
// its virtual clock goes on from where it stopped.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "drive/FrameInput.hpp"
#include "drive/GameRun.hpp"
#include "drive/KeyTouches.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Label;
class Node;
} // namespace engine
class KAVButton;
class GameScene;

namespace drive {

enum class Cue { Press, Right, Wrong, Bite, GameOver, NewBest, Refuse };

// "press", "right", "wrong", "bite", "gameover", "newbest", "refuse" (a typed key no answer takes):
// also the sound files' names.
[[nodiscard]] const char* cueName(Cue cue);

// A key as the hosts hand it on, whatever their key codes.
struct HostKey {
    enum class Kind {
        Digit,     // the row or the number pad
        Minus,     // the row or the number pad
        Enter,     // Return, the pad's Enter, Space
        Backspace, // edits what is typed, never the back key
        Escape,    // the back key
        Pause,     // P
        Help,      // F1 or H
        Mute,      // M
        Today,     // D: today's game, which the host starts (on the menu, or from the scores card)
        Other,     // anything else: it still dismisses a card
    };
    Kind kind = Kind::Other;
    int digit = 0;
};

// Typing an answer by its value. `text` is what would be typed with the new key: nothing when no
// answer reads so far like it (the key is refused), else whether it already names one answer
// alone (its slot; equal values are one answer, the first slot pressed).
struct TypedMatch {
    bool accepted = false;
    std::optional<int> only;
};
[[nodiscard]] TypedMatch matchTyped(const std::array<int, 4>& answers, std::string_view text);
// The slot whose value reads exactly as `text` (what Enter presses), if any.
[[nodiscard]] std::optional<int> exactAnswer(const std::array<int, 4>& answers,
                                             std::string_view text);

class Extras {
public:
    // Settings keys: sound on or off ("on" by default), and whether the help card was seen.
    static constexpr const char* kSoundKey = "sound";
    static constexpr const char* kHelpSeenKey = "help_seen";

    // Takes the run's events and the buttons' presses until it goes. At most one at a time.
    explicit Extras(GameRun& run);
    ~Extras();
    Extras(const Extras&) = delete;
    Extras& operator=(const Extras&) = delete;

    // After the launch: reads the settings and, unless `firstRunCard` is false (a scripted run is
    // no new player) or it was seen before, shows the help card.
    void launched(bool firstRunCard);

    // Whether the player is taken to touch the screen rather than to use keys and a mouse: the
    // cards shown from now on say "Tap" where they said "Click or press a key" (and list no keys),
    // and no Enter cap is put on buttons. Off by default; the page switches it with the input.
    void setTouchHints(bool touch) { touchHints_ = touch; }
    [[nodiscard]] bool touchHints() const { return touchHints_; }

    // The player asked for less motion: the ribbon appears at its size instead of growing in.
    // The game's own motion (the panels, the worm) is its clock and stays.
    void setReducedMotion(bool reduced) { reducedMotion_ = reduced; }

    // A key went down; it acts in the next frame.
    void key(HostKey key);
    // The window lost the focus: the game pauses.
    void focusLost();
    // The frame's touches, back key and time step, as the window gives them: handed to the
    // cards while one is up (no tick then), else with the frame's key presses to the game.
    void frame(FrameInput input);

    // A phone held sideways (the page tells): a "turn your phone" card is up until it stands
    // upright again, or a tap or key takes it down.
    void setLandscapePhone(bool landscape);

    [[nodiscard]] bool paused() const { return pauseCard_ && isUp(pauseCard_.get()); }
    [[nodiscard]] bool turnShown() const { return turnCard_ && isUp(turnCard_.get()); }
    // One of these cards is up (help, pause, turn): nothing of the game ticks.
    [[nodiscard]] bool cardUp() const { return paused() || helpShown() || turnShown(); }
    [[nodiscard]] bool helpShown() const { return helpCard_ && isUp(helpCard_.get()); }
    [[nodiscard]] bool soundOn() const { return soundOn_; }
    [[nodiscard]] const std::string& typed() const { return typed_; }
    // A typed key was refused a moment ago: the refused text shakes in red where the typed text
    // stands.
    [[nodiscard]] bool refusalShown() const { return refusedAt_.has_value(); }
    // On the pop-up, once it has scaled in: "Score" over its trophy, and the best under it
    // ("Best 7"); the ribbon too after a new best.
    [[nodiscard]] bool scoreMarkShown() const;
    [[nodiscard]] std::optional<std::string> popupBest() const;
    // Where the ribbon and the mark are drawn, while up (for the tests of their placing).
    [[nodiscard]] const engine::Node* ribbon() const { return ribbon_.get(); }
    [[nodiscard]] const engine::Node* scoreMark() const { return scoreMark_.get(); }
    // The ribbon is up on the pop-up.
    [[nodiscard]] bool newBestShown() const;
    // The words under the menu's icon buttons, while they are up ("Like", "Comment", "Share").
    [[nodiscard]] std::vector<std::string> menuWords() const;
    // The Enter cap is up on the button Enter presses (play, retry).
    [[nodiscard]] bool enterHintShown() const { return hint_ && isUp(hint_.get()); }
    // The picture of the card that is up ("help.png", "paused-touch.png" ...), else empty.
    [[nodiscard]] std::string cardShown() const;

    // Each cue as it is played, at its moment (only while the sound is on); it is also in the
    // run's events as a sound event.
    std::function<void(Cue)> onCue;

private:
    void track(const Event& event);
    void pressed(const KAVButton& button);
    void cue(Cue cue);
    void type(char c);
    void refuse(std::string text);
    // Whether a key goes on spelling the answer just pressed by a shorter prefix: it is taken as
    // part of that answer, not as the next question's.
    bool spilled(char c);
    // After a wrong answer: the right answer's green twin shows while its panel slides away.
    void showRightTwin();
    // A new step's question shows its products with the multiplication sign (the game's text,
    // and its events, keep the letter x).
    void drawTimesSign(GameScene& game);
    // `picture` without ".png" ("help"), for the keys or the touch version as the hints are;
    // `share`: the most of the screen's width the picture may take.
    // `forInput`: the picture has a touch version ("-touch.png").
    void showCard(engine::RefPtr<engine::Node>& card, std::string& shownPicture,
                  const char* picture, float share, bool forInput = true);
    void showHelp();
    void showPause();
    void closeCards();
    [[nodiscard]] bool isUp(const engine::Node* card) const;
    // After each frame: the typed text, the Enter hint, the ribbon.
    void decorate();
    void pressTyped(std::vector<TouchInput>& touches);
    void showPopupMarks(const GameScene& game);
    void toggleSound();

    GameRun& run_;
    KeyTouches keys_;
    bool soundOn_ = true;
    std::optional<scenes::StepReport> step_; // waiting for its answer
    std::string typed_;
    std::optional<int> typedSlot_;          // the answer the typed text names, to press
    std::optional<engine::Vec2> typedHeld_; // its touch, released in the next frame
    // What is left to spell of the answer pressed by a prefix, and its step; kept until the next
    // step's buttons can be pressed.
    std::optional<std::string> spill_;
    int spillStep_ = 0;
    std::optional<double> refusedAt_; // the refused key's moment, while its sign shows
    std::string refusedText_;
    bool back_ = false;
    std::optional<double> popupAt_; // when the pop-up has scaled in
    bool timesPending_ = false;     // a new step's question, its sign still to draw
    bool ribbonWanted_ = false;
    int bestAfter_ = 0;
    bool touchHints_ = false;
    bool reducedMotion_ = false;
    engine::RefPtr<engine::Node> helpCard_;
    engine::RefPtr<engine::Node> pauseCard_;
    engine::RefPtr<engine::Node> turnCard_;
    std::string turnPicture_;
    bool landscape_ = false;
    std::string helpPicture_; // what each card was made from
    std::string pausePicture_;
    engine::RefPtr<engine::Node> ribbon_;
    engine::RefPtr<engine::Node> scoreMark_;
    engine::RefPtr<engine::Label> bestLabel_;
    engine::RefPtr<engine::Node> hint_;
    engine::RefPtr<engine::Node> menuWords_;
    engine::RefPtr<engine::Label> typedLabel_;
};

} // namespace drive
