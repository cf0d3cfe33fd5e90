// The desktop host's options for the native side, as the Java host hands them on: automated
// play (a script of the simulator's letters, its thinking time, seed and pop-up choices), fast
// frames, the events as JSON lines, a screenshot of the last frame, a virtual time to close at,
// Today's game and a scores board.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "drive/OptionValues.hpp"
#include "drive/ScriptedPlayer.hpp"
#include "engine/core/Arguments.hpp"
#include "engine/core/Result.hpp"

namespace host {

struct HostOptions {
    std::optional<drive::Script> autoplay;
    std::optional<std::int64_t> seed; // the real time when absent
    bool fast = false;
    bool events = false;
    std::filesystem::path screenshot; // none when empty
    std::optional<double> until;      // virtual seconds after which the window closes
    bool daily = false;               // the first game is Today's game
    std::string board;                // a scores board's address, kept for later runs
    std::string watch;                // the address of a kept replay to play in the window
};

[[nodiscard]] inline engine::Result<HostOptions>
parseHostOptions(const std::vector<std::string>& args) {
    using drive::SharedOption;
    HostOptions out;
    drive::SharedValues shared;
    const auto web = [](std::string& target, const char* wanted) {
        return [&target, wanted](const std::string& value) -> std::optional<std::string> {
            if (value.rfind("http://", 0) != 0 && value.rfind("https://", 0) != 0) {
                return wanted;
            }
            target = value;
            return std::nullopt;
        };
    };
    const std::vector<engine::cli::Option> rules = {
        drive::commandLineOption(SharedOption::Fast, shared),
        drive::commandLineOption(SharedOption::Events, shared),
        drive::commandLineOption(SharedOption::Autoplay, shared),
        drive::commandLineOption(SharedOption::Think, shared),
        drive::commandLineOption(SharedOption::Seed, shared),
        drive::commandLineOption(SharedOption::Then, shared),
        {"--screenshot",
         [&](const std::string& value) -> std::optional<std::string> {
             if (value.empty()) {
                 return "a file name";
             }
             out.screenshot = value;
             return std::nullopt;
         }},
        {"--daily", [&out] { out.daily = true; }},
        {"--board", web(out.board, "an http:// or https:// address")},
        {"--watch", web(out.watch, "the http:// or https:// address of a replay")},
        drive::commandLineOption(SharedOption::Until, shared),
    };
    const auto read = engine::cli::readArguments(args, rules);
    if (!read) {
        return engine::Failure{read.error()};
    }
    if (*read != engine::cli::Asked::Run) {
        return engine::Failure{"--help and --version are the Java host's to answer"};
    }
    if ((shared.think || shared.thens) && !shared.autoplay) {
        return engine::Failure{"--think and --then go with --autoplay"};
    }
    out.autoplay = shared.script();
    out.seed = shared.seed;
    out.fast = shared.fast;
    out.events = shared.events;
    out.until = shared.until;
    if (!out.watch.empty() && (out.autoplay || out.daily || out.seed)) {
        return engine::Failure{"--watch plays a kept game: it goes without --autoplay, --daily "
                               "and --seed"};
    }
    if (out.daily && out.seed) {
        return engine::Failure{"--daily chooses the seed: it goes without --seed"};
    }
    return out;
}

} // namespace host
