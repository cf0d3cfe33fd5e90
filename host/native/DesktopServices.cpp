// The desktop's services over the cards and the score book.
#include "host/native/DesktopServices.hpp"

#include <utility>

namespace host {

DesktopServices::DesktopServices(engine::SceneRunner& runner,
                                 const std::filesystem::path& dataFolder, Clipboard clipboard)
    : book_(dataFolder / drive::ScoreBook::kFileName), cards_(runner),
      clipboard_(std::move(clipboard)) {}

void DesktopServices::gameOver(int score, std::time_t when) {
    (void)book_.add(score, drive::formatDate(when)); // a failed save is in the log
}

void DesktopServices::showScores() {
    cards_.showScores(book_.best(), moreScoreLines ? moreScoreLines() : std::vector<std::string>{},
                      book_.justPlayed());
}

std::string shareText(const std::string& bestScore) {
    return "My best score in Krodwell is " + bestScore + "!";
}

bool DesktopServices::share(const std::string& bestScore, std::string& why) {
    const bool copied = clipboard_ && clipboard_(shareText(bestScore), why);
    if (!clipboard_) {
        why = "no clipboard";
    }
    cards_.showNotice(copied ? "Copied" : "Not copied");
    return copied;
}

void DesktopServices::frame() {
    std::vector<std::string> notices;
    {
        const std::lock_guard<std::mutex> lock(queued_);
        notices.swap(notices_);
    }
    for (const std::string& notice : notices) {
        cards_.showNotice(notice);
    }
}

bool DesktopServices::cardsTakeTouches() const {
    return cards_.takeTouches();
}

void DesktopServices::routeTouches(std::vector<drive::TouchInput>& touches) {
    cards_.routeTouches(touches);
}

bool DesktopServices::back() {
    return cards_.back();
}

void DesktopServices::queueNotice(std::string text) {
    const std::lock_guard<std::mutex> lock(queued_);
    notices_.push_back(std::move(text));
}

} // namespace host
