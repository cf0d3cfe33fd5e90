// Parsing of the study tool's options.
#include "tools/study/StudyOptions.hpp"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <set>

#include "drive/PlayerModel.hpp"
#include "engine/core/Arguments.hpp"

namespace study {

namespace {

// Must stay within an int: the parsed count and the replay row are cast to int when stored.
constexpr std::int64_t kMostGames = 10'000'000;
constexpr std::int64_t kMostJobs = 256;
constexpr std::int64_t kMostGridSide = 101;
constexpr int kLargestWindow = 16384;

// The largest value of a signed 64-bit integer, 2^63 - 1.
constexpr std::uint64_t kLargestSeed = 9'223'372'036'854'775'807ULL;

// A seed of up to 63 bits, in plain decimal digits (no sign, no leading zero).
std::optional<std::uint64_t> seedValue(const std::string& text) {
    // The length is checked before any arithmetic, because the loop below relies on at most 19
    // digits. "0" passes, while "007", "+5" and an empty text are refused.
    if (text.empty() || text.size() > 19 ||
        text.find_first_not_of("0123456789") != std::string::npos ||
        (text.size() > 1 && text[0] == '0')) {
        return std::nullopt;
    }
    // Builds the number digit by digit: "42" goes from 0 to 4, then to 4 * 10 + 2 = 42.
    std::uint64_t value = 0;
    for (const char c : text) {
        value = value * 10 + static_cast<std::uint64_t>(c - '0'); // 19 digits fit in 64 bits
    }
    // Still needed after the length check: 9999999999999999999 has 19 digits but lies above the
    // limit.
    if (value > kLargestSeed) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> fraction(const std::string& text, double low, double high) {
    return engine::cli::decimalValue(text, low, high);
}

// "grid:11x10", "random" or "0.8,0.5".
bool players(const std::string& text, PlayerChoice& choice) {
    if (text == "random") {
        choice.kind = PlayerChoice::Kind::Random;
        return true;
    }
    if (text.starts_with("grid:")) {
        const std::string cells = text.substr(5);
        const auto cross = cells.find('x');
        if (cross == std::string::npos) {
            return false;
        }
        const auto skills = engine::cli::wholeValue(cells.substr(0, cross), 1, kMostGridSide);
        const auto speeds = engine::cli::wholeValue(cells.substr(cross + 1), 1, kMostGridSide);
        if (!skills || !speeds) {
            return false;
        }
        choice.kind = PlayerChoice::Kind::Grid;
        choice.skills = static_cast<int>(*skills);
        choice.speeds = static_cast<int>(*speeds);
        return true;
    }
    const auto comma = text.find(',');
    if (comma == std::string::npos) {
        return false;
    }
    const auto skill = fraction(text.substr(0, comma), 0.0, 1.0);
    const auto speed = fraction(text.substr(comma + 1), drive::kLowestSpeed, drive::kHighestSpeed);
    if (!skill || !speed) {
        return false;
    }
    choice.kind = PlayerChoice::Kind::One;
    choice.one = {*skill, *speed};
    return true;
}

} // namespace

const char* studyUsage() {
    return "usage: krodwell-study [options]\n"
           "Plays many games of the real game headless, each by a modelled player, and writes\n"
           "one JSON line a game.\n"
           "  --seed N          the study's seed, 0 to 9223372036854775807 (default 1): the same\n"
           "                    seed and options give the same table\n"
           "  --games N         how many games, 1 to 10000000 (default 1000)\n"
           "  --players WHO     grid:SxV  S skills from 0 to 1 by V speeds from 1/V to 1, game\n"
           "                              r playing cell r mod (S x V)\n"
           "                    random    skill 0 to 1 and speed 0.1 to 1, uniform (default)\n"
           "                    K,P       every game skill K (0 to 1) and speed P (0.01 to 4)\n"
           "  --jobs N          worker processes, 1 to 256 (default: one a processor)\n"
           "  --window WxH      the window in pixels (default 720x1280)\n"
           "  --out FILE        the table (default -, standard output); a file is written whole\n"
           "                    or not at all\n"
           "  --replay-row R    play only row R (from 0): its line goes to --out, and its\n"
           "                    game, from launch to the game over, to the replay file of\n"
           "  --replay-out FILE (which krodwell-sim --replay FILE plays again)\n"
           "  --quiet           no progress line on standard error\n"
           "  --help            this text; --version, the version\n"
           "\n"
           "The player model. A player has a skill (0 to 1) and a speed that divides its\n"
           "think time (1 the quickest of the grids and of random players).\n"
           "  difficulty of a question  d = operators + 0.5 x bracket pairs of its template\n"
           "                            (1.5 to 12)\n"
           "  chance of a right answer  1 / (1 + exp((d - h) / 0.8)), h = 1 + 8 x skill\n"
           "  think time                log-normal, median (0.4 s + 0.3 s x characters of the\n"
           "                            question) / speed, spread 0.35 (the standard deviation\n"
           "                            of its logarithm), counted from the first frame in\n"
           "                            which the four answer buttons can be pressed\n"
           "  a wrong answer            one of the three wrong buttons, each as likely\n"
           "The player presses by real touches at 60 frames a second on the virtual clock and\n"
           "draws from a random stream of its own; the game's questions for a seed stay the\n"
           "game's. A game that has not ended after 3600 virtual seconds stops there.\n"
           "\n"
           "A line: row, skill, speed, seed (the seconds the game's seeding saw), ended, score,\n"
           "length (virtual seconds from the game's set-up to its game over), answers, right,\n"
           "accuracy, highest (the highest category asked, 0 to 7), highestAt, reached (when\n"
           "each category was first asked) and bites (the four bite times), times in virtual\n"
           "seconds from the game's set-up.\n";
}

engine::Result<StudyOptions> parseStudyOptions(const std::vector<std::string>& args) {
    StudyOptions options;
    std::set<std::string> seen;
    // A whole number option from low to high, recorded as given.
    const auto whole = [&seen](const char* name, long long low, long long high, auto store) {
        return engine::cli::Option{name,
                                   [&seen, name, low, high,
                                    store](const std::string& value) -> std::optional<std::string> {
                                       seen.insert(name);
                                       const auto number =
                                           engine::cli::wholeValue(value, low, high);
                                       if (!number) {
                                           return "a whole number from " + std::to_string(low) +
                                                  " to " + std::to_string(high);
                                       }
                                       store(*number);
                                       return std::nullopt;
                                   }};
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
    const std::vector<engine::cli::Option> rules = {
        {"--quiet", [&options] { options.quiet = true; }},
        {"--seed",
         [&options](const std::string& value) -> std::optional<std::string> {
             const auto seed = seedValue(value);
             if (!seed) {
                 return "a whole number from 0 to 9223372036854775807";
             }
             options.plan.seed = *seed;
             return std::nullopt;
         }},
        whole("--games", 1, kMostGames,
              [&options](long long v) { options.plan.games = static_cast<int>(v); }),
        whole("--jobs", 1, kMostJobs,
              [&options](long long v) { options.jobs = static_cast<int>(v); }),
        whole("--replay-row", 0, kMostGames - 1,
              [&options](long long v) { options.replayRow = static_cast<int>(v); }),
        {"--players",
         [&options](const std::string& value) -> std::optional<std::string> {
             if (!players(value, options.plan.players)) {
                 return "grid:SxV (each 1 to 101), random, or SKILL,SPEED (0 to 1, 0.01 to 4)";
             }
             return std::nullopt;
         }},
        {"--window",
         [&options](const std::string& value) -> std::optional<std::string> {
             const auto size = engine::cli::sizeValue(value, 1, kLargestWindow);
             if (!size) {
                 return "WIDTHxHEIGHT in pixels, each 1 to 16384";
             }
             options.plan.windowWidth = size->first;
             options.plan.windowHeight = size->second;
             return std::nullopt;
         }},
        {"--out", fileName(options.out)},
        {"--replay-out", fileName(options.replayOut)},
    };
    const auto read = engine::cli::readArguments(args, rules);
    if (!read) {
        return engine::Failure{read.error()};
    }
    if (*read != engine::cli::Asked::Run) {
        options.asked = *read;
        return options;
    }
    if (options.replayRow.has_value() != !options.replayOut.empty()) {
        return engine::Failure{"--replay-row and --replay-out go together"};
    }
    if (options.replayRow && *options.replayRow >= options.plan.games) {
        return engine::Failure{"--replay-row " + std::to_string(*options.replayRow) +
                               " is not a row of " + std::to_string(options.plan.games) + " games"};
    }
    if (options.replayRow && seen.contains("--jobs")) {
        return engine::Failure{"--replay-row plays one game: --jobs cannot go with it"};
    }
    return options;
}

} // namespace study
