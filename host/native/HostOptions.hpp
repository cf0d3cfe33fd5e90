// The desktop host's options for the native side, as the Java host hands them on: automated
// play (a script of the simulator's letters, its thinking time, seed and pop-up choices), fast
// frames, the events as JSON lines, a screenshot of the last frame, and a virtual time to close at.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "drive/OptionValues.hpp"
#include "drive/ScriptedPlayer.hpp"
#include "engine/core/Result.hpp"

namespace host {

struct HostOptions {
    std::optional<drive::Script> autoplay;
    std::optional<std::int64_t> seed; // the real time when absent
    bool fast = false;
    bool events = false;
    std::filesystem::path screenshot; // none when empty
    std::optional<double> until;      // virtual seconds after which the window closes
};

[[nodiscard]] inline engine::Result<HostOptions>
parseHostOptions(const std::vector<std::string>& args) {
    HostOptions out;
    drive::Script script;
    bool scripted = false;
    bool autoplay = false;
    const auto refuse = [](const std::string& option, const std::string& value,
                           const std::string& wanted) {
        return engine::Failure{option + " wants " + wanted + ", not \"" + value + "\""};
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option == "--fast") {
            out.fast = true;
            continue;
        }
        if (option == "--events") {
            out.events = true;
            continue;
        }
        if (option != "--autoplay" && option != "--think" && option != "--seed" &&
            option != "--then" && option != "--screenshot" && option != "--until") {
            return engine::Failure{"unknown argument \"" + option + "\""};
        }
        if (i + 1 >= args.size()) {
            return engine::Failure{option + " needs a value"};
        }
        const std::string& value = args[++i];
        if (option == "--autoplay") {
            if (value.find_first_not_of("RW") != std::string::npos) {
                return refuse(option, value, "letters R and W only");
            }
            script.answers = value;
            autoplay = true;
        } else if (option == "--think") {
            const auto think = drive::seconds(value, 0.0, 86400.0);
            if (!think) {
                return refuse(option, value, "seconds from 0 to 86400");
            }
            script.think = *think;
            scripted = true;
        } else if (option == "--seed") {
            const auto seed = drive::wholeNumber(value);
            if (!seed || *seed < 0 || *seed > drive::kLargestSeed) {
                return refuse(option, value, "a whole number of seconds from 0 to 2147483647");
            }
            out.seed = *seed;
        } else if (option == "--then") {
            const auto choices = drive::popupChoices(value);
            if (!choices) {
                return refuse(option, value, "retry or close, or a comma list of them");
            }
            script.thens = *choices;
            scripted = true;
        } else if (option == "--until") {
            const auto until = drive::seconds(value, 0.0, 86400.0);
            if (!until || *until <= 0.0) {
                return refuse(option, value, "seconds above 0, at most 86400");
            }
            out.until = *until;
        } else {
            if (value.empty()) {
                return refuse(option, value, "a file name");
            }
            out.screenshot = value;
        }
    }
    if (scripted && !autoplay) {
        return engine::Failure{"--think and --then go with --autoplay"};
    }
    if (autoplay) {
        out.autoplay = script;
    }
    return out;
}

} // namespace host
