// krodwell-calc: runs the game's expression evaluator on standard input, one expression a line,
// and prints each value or the evaluator's error.
#include "calc/calculator.hpp"
#include "tools/support/Arguments.hpp"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace {

constexpr std::string_view kUsage =
    "Usage: krodwell-calc [--var NAME=VALUE]... [--help]\n"
    "Reads one expression a line from standard input and prints its value (%.17g,\n"
    "\"nan\" for any not-a-number) or \"error: \" and the reason, one line each; a line\n"
    "longer than 65536 bytes is refused whole.\n"
    "  --var NAME=VALUE  sets a variable; NAME is letters and '_', VALUE a number.\n"
    "                    Repeatable; a later value for the same NAME wins.\n"
    "  --help            prints this text.\n";

struct Options {
    bool help = false;
    // Set by the first accepted --var; it decides whether the evaluator receives the map or a null
    // pointer.
    bool haveVars = false;
    std::map<std::string, double> vars;
};

[[nodiscard]] bool isName(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    for (const char c : text) {
        // Plain ranges rather than isalpha, whose answer depends on the locale. Digits are refused
        // too, so x1 is not a name.
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && c != '_') {
            return false;
        }
    }
    return true;
}

// What strtod reads (hexadecimal too), whole, and finite: no "nan", "inf" or 1e999.
[[nodiscard]] std::optional<double> parseNumber(const std::string& text) {
    // strtod skips leading white space by itself, so " 5" would pass without this test. The cast
    // matters because isspace is undefined for negative char values.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front())) != 0) {
        return std::nullopt;
    }
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it cannot use; for "2.5kg" that is the k, so end falls
    // short and the text is refused.
    if (end != text.c_str() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// Returns the reason when the arguments are bad.
[[nodiscard]] std::optional<std::string> parseArguments(int argc, char** argv, Options& options) {
    const std::vector<tools::Option> rules = {
        {"--help", [&options] { options.help = true; }},
        {"--var",
         [&options](const std::string& assignment) -> std::optional<std::string> {
             // Splits at the first '='. In "a=b=1" the name is a and the value "b=1", which
             // parseNumber then refuses.
             const auto equals = assignment.find('=');
             if (equals == std::string::npos || !isName(assignment.substr(0, equals))) {
                 return "NAME=VALUE with a NAME of letters and '_'";
             }
             const std::optional<double> value = parseNumber(assignment.substr(equals + 1));
             if (!value) {
                 return "NAME=VALUE with a finite number as VALUE";
             }
             options.vars[assignment.substr(0, equals)] = *value;
             options.haveVars = true;
             return std::nullopt;
         },
         true},
    };
    if (const engine::Status read = tools::readArguments(tools::argumentList(argc, argv), rules);
        !read) {
        return read.error();
    }
    return std::nullopt;
}

// Longer lines are no expression anyone types: they are read to their end but never kept.
constexpr std::size_t kLongestLine = 65536;

// Reads one line (without its line feed) into `line`; false at the end of the input or a read
// error. A line past kLongestLine is read to its end but not kept (`tooLong`).
bool readLine(std::FILE* in, std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    int c = 0;
    bool any = false;
    while ((c = ::getc_unlocked(in)) != EOF) {
        any = true;
        if (c == '\n') {
            return true;
        }
        if (line.size() < kLongestLine) {
            line += static_cast<char>(c);
        } else {
            tooLong = true;
        }
    }
    return any && !std::ferror(in);
}

// One output line for one input line; length excludes the line feed. The line is cut in place.
[[nodiscard]] int printResult(char* line, std::size_t length,
                              const std::map<std::string, double>* vars) {
    // Lets files with CRLF line ends through: run has already removed the line feed, and one
    // carriage return goes here.
    if (length > 0 && line[length - 1] == '\r') {
        --length;
    }
    // The evaluator gets a C string, which would end at the NUL, so the rest of the line would be
    // dropped without a word.
    if (std::memchr(line, '\0', length) != nullptr) {
        return std::printf("error: The line holds a NUL byte.\n");
    }
    // Stays inside the buffer: getline puts its own terminator after the last character read, and
    // length never points past that.
    line[length] = '\0';
    try {
        const double value = calculator::calculate(line, vars);
        // printf shows the sign bit of a NaN, which depends on the processor that made it.
        return std::isnan(value) ? std::printf("nan\n") : std::printf("%.17g\n", value);
    } catch (const std::domain_error& error) {
        // Other exception types are not caught here; they leave run, where LineBuffer still frees
        // its memory, and end the program in main.
        return std::printf("error: %s\n", error.what());
    }
}

int run(const std::map<std::string, double>* vars) {
    std::string line;
    bool tooLong = false;
    for (long number = 1; readLine(stdin, line, tooLong); ++number) {
        const int printed = tooLong ? std::printf("error: line %ld is longer than %zu bytes.\n",
                                                  number, kLongestLine)
                                    : printResult(line.data(), line.size(), vars);
        if (printed < 0) {
            std::fprintf(stderr, "krodwell-calc: cannot write standard output: %s\n",
                         std::strerror(errno));
            return 1;
        }
    }
    if (!std::feof(stdin)) {
        std::fprintf(stderr, "krodwell-calc: cannot read standard input: %s\n",
                     std::strerror(errno));
        return 1;
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "krodwell-calc: cannot write standard output: %s\n",
                     std::strerror(errno));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) try {
    Options options;
    // A bad argument is reported before help is looked at.
    if (const auto problem = parseArguments(argc, argv, options)) {
        std::fprintf(stderr, "krodwell-calc: %s\n%.*s", problem->c_str(),
                     static_cast<int>(kUsage.size()), kUsage.data());
        return 2;
    }
    if (options.help) {
        std::fwrite(kUsage.data(), 1, kUsage.size(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    return run(options.haveVars ? &options.vars : nullptr);
} catch (const std::exception& error) {
    std::fprintf(stderr, "krodwell-calc: %s\n", error.what());
    return 1;
}
