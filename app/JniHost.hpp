// The real host: static methods of the host activity class, called through the process's Java VM.
// Without a VM (simulator, tests) it calls nothing. A missing class or method, or an exception the
// host method throws, is cleared and logged in one line; the game goes on.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/Host.hpp"

namespace app {

// JNI name of the host activity class that ships with the game.
inline constexpr std::string_view kHostActivityClass = "org/krodwell/host/GameActivity";

class JniHost final : public Host {
public:
    explicit JniHost(std::string className = std::string(kHostActivityClass))
        : className_(std::move(className)) {}

    void showLeaderBoard() override;
    void submitScore(std::string_view score) override;
    void showURL(std::string_view link) override;
    void openShare(std::string_view text) override;
    void showAd() override;

private:
    void call(const char* method, std::optional<std::string_view> argument) const;

    std::string className_;
};

} // namespace app
