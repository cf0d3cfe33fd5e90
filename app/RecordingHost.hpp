// A host that keeps every call, in order, with its argument, for the simulator and tests.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/Host.hpp"

namespace app {

struct HostCall {
    std::string method; // the host activity's method name, "submitScore"
    std::optional<std::string> argument;

    friend bool operator==(const HostCall&, const HostCall&) = default;
};

class RecordingHost final : public Host {
public:
    void showLeaderBoard() override { calls.push_back({"showLeaderBoard", std::nullopt}); }
    void submitScore(std::string_view score) override {
        calls.push_back({"submitScore", std::string(score)});
    }
    void showURL(std::string_view link) override {
        calls.push_back({"showURL", std::string(link)});
    }
    void openShare(std::string_view text) override {
        calls.push_back({"openShare", std::string(text)});
    }
    void showAd() override { calls.push_back({"showAd", std::nullopt}); }

    std::vector<HostCall> calls;
};

} // namespace app
