// What the desktop host does with the game's scores and its share and page calls, where a player
// can see it, on the cards of its drive::GameHost: the scores button shows the card of the data
// folder's score book (which the host keeps at each game over); share copies the text to the
// clipboard and says "Copied"; a page that did not open says so in a notice. The Java host calls in
// through the desktop library's natives; notices may come from any thread and show at the next
// frame.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "drive/FrameInput.hpp"
#include "drive/GameHost.hpp"

namespace host {

class DesktopServices {
public:
    // Puts text on the clipboard; false (with why) when it cannot.
    using Clipboard = std::function<bool(const std::string& text, std::string& why)>;

    // The host outlives the services.
    DesktopServices(drive::GameHost& host, Clipboard clipboard);

    // The engine's thread:
    void showScores();
    // Puts the share text for the best score on the clipboard: true when it is there; the
    // notice says either way.
    bool share(const std::string& bestScore, std::string& why);
    // Shows the notices that came from other threads.
    void frame();
    // While a modal card is up the touches are the cards', not the game's.
    [[nodiscard]] bool cardsTakeTouches() const;
    // Hands a frame's touches to the cards while a modal one is up, and takes them out of the
    // frame: they never reach the game nor its replay, which then plays the same without cards.
    void routeTouches(std::vector<drive::TouchInput>& touches);
    // The back key closes the scores card first; true when it did.
    bool back();

    // Any thread.
    void queueNotice(std::string text);

    [[nodiscard]] drive::HostCards& cards() { return host_.cards(); }

private:
    drive::GameHost& host_;
    Clipboard clipboard_;
    std::mutex queued_;
    std::vector<std::string> notices_;
};

// "My best score in Krodwell is 12!"
[[nodiscard]] std::string shareText(const std::string& bestScore);

} // namespace host
