// Parsing of the study tool's options.
#include "tools/study/StudyOptions.hpp"

#include <cmath>
#include <cstdlib>
#include <set>

#include "drive/OptionValues.hpp"
#include "tools/support/SizeArgument.hpp"

namespace study {

namespace {

constexpr std::int64_t kMostGames = 10'000'000;
constexpr std::int64_t kMostJobs = 256;
constexpr std::int64_t kMostGridSide = 101;
constexpr int kLargestWindow = 16384;

engine::Failure refuse(const std::string& option, const std::string& value,
                       const std::string& wanted) {
    return engine::Failure{option + " wants " + wanted + ", not \"" + value + "\""};
}

std::optional<double> fraction(const std::string& text, double low, double high) {
    return drive::seconds(text, low, high); // a plain finite number within bounds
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
        const auto skills = drive::wholeNumber(cells.substr(0, cross));
        const auto speeds = drive::wholeNumber(cells.substr(cross + 1));
        if (!skills || !speeds || *skills < 1 || *speeds < 1 || *skills > kMostGridSide ||
            *speeds > kMostGridSide) {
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
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option == "--help" || option == "-h") {
            options.help = true;
            continue;
        }
        if (option == "--quiet") {
            options.quiet = true;
            continue;
        }
        static const std::set<std::string> known = {"--seed",       "--games",     "--players",
                                                    "--jobs",       "--window",    "--out",
                                                    "--replay-row", "--replay-out"};
        if (!known.contains(option)) {
            return engine::Failure{"unknown option \"" + option + "\""};
        }
        if (i + 1 >= args.size()) {
            return engine::Failure{option + " needs a value"};
        }
        const std::string& value = args[++i];
        if (!seen.insert(option).second) {
            return engine::Failure{option + " given twice"};
        }
        if (option == "--seed") {
            const auto seed = drive::wholeNumber(value);
            if (!seed || *seed < 0) {
                return refuse(option, value, "a whole number from 0 to 9223372036854775807");
            }
            options.spec.seed = static_cast<std::uint64_t>(*seed);
        } else if (option == "--games") {
            const auto games = drive::wholeNumber(value);
            if (!games || *games < 1 || *games > kMostGames) {
                return refuse(option, value, "a whole number from 1 to 10000000");
            }
            options.spec.games = static_cast<int>(*games);
        } else if (option == "--players") {
            if (!players(value, options.spec.players)) {
                return refuse(option, value,
                              "grid:SxV (each 1 to 101), random, or SKILL,SPEED (0 to 1, "
                              "0.01 to 4)");
            }
        } else if (option == "--jobs") {
            const auto jobs = drive::wholeNumber(value);
            if (!jobs || *jobs < 1 || *jobs > kMostJobs) {
                return refuse(option, value, "a whole number from 1 to 256");
            }
            options.jobs = static_cast<int>(*jobs);
        } else if (option == "--window") {
            if (!tools::parseSizeArgument(value.c_str(), 1, kLargestWindow,
                                          options.spec.windowWidth, options.spec.windowHeight)) {
                return refuse(option, value, "WIDTHxHEIGHT in pixels, each 1 to 16384");
            }
        } else if (option == "--out" || option == "--replay-out") {
            if (value.empty()) {
                return refuse(option, value, "a file name");
            }
            (option == "--out" ? options.out : options.replayOut) = value;
        } else if (option == "--replay-row") {
            const auto row = drive::wholeNumber(value);
            if (!row || *row < 0 || *row >= kMostGames) {
                return refuse(option, value, "a row number from 0");
            }
            options.replayRow = static_cast<int>(*row);
        }
    }
    if (options.replayRow.has_value() != !options.replayOut.empty()) {
        return engine::Failure{"--replay-row and --replay-out go together"};
    }
    if (options.replayRow && *options.replayRow >= options.spec.games) {
        return engine::Failure{"--replay-row " + std::to_string(*options.replayRow) +
                               " is not a row of " + std::to_string(options.spec.games) + " games"};
    }
    if (options.replayRow && seen.contains("--jobs")) {
        return engine::Failure{"--replay-row plays one game: --jobs cannot go with it"};
    }
    return options;
}

} // namespace study
