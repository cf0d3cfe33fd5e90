// The desktop host's cards over the game, on the scene runner's overlay: the scores card (the
// ten best games of the data folder, modal: the next tap or Escape takes it down) and short
// notices ("Copied", a page that did not open), which show for a moment and take no touch.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/nodes/Node.hpp"
#include "host/native/ScoreBook.hpp"

namespace engine {
class SceneRunner;
}

namespace host {

class HostCards {
public:
    // Seconds of the runner's clock a notice stays up.
    static constexpr float kNoticeSeconds = 1.5f;

    explicit HostCards(engine::SceneRunner& runner);
    ~HostCards();
    HostCards(const HostCards&) = delete;
    HostCards& operator=(const HostCards&) = delete;

    void showScores(const std::vector<ScoreEntry>& best);
    void closeScores();
    [[nodiscard]] bool scoresUp() const;
    // One line near the bottom; a new notice replaces the one up.
    void showNotice(std::string_view text);
    [[nodiscard]] bool noticeUp() const;

    // What a card says, its labels' texts in drawing order (empty when it is not up).
    [[nodiscard]] std::vector<std::string> scoresText() const;
    [[nodiscard]] std::vector<std::string> noticeText() const;

private:
    engine::SceneRunner& runner_;
    engine::RefPtr<engine::Node> scores_;
    engine::RefPtr<engine::Node> notice_;
};

// The rows of the scores card: "1.  12  2026-12-24 13:05", or one line when there are none.
[[nodiscard]] std::vector<std::string> scoreLines(const std::vector<ScoreEntry>& best);

} // namespace host
