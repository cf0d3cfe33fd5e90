// Parsing of the simulator's options.
#include "tools/sim/SimOptions.hpp"

#include <algorithm>
#include <optional>
#include <set>
#include <string>

#include "drive/OptionValues.hpp"
#include "engine/core/Arguments.hpp"

namespace sim {

const char* simUsage() {
    static const std::string text =
        "usage: krodwell-sim [options]\n"
        "  --seed S          the time in seconds that seeds the first game (default: now),\n"
        "                    0 to " +
        std::to_string(drive::kLargestSeed) +
        "\n"
        "  --window WxH      the window in pixels (default 720x1280)\n"
        "  --answers SCRIPT  one letter a step: R the right answer, W the lowest wrong slot\n"
        "  --think SECONDS   from a step's start to its press (default 1.0); a button is\n"
        "                    pressed only once it has settled inside the window, so a press\n"
        "                    due while the panels slide in waits for them\n"
        "  --settings FILE   the settings file (default: a temporary one, removed at the end)\n"
        "  --back SECONDS    the back key at that virtual time (may be repeated)\n"
        "  --then CHOICES    retry or close, 0.5 s after a game over; a comma list such as\n"
        "                    retry,close acts on successive game overs\n"
        "  --dump-scene SECONDS  the running scene's node tree at that time (may be repeated)\n"
        "  --until SECONDS   stop at that virtual time\n"
        "  --replay FILE     play a replay of the desktop game instead of a script; its\n"
        "                    window, seed, best score and input come from the file\n"
        "  --extras          what the desktop and web hosts add: a sound line per cue, the\n"
        "                    new-best ribbon and the best score shown at once\n"
        "  --help            this text; --version, the version\n"
        "Events are JSON lines on standard output; t is virtual seconds since launch.\n";
    return text.c_str();
}

engine::Result<SimOptions> parseSimOptions(const std::vector<std::string>& args) {
    using drive::SharedOption;
    SimOptions options;
    drive::SharedValues shared;
    std::set<std::string> seen;
    // Records that the option was given (the replay refuses the script's options).
    const auto given = [&seen](engine::cli::Option option) {
        option.take = [&seen, name = option.name,
                       take = std::move(option.take)](const std::string& value) {
            seen.insert(name);
            return take(value);
        };
        return option;
    };
    const auto shared_ = [&shared, &given](SharedOption option, std::string name = {}) {
        return given(drive::commandLineOption(option, shared, std::move(name)));
    };
    const auto times = [](std::vector<double>& target) {
        return [&target](const std::string& value) -> std::optional<std::string> {
            const auto at = drive::timeValue(value, false);
            if (!at) {
                return drive::wantedTime(false);
            }
            target.push_back(*at);
            return std::nullopt;
        };
    };
    const auto fileName = [](std::string& target) {
        return [&target](const std::string& value) -> std::optional<std::string> {
            if (value.empty()) {
                return "a file name";
            }
            target = value;
            return std::nullopt;
        };
    };
    std::vector<engine::cli::Option> rules = {
        {"--extras", [&options] { options.extras = true; }},
        shared_(SharedOption::Seed),
        shared_(SharedOption::Window),
        shared_(SharedOption::Autoplay, "--answers"),
        shared_(SharedOption::Think),
        given({"--settings", fileName(options.settings)}),
        shared_(SharedOption::Then),
        shared_(SharedOption::Until),
        given({"--replay", fileName(options.replay)}),
        {"--back", times(options.backs), true},
        {"--dump-scene", times(options.dumps), true},
    };
    const auto read = engine::cli::readArguments(args, rules);
    if (!read) {
        return engine::Failure{read.error()};
    }
    if (*read != engine::cli::Asked::Run) {
        options.asked = *read;
        return options;
    }
    options.seed = shared.seed;
    if (shared.window) {
        options.windowWidth = shared.window->first;
        options.windowHeight = shared.window->second;
    }
    options.answers = shared.autoplay.value_or("");
    options.think = shared.think.value_or(options.think);
    options.thens = shared.thens.value_or(options.thens);
    options.until = shared.until;
    if (!options.replay.empty()) {
        for (const char* scripted :
             {"--seed", "--window", "--answers", "--think", "--then", "--settings", "--until"}) {
            if (seen.contains(scripted)) {
                return engine::Failure{std::string("--replay takes its game from the file: ") +
                                       scripted + " cannot go with it"};
            }
        }
    }
    if (!options.replay.empty() && (!options.backs.empty() || !options.dumps.empty())) {
        return engine::Failure{"--replay takes its game from the file: --back and --dump-scene "
                               "cannot go with it"};
    }
    std::sort(options.backs.begin(), options.backs.end());
    std::sort(options.dumps.begin(), options.dumps.end());
    return options;
}

} // namespace sim
