// The hosts' cards over the game, on the scene runner's overlay, the same on the desktop and the
// web: the scores card (the ten best games of the data folder, modal: the next tap or the back
// key takes it down) and short notices ("Copied", a page that did not open), which show for a
// moment and take no touch. Drawn with the game's bitmap fonts, so a host needs no font library.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "drive/FrameInput.hpp"
#include "drive/ScoreBook.hpp"
#include "engine/core/Ref.hpp"
#include "engine/nodes/Node.hpp"

namespace engine {
class SceneRunner;
}

namespace drive {

class HostCards {
public:
    // Seconds of the runner's clock a notice stays up.
    static constexpr float kNoticeSeconds = 1.5f;

    explicit HostCards(engine::SceneRunner& runner);
    ~HostCards();
    HostCards(const HostCards&) = delete;
    HostCards& operator=(const HostCards&) = delete;

    // Drawn like the other cards; games of 0 points are left out, and the row of `justPlayed`
    // (an index into `best`) is marked. `more`: lines under the best games (the daily streak,
    // today's board), in a smaller font.
    void showScores(const std::vector<ScoreEntry>& best, const std::vector<std::string>& more = {},
                    std::optional<std::size_t> justPlayed = std::nullopt);
    void closeScores();
    [[nodiscard]] bool scoresUp() const;
    // New lines under the best games while the card is up (today's board came in): the card is
    // drawn again with them; nothing when they are the lines it shows.
    void updateMore(const std::vector<std::string>& more);
    // When set, the card offers today's game: a tap on its "Today's game (D)" line takes the
    // card down and calls this, as the D key does on the hosts.
    std::function<void()> onTodaysGame;
    // One line near the bottom; a new notice replaces the one up.
    void showNotice(std::string_view text);
    [[nodiscard]] bool noticeUp() const;

    // While a modal card is up (any on the overlay, not only these) the touches are the cards':
    // a frame's touches go to them and out of the frame, so that neither the game nor its replay
    // sees them and a replay plays the same without cards.
    [[nodiscard]] bool takeTouches() const;
    void routeTouches(std::vector<TouchInput>& touches);
    // The back key closes the scores card first; true when it did.
    bool back();
    // While the scores card is up a key is its own (the back key closes it): true when it took
    // the key. Other cards (pause, help) leave keys to whoever put them up.
    bool takeKey(bool isBack);

    // What a card says, its labels' texts in drawing order (empty when it is not up).
    [[nodiscard]] std::vector<std::string> scoresText() const;
    // The marked row among the card's rows (0 first), if any.
    [[nodiscard]] std::optional<std::size_t> markedRow() const { return marked_; }
    [[nodiscard]] std::vector<std::string> noticeText() const;

private:
    engine::SceneRunner& runner_;
    engine::RefPtr<engine::Node> scores_;
    engine::RefPtr<engine::Node> notice_;
    std::optional<std::size_t> marked_;
    std::vector<ScoreEntry> best_;
    std::vector<std::string> more_;
    std::optional<std::size_t> justPlayed_;
};

// The rows of the scores card: "1.  12  2026-12-24 13:05" for each game that scored, or one line
// when none did.
[[nodiscard]] std::vector<std::string> scoreLines(const std::vector<ScoreEntry>& best);

} // namespace drive
