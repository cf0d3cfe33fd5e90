// The services through the browser's own calls.
#include "platform/web/WebHost.hpp"

#include <emscripten/emscripten.h>

#include <string>

#include "engine/core/Log.hpp"

namespace web {

namespace {

constexpr std::string_view kTag = "host";

// Only http and https go to a tab, with no way back to this page.
// clang-format off
EM_JS(void, openTab, (const char* link), {
    const url = UTF8ToString(link);
    if (url.startsWith("http:") || url.startsWith("https:")) {
        window.open(url, "_blank", "noopener");
    }
});
// clang-format on

// clang-format off
EM_JS(void, shareText, (const char* text), {
    const value = UTF8ToString(text);
    if (navigator.share) {
        navigator.share({text : value}).catch(() => {});
    } else if (navigator.clipboard) {
        navigator.clipboard.writeText(value).catch(() => {});
    }
});
// clang-format on

void say(std::string_view call, std::string_view argument) {
    std::string line = "host: ";
    line += call;
    if (!argument.empty()) {
        line += " ";
        line += argument;
    }
    engine::logWrite(engine::LogPriority::Info, kTag, line);
}

} // namespace

void WebHost::showLeaderBoard() {
    say("showLeaderBoard", "");
    if (showScores_) {
        showScores_();
    }
}

void WebHost::submitScore(std::string_view score) {
    say("submitScore", score);
}

void WebHost::showURL(std::string_view link) {
    say("showURL", link);
    openTab(std::string(link).c_str());
}

void WebHost::openShare(std::string_view text) {
    say("openShare", text);
    shareText(std::string(text).c_str());
}

void WebHost::showAd() {
    say("showAd", "");
}

} // namespace web
