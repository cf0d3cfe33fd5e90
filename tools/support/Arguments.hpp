// The command-line reader of every tool: declared options (with a value or without), words
// that are not options, and one way of saying what is wrong with them. Each error names the
// argument and why it is refused; a tool prints it with its usage and exits with status 2.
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

namespace tools {

inline constexpr int kUsageExit = 2;

// An argument as an error message shows it: in double quotes, printable ASCII as it is and any
// other byte as \xHH, at most 64 bytes of it.
[[nodiscard]] inline std::string shownArgument(std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char ch : text.substr(0, 64)) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c < 0x7f && c != '\\' && c != '"') {
            out += ch;
        } else {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 0x0f];
        }
    }
    return out + (text.size() > 64 ? "...\"" : "\"");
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

// Reads the arguments by the options. A word that starts with '-' (but "-" alone) must be one
// of them; any other word goes to `words` while there is room for `mostWords`. The failure says
// what is wrong: an unknown option, a missing or refused value, an option given twice, or a
// word that is not wanted.
[[nodiscard]] inline engine::Status readArguments(const std::vector<std::string>& args,
                                                  const std::vector<Option>& options,
                                                  std::vector<std::string>* words = nullptr,
                                                  std::size_t mostWords = 0) {
    std::set<std::string> seen;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.size() < 2 || arg[0] != '-') {
            if (words == nullptr || words->size() >= mostWords) {
                return engine::Failure{"unexpected argument " + shownArgument(arg)};
            }
            words->push_back(arg);
            continue;
        }
        const Option* option = nullptr;
        for (const Option& candidate : options) {
            if (candidate.name == arg) {
                option = &candidate;
            }
        }
        if (option == nullptr) {
            return engine::Failure{"unknown option " + shownArgument(arg)};
        }
        if (!option->repeatable && !seen.insert(arg).second) {
            return engine::Failure{arg + " given twice"};
        }
        if (!option->take) {
            if (option->set) {
                option->set();
            }
            continue;
        }
        if (i + 1 >= args.size()) {
            return engine::Failure{arg + " needs a value"};
        }
        const std::string& value = args[++i];
        if (const std::optional<std::string> wanted = option->take(value)) {
            return engine::Failure{arg + " wants " + *wanted + ", not " + shownArgument(value)};
        }
    }
    return {};
}

[[nodiscard]] inline std::vector<std::string> argumentList(int argc, char** argv) {
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>{};
}

// "program: message" and the usage on standard error; the exit status of a usage error.
inline int usageError(std::string_view program, const std::string& message,
                      std::string_view usage) {
    std::fprintf(stderr, "%.*s: %s\n%.*s", static_cast<int>(program.size()), program.data(),
                 message.c_str(), static_cast<int>(usage.size()), usage.data());
    return kUsageExit;
}

} // namespace tools
