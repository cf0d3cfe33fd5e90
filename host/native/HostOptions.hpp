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
#include "engine/core/Result.hpp"
#include "tools/support/Arguments.hpp"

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
    HostOptions out;
    drive::Script script;
    bool scripted = false;
    bool autoplay = false;
    const std::vector<tools::Option> rules = {
        {"--fast", [&out] { out.fast = true; }},
        {"--events", [&out] { out.events = true; }},
        {"--autoplay",
         [&](const std::string& value) -> std::optional<std::string> {
             if (value.find_first_not_of("RW") != std::string::npos) {
                 return "letters R and W only";
             }
             script.answers = value;
             autoplay = true;
             return std::nullopt;
         }},
        {"--think",
         [&](const std::string& value) -> std::optional<std::string> {
             const auto think = tools::decimalValue(value, 0.0, 86400.0);
             if (!think) {
                 return "seconds from 0 to 86400";
             }
             script.think = *think;
             scripted = true;
             return std::nullopt;
         }},
        {"--seed",
         [&](const std::string& value) -> std::optional<std::string> {
             const auto seed = tools::wholeValue(value, 0, drive::kLargestSeed);
             if (!seed) {
                 return "a whole number of seconds from 0 to 2147483647";
             }
             out.seed = *seed;
             return std::nullopt;
         }},
        {"--then",
         [&](const std::string& value) -> std::optional<std::string> {
             const auto choices = drive::popupChoices(value);
             if (!choices) {
                 return "retry or close, or a comma list of them";
             }
             script.thens = *choices;
             scripted = true;
             return std::nullopt;
         }},
        {"--screenshot",
         [&](const std::string& value) -> std::optional<std::string> {
             if (value.empty()) {
                 return "a file name";
             }
             out.screenshot = value;
             return std::nullopt;
         }},
        {"--daily", [&out] { out.daily = true; }},
        {"--board",
         [&](const std::string& value) -> std::optional<std::string> {
             if (value.rfind("http://", 0) != 0 && value.rfind("https://", 0) != 0) {
                 return "an http:// or https:// address";
             }
             out.board = value;
             return std::nullopt;
         }},
        {"--watch",
         [&](const std::string& value) -> std::optional<std::string> {
             if (value.rfind("http://", 0) != 0 && value.rfind("https://", 0) != 0) {
                 return "the http:// or https:// address of a replay";
             }
             out.watch = value;
             return std::nullopt;
         }},
        {"--until",
         [&](const std::string& value) -> std::optional<std::string> {
             const auto until = tools::decimalValue(value, 0.0, 86400.0);
             if (!until || *until <= 0.0) {
                 return "seconds above 0, at most 86400";
             }
             out.until = *until;
             return std::nullopt;
         }},
    };
    if (const engine::Status read = tools::readArguments(args, rules); !read) {
        return engine::Failure{read.error()};
    }
    if (scripted && !autoplay) {
        return engine::Failure{"--think and --then go with --autoplay"};
    }
    if (autoplay) {
        out.autoplay = script;
    }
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
