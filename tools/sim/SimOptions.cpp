// Parsing of the simulator's options.
#include "tools/sim/SimOptions.hpp"

#include <algorithm>
#include <optional>
#include <set>

#include "drive/OptionValues.hpp"
#include "engine/core/Arguments.hpp"

namespace sim {

namespace {

// Virtual seconds that any time option may name: a day.
constexpr double kLongestRun = 86400.0;
constexpr int kLargestWindow = 16384;

} // namespace

const char* simUsage() {
    return "usage: krodwell-sim [options]\n"
           "  --seed S          the time in seconds that seeds the first game (default: now),\n"
           "                    0 to 2147483647\n"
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
}

engine::Result<SimOptions> parseSimOptions(const std::vector<std::string>& args) {
    SimOptions options;
    std::set<std::string> seen;
    // Records that the option was given (the replay refuses the script's options).
    const auto given = [&seen](const char* name, auto read) {
        return engine::cli::Option{
            name, [&seen, name, read](const std::string& value) -> std::optional<std::string> {
                seen.insert(name);
                return read(value);
            }};
    };
    const auto time = [](double& target, bool positive) {
        return [&target, positive](const std::string& value) -> std::optional<std::string> {
            const auto at = engine::cli::decimalValue(value, 0.0, kLongestRun);
            if (!at || (positive && *at <= 0.0)) {
                return positive ? "seconds above 0, at most 86400" : "seconds from 0 to 86400";
            }
            target = *at;
            return std::nullopt;
        };
    };
    const auto times = [](std::vector<double>& target) {
        return [&target](const std::string& value) -> std::optional<std::string> {
            const auto at = engine::cli::decimalValue(value, 0.0, kLongestRun);
            if (!at) {
                return "seconds from 0 to 86400";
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
    double until = 0.0;
    std::vector<engine::cli::Option> rules = {
        {"--extras", [&options] { options.extras = true; }},
        given("--seed",
              [&options](const std::string& value) -> std::optional<std::string> {
                  const auto seed = engine::cli::wholeValue(value, 0, drive::kLargestSeed);
                  if (!seed) {
                      return "a whole number of seconds from 0 to 2147483647";
                  }
                  options.seed = *seed;
                  return std::nullopt;
              }),
        given("--window",
              [&options](const std::string& value) -> std::optional<std::string> {
                  const auto size = engine::cli::sizeValue(value, 1, kLargestWindow);
                  if (!size) {
                      return "WIDTHxHEIGHT in pixels, each 1 to 16384";
                  }
                  options.windowWidth = size->first;
                  options.windowHeight = size->second;
                  return std::nullopt;
              }),
        given("--answers",
              [&options](const std::string& value) -> std::optional<std::string> {
                  if (value.find_first_not_of("RW") != std::string::npos) {
                      return "letters R and W only";
                  }
                  options.answers = value;
                  return std::nullopt;
              }),
        given("--think", time(options.think, false)),
        given("--settings", fileName(options.settings)),
        given("--then",
              [&options](const std::string& value) -> std::optional<std::string> {
                  const auto choices = drive::popupChoices(value);
                  if (!choices) {
                      return "retry or close, or a comma list of them";
                  }
                  options.thens = *choices;
                  return std::nullopt;
              }),
        given("--until",
              [&options, &until, time](const std::string& value) -> std::optional<std::string> {
                  if (auto refused = time(until, true)(value)) {
                      return refused;
                  }
                  options.until = until;
                  return std::nullopt;
              }),
        given("--replay", fileName(options.replay)),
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
