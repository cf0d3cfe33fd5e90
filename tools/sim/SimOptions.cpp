// Parsing of the simulator's options.
#include "tools/sim/SimOptions.hpp"

#include "drive/OptionValues.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <set>

namespace sim {

namespace {

// Virtual seconds that any time option may name: a day.
constexpr double kLongestRun = 86400.0;
constexpr int kLargestWindow = 16384;

engine::Failure refuse(const std::string& option, const std::string& value,
                       const std::string& wanted) {
    return engine::Failure{option + " wants " + wanted + ", not \"" + value + "\""};
}

using drive::seconds;
using drive::wholeNumber;

// "720x1280"
bool window(const std::string& text, int& width, int& height) {
    const auto cross = text.find('x');
    if (cross == std::string::npos) {
        return false;
    }
    const auto w = wholeNumber(text.substr(0, cross));
    const auto h = wholeNumber(text.substr(cross + 1));
    if (!w || !h || *w < 1 || *h < 1 || *w > kLargestWindow || *h > kLargestWindow) {
        return false;
    }
    width = static_cast<int>(*w);
    height = static_cast<int>(*h);
    return true;
}

} // namespace

const char* simUsage() {
    return "usage: krodwell-sim [options]\n"
           "  --seed S          the time in seconds that seeds the first game (default: now),\n"
           "                    0 to 2147483647\n"
           "  --window WxH      the window in pixels (default 720x1280)\n"
           "  --answers SCRIPT  one letter a step: R the right answer, W the lowest wrong slot\n"
           "  --think SECONDS   from a step's start to its press (default 1.0)\n"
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
           "Events are JSON lines on standard output; t is virtual seconds since launch.\n";
}

engine::Result<SimOptions> parseSimOptions(const std::vector<std::string>& args) {
    SimOptions options;
    std::set<std::string> seen;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option == "--help" || option == "-h") {
            options.help = true;
            continue;
        }
        if (option == "--extras") {
            options.extras = true;
            continue;
        }
        static const std::set<std::string> known = {
            "--seed", "--window", "--answers",    "--think", "--settings",
            "--back", "--then",   "--dump-scene", "--until", "--replay"};
        if (!known.contains(option)) {
            return engine::Failure{"unknown option \"" + option + "\""};
        }
        if (i + 1 >= args.size()) {
            return engine::Failure{option + " needs a value"};
        }
        const std::string& value = args[++i];
        const bool repeatable = option == "--back" || option == "--dump-scene";
        if (!repeatable && !seen.insert(option).second) {
            return engine::Failure{option + " given twice"};
        }
        if (option == "--seed") {
            const auto seed = wholeNumber(value);
            if (!seed || *seed < 0 || *seed > 2147483647) {
                return refuse(option, value, "a whole number of seconds from 0 to 2147483647");
            }
            options.seed = *seed;
        } else if (option == "--window") {
            if (!window(value, options.windowWidth, options.windowHeight)) {
                return refuse(option, value, "WIDTHxHEIGHT in pixels, each 1 to 16384");
            }
        } else if (option == "--answers") {
            if (value.find_first_not_of("RW") != std::string::npos) {
                return refuse(option, value, "letters R and W only");
            }
            options.answers = value;
        } else if (option == "--think" || option == "--back" || option == "--dump-scene" ||
                   option == "--until") {
            const auto at = seconds(value, 0.0, kLongestRun);
            if (!at || (option == "--until" && *at <= 0.0)) {
                return refuse(option, value,
                              option == "--until" ? "seconds above 0, at most 86400"
                                                  : "seconds from 0 to 86400");
            }
            if (option == "--think") {
                options.think = *at;
            } else if (option == "--back") {
                options.backs.push_back(*at);
            } else if (option == "--dump-scene") {
                options.dumps.push_back(*at);
            } else {
                options.until = *at;
            }
        } else if (option == "--replay") {
            if (value.empty()) {
                return refuse(option, value, "a file name");
            }
            options.replay = value;
        } else if (option == "--settings") {
            if (value.empty()) {
                return refuse(option, value, "a file name");
            }
            options.settings = value;
        } else if (option == "--then") {
            const auto choices = drive::popupChoices(value);
            if (!choices) {
                return refuse(option, value, "retry or close, or a comma list of them");
            }
            options.thens = *choices;
        }
    }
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
