// The command-line reader of every program: declared options (with a value or without, the value
// as the next word or after "="), words that are not options, "--" before words that start with
// '-', and -h, --help and --version answered alike everywhere. Each error names the argument and
// why it is refused; a program prints it with its usage and exits with status 2.
#pragma once

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Result.hpp"
#include "krodwell/Version.hpp"

namespace engine::cli {

inline constexpr int kUsageExit = 2;

// How much of an outside value a message quotes: enough to tell it, never a whole pasted file.
inline constexpr std::size_t kShownBytes = 80;

// An argument as an error message shows it: in double quotes, printable ASCII as it is and any
// other byte as \xHH, at most kShownBytes of it ("..." inside the quotes when cut).
[[nodiscard]] inline std::string shownArgument(std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char ch : text.substr(0, kShownBytes)) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c < 0x7f && c != '\\' && c != '"') {
            out += ch;
        } else {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 0x0f];
        }
    }
    return out + (text.size() > kShownBytes ? "...\"" : "\"");
}

// A whole number in plain decimal ("-" and digits, nothing else: no sign "+", no space, no
// leading zero) from low to high.
[[nodiscard]] inline std::optional<long long> wholeValue(std::string_view text, long long low,
                                                         long long high) {
    const std::string_view digits = !text.empty() && text[0] == '-' ? text.substr(1) : text;
    if (digits.empty() || digits.size() > 18 ||
        digits.find_first_not_of("0123456789") != std::string_view::npos ||
        (digits.size() > 1 && digits[0] == '0')) {
        return std::nullopt;
    }
    long long value = 0;
    for (const char c : digits) {
        value = value * 10 + (c - '0');
    }
    value = digits.size() == text.size() ? value : -value;
    if (value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

// A decimal number ("-1.5", "2e-3", ".5"; no "+" in front, no space, no hex, no "inf" or
// "nan") from low to high. A value too small for a double reads as the nearest one (0 or a
// subnormal), as any other decimal is rounded; one too large is refused.
[[nodiscard]] inline std::optional<double> decimalValue(std::string_view text, double low,
                                                        double high) {
    std::size_t i = text.size() > 0 && text[0] == '-' ? 1 : 0;
    const auto digitsFrom = [&text](std::size_t& at) {
        const std::size_t start = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            ++at;
        }
        return at - start;
    };
    std::size_t mantissa = digitsFrom(i);
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digitsFrom(i);
    }
    if (mantissa == 0) {
        return std::nullopt;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        if (digitsFrom(i) == 0) {
            return std::nullopt;
        }
    }
    if (i != text.size() || text.size() > 64) {
        return std::nullopt;
    }
    const std::string copy(text);
    errno = 0;
    const double value = std::strtod(copy.c_str(), nullptr);
    if (!std::isfinite(value) || value < low || value > high) {
        return std::nullopt; // ERANGE for an underflow leaves a finite value: that one stands
    }
    return value;
}

// "WIDTHxHEIGHT", each a whole number from low to high.
[[nodiscard]] inline std::optional<std::pair<int, int>> sizeValue(std::string_view text, int low,
                                                                  int high) {
    const std::size_t cross = text.find('x');
    if (cross == std::string_view::npos) {
        return std::nullopt;
    }
    const auto width = wholeValue(text.substr(0, cross), low, high);
    const auto height = wholeValue(text.substr(cross + 1), low, high);
    if (!width || !height) {
        return std::nullopt;
    }
    return std::pair{static_cast<int>(*width), static_cast<int>(*height)};
}

// One option. With a value, `take` reads it and returns what the option wants when it refuses
// the value ("seconds from 0 to 3600"), nothing once taken; without one, `set` is called.
struct Option {
    using Take = std::function<std::optional<std::string>(const std::string& value)>;
    Option(std::string optionName, Take read, bool mayRepeat = false)
        : name(std::move(optionName)), take(std::move(read)), repeatable(mayRepeat) {}
    Option(std::string optionName, std::function<void()> flag)
        : name(std::move(optionName)), set(std::move(flag)) {}

