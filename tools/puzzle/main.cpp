// krodwell-puzzle: prints the template catalogue or the generator's output, or builds seeded
// questions at one difficulty as JSON lines, to inspect and reproduce the puzzle core.
#include "engine/core/Arguments.hpp"
#include "puzzle/GlobalArray.hpp"
#include "puzzle/SchemaGenerator.hpp"
#include "puzzle/SchemaGroups.hpp"
#include "puzzle/StepQuestion.hpp"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// srand48 keeps only the low 32 bits of its seed, so wider seeds would repeat narrower ones.
constexpr long kMaxSeed = 4294967295;

constexpr const char* kUsage =
    "usage: krodwell-puzzle --catalogue\n"
    "       krodwell-puzzle --generated\n"
    "       krodwell-puzzle --seed S --category C --group G --count N\n"
    "       krodwell-puzzle --help\n"
    "  --catalogue  the catalogue's templates, one a line, category 0 first\n"
    "  --generated  the schema generator's templates, the same way\n"
    "  --seed ...   N questions from srand48(S) at category C (0-7) and group G\n"
    "               (0-C), one JSON line each; S is 0 to 4294967295, the seeds\n"
    "               srand48 tells apart\n"
    "  --help       this text; --version, the version\n";

struct Options {
    enum class Mode { None, Catalogue, Generated, Questions, Help, Version } mode = Mode::None;
    // Optional, so that a number left out differs from a given 0, which is a valid value for each
    // of them.
    std::optional<long> seed, category, group, count;
};

// Returns an error text, or nothing when the arguments are complete and consistent.
[[nodiscard]] std::optional<std::string> parse(int argc, char** argv, Options& options) {
    bool twoModes = false;
    const auto mode = [&options, &twoModes](Options::Mode chosen) {
        return [&options, &twoModes, chosen] {
            twoModes = twoModes || options.mode != Options::Mode::None;
            options.mode = chosen;
        };
    };
    const auto number = [](std::optional<long>& target, long low, long high) {
        return [&target, low, high](const std::string& value) -> std::optional<std::string> {
            const auto read = engine::cli::wholeValue(value, low, high);
            if (!read) {
                return "a whole number from " + std::to_string(low) + " to " + std::to_string(high);
            }
            target = static_cast<long>(*read);
            return std::nullopt;
        };
    };
    const std::vector<engine::cli::Option> rules = {
        {"--catalogue", mode(Options::Mode::Catalogue)},
        {"--generated", mode(Options::Mode::Generated)},
        {"--seed", number(options.seed, 0, kMaxSeed)},
        {"--category", number(options.category, 0, puzzle::kCategoryCount - 1)},
        {"--group", number(options.group, 0, puzzle::kGroupCount - 1)},
        {"--count", number(options.count, 0, 10'000'000)},
    };
    const auto read = engine::cli::readArguments(engine::cli::argumentList(argc, argv), rules);
    if (!read) {
        return read.error();
    }
    if (*read != engine::cli::Asked::Run) {
        options.mode =
            *read == engine::cli::Asked::Help ? Options::Mode::Help : Options::Mode::Version;
        return std::nullopt;
    }
    if (twoModes) {
        return "choose one of --catalogue, --generated and --seed";
    }

    // Tests presence, not value, so "--seed 0" counts as given.
    const bool anyNumeric = options.seed || options.category || options.group || options.count;
    if (options.mode != Options::Mode::None) {
        if (anyNumeric) {
            return "--seed, --category, --group and --count go without --catalogue and "
                   "--generated";
        }
        return std::nullopt;
    }
    if (!anyNumeric) {
        return "nothing to do";
    }
    // At least one number is present here, so a missing one means an incomplete set.
    if (!(options.seed && options.category && options.group && options.count)) {
        return "--seed, --category, --group and --count go together";
    }
    // The separate ranges cannot catch this pair: category 2 has groups 0 to 2, so group 3 is
    // refused although another category may hold it.
    if (*options.group > *options.category) {
        return "group " + std::to_string(*options.group) + " of category " +
               std::to_string(*options.category) + " holds no template";
    }
    options.mode = Options::Mode::Questions;
    return std::nullopt;
}

// Returns the text quoted for JSON. Bytes from 0x80 up pass unchanged, so UTF-8 text stays as it
// is.
std::string jsonString(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + '"';
}

// Needs all four numbers set, which parse ensures before it chooses the Questions mode.
void printQuestions(const Options& options) {
    // Built before the seeding, so that any random draw made here could not shift the questions.
    const puzzle::SchemaGroups groups = puzzle::catalogueGroups();
    // Seeded once for the whole run, not per question, so a later question depends on the draws
    // made for those before it.
    srand48(*options.seed);
    // Stops early when the output fails, instead of building up to ten million questions nobody
    // receives. A count of 0 prints nothing.
    for (long n = 0; n < *options.count && std::cout; ++n) {
        const puzzle::StepQuestion step = puzzle::buildStepQuestion(
            groups, static_cast<int>(*options.category), static_cast<int>(*options.group));
        std::cout << "{\"question\": " << jsonString(step.display) << ", \"answers\": ["
                  << step.answers[0] << ", " << step.answers[1] << ", " << step.answers[2] << ", "
                  << step.answers[3] << "], \"right\": " << step.rightAnswer
                  << ", \"attempts\": " << step.attempts << "}\n";
    }
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (const auto error = parse(argc, argv, options)) {
        std::cerr << "krodwell-puzzle: " << *error << "\n" << kUsage;
        return engine::cli::kUsageExit;
    }

    switch (options.mode) {
    case Options::Mode::Help:
        std::cout << kUsage;
        break;
    case Options::Mode::Version:
        std::cout << engine::cli::versionLine("krodwell-puzzle");
        break;
    case Options::Mode::Catalogue: {
        puzzle::GlobalArray catalogue;
        catalogue.initArrays();
        for (const auto& category : catalogue.get_schema_ques()) {
            for (const std::string& schema : category) {
                std::cout << schema << '\n';
            }
        }
        break;
    }
    case Options::Mode::Generated: {
        puzzle::SchemaGenerator generator;
        generator.generateSchema();
        for (const std::string& schema : generator.generatedSchemas) {
            std::cout << schema << '\n';
        }
        break;
    }
    case Options::Mode::Questions:
        printQuestions(options);
        break;
    case Options::Mode::None:
        break;
    }

    std::cout.flush();
    if (!std::cout) {
        std::cerr << "krodwell-puzzle: writing the output failed\n";
        return 1;
    }
    return 0;
}
