// The desktop's services over the cards and the score book.
#include "host/native/DesktopServices.hpp"

#include <utility>

namespace host {

DesktopServices::DesktopServices(drive::GameHost& host, Clipboard clipboard)
    : host_(host), clipboard_(std::move(clipboard)) {}

void DesktopServices::showScores() {
    host_.showScores();
}

std::string shareText(const std::string& bestScore) {
    return "My best score in Krodwell is " + bestScore + "!";
}

bool DesktopServices::share(const std::string& bestScore, std::string& why) {
    const bool copied = clipboard_ && clipboard_(shareText(bestScore), why);
    if (!clipboard_) {
        why = "no clipboard";
    }
    host_.cards().showNotice(copied ? "Copied" : "Not copied");
    return copied;
}

void DesktopServices::frame() {
    std::vector<std::string> notices;
    {
        const std::lock_guard<std::mutex> lock(queued_);
        notices.swap(notices_);
    }
    for (const std::string& notice : notices) {
        host_.cards().showNotice(notice);
    }
}

bool DesktopServices::cardsTakeTouches() const {
    return host_.modalCardUp();
}

void DesktopServices::routeTouches(std::vector<drive::TouchInput>& touches) {
    host_.cards().routeTouches(touches);
}

bool DesktopServices::back() {
    return host_.cards().back();
}

void DesktopServices::queueNotice(std::string text) {
    const std::lock_guard<std::mutex> lock(queued_);
    notices_.push_back(std::move(text));
}

} // namespace host