    std::string name; // "--size"
    Take take;
    std::function<void()> set;
    bool repeatable = false;
};

// What the command line asks for beyond its options: the program's work, its usage or its
// version. The first -h, --help or --version (outside a value, before "--") decides, and what
// follows it is not read.
enum class Asked { Run, Help, Version };

// Reads the arguments by the options. A word that starts with '-' (but "-" alone, and any word
// after "--") must be one of them; any other word goes to `words` while there is room for
// `mostWords`. The failure says what is wrong: an unknown option, a missing or refused value, a
// value given to an option that takes none, an option given twice, or a word that is not wanted.
[[nodiscard]] inline engine::Result<Asked> readArguments(const std::vector<std::string>& args,
                                                         const std::vector<Option>& options,
                                                         std::vector<std::string>* words = nullptr,
                                                         std::size_t mostWords = 0) {
    std::set<std::string> seen;
    bool onlyWords = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (onlyWords || arg.size() < 2 || arg[0] != '-') {
            if (words == nullptr || words->size() >= mostWords) {
                return engine::Failure{"unexpected argument " + shownArgument(arg)};
            }
            words->push_back(arg);
            continue;
        }
        if (arg == "--") {
            onlyWords = true;
            continue;
        }
        // "--name=value"; a short option or a name alone has no value in it.
        const std::size_t equals = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
        const std::string name = arg.substr(0, equals);
        const Option* option = nullptr;
        for (const Option& candidate : options) {
            if (candidate.name == name) {
                option = &candidate;
            }
        }
        if (option == nullptr && equals == std::string::npos) {
            if (name == "-h" || name == "--help") {
                return Asked::Help;
            }
            if (name == "--version") {
                return Asked::Version;
            }
        }
        if (option == nullptr) {
            return engine::Failure{"unknown option " + shownArgument(name)};
        }
        if (!option->repeatable && !seen.insert(name).second) {
            return engine::Failure{name + " given twice"};
        }
        if (!option->take) {
            if (equals != std::string::npos) {
                return engine::Failure{name + " takes no value, not " +
                                       shownArgument(arg.substr(equals + 1))};
            }
            if (option->set) {
                option->set();
            }
            continue;
        }
        if (equals == std::string::npos && i + 1 >= args.size()) {
            return engine::Failure{name + " needs a value"};
        }
        const std::string value = equals != std::string::npos ? arg.substr(equals + 1) : args[++i];
        if (const std::optional<std::string> wanted = option->take(value)) {
            return engine::Failure{name + " wants " + *wanted + ", not " + shownArgument(value)};
        }
    }
    return Asked::Run;
}

[[nodiscard]] inline std::vector<std::string> argumentList(int argc, char** argv) {
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>{};
}

// "krodwell-sim (Krodwell) 1.0.0": the program and the project's one version, as help2man reads
// it.
[[nodiscard]] inline std::string versionLine(std::string_view program) {
    return std::string(program) + " (Krodwell) " + std::string(krodwell::kVersion) + "\n";
}

// "program: message" and the usage on standard error; the exit status of a usage error.
inline int usageError(std::string_view program, const std::string& message,
                      std::string_view usage) {
    std::fprintf(stderr, "%.*s: %s\n%.*s", static_cast<int>(program.size()), program.data(),
                 message.c_str(), static_cast<int>(usage.size()), usage.data());
    return kUsageExit;
}

// What a program does with the reading of its command line: nothing to say when it is to run;
// else the usage or the version on standard output (status 0, or 1 when it cannot be written),
// or the error and the usage on standard error (status 2).
[[nodiscard]] inline std::optional<int> answered(const engine::Result<Asked>& read,
                                                 std::string_view program, std::string_view usage) {
    if (!read) {
        return usageError(program, read.error(), usage);
    }
    if (*read == Asked::Run) {
        return std::nullopt;
    }
    const std::string text = *read == Asked::Help ? std::string(usage) : versionLine(program);
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    return std::fflush(stdout) == 0 && written ? 0 : 1;
}

} // namespace engine::cli
