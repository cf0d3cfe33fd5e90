// Reading the query: key=value pairs split at "&", values percent-decoded.
#include "platform/web/PageOptions.hpp"

#include <algorithm>
#include <set>

#include "drive/OptionValues.hpp"
#include "engine/core/Arguments.hpp"

namespace web {

namespace {

constexpr int kLargestWindow = 16384;

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// "%2C" and "+" as a browser writes them; a broken escape stays as it is.
std::string decoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
            hexValue(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
            i += 2;
        } else if (text[i] == '+') {
            out.push_back(' ');
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

bool isKnownKey(std::string_view key) {
    for (const char* known : {"fast", "step", "extras", "seed", "window", "autoplay", "think",
                              "then", "daily", "watch"}) {
        if (key == known) {
            return true;
        }
    }
    return false;
}

engine::Failure refuse(const std::string& key, const std::string& value,
                       const std::string& wanted) {
    // Quoted as a command line's words are: cut short, with no byte the log would show raw.
    return engine::Failure{key + " wants " + wanted + ", not " + engine::cli::shownArgument(value)};
}

} // namespace

std::string ignoredKeysLine(const std::vector<std::string>& ignored) {
    constexpr std::size_t kNamed = 8;
    std::string line = "query keys left alone: ";
    for (std::size_t i = 0; i < ignored.size() && i < kNamed; ++i) {
        line += (i > 0 ? ", " : "") + engine::cli::shownArgument(ignored[i]);
    }
    if (ignored.size() > kNamed) {
        line += " and " + std::to_string(ignored.size() - kNamed) + " more";
    }
    return line;
}

engine::Result<PageOptions> parsePageOptions(std::string_view query) {
    if (!query.empty() && query.front() == '?') {
        query.remove_prefix(1);
    }
    PageOptions out;
    drive::Script script;
    bool scripted = false;
    std::optional<bool> extras;
    std::set<std::string> seen;
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        if (pair.empty()) {
            continue;
        }
        const std::size_t equals = pair.find('=');
        const std::string key = decoded(pair.substr(0, equals));
        const bool hasValue = equals != std::string_view::npos;
        const std::string value = hasValue ? decoded(pair.substr(equals + 1)) : std::string();
        if (!isKnownKey(key)) {
            // A shared link's own keys (fbclid, utm_source, ref ...) are not the page's.
            if (std::find(out.ignored.begin(), out.ignored.end(), key) == out.ignored.end()) {
                out.ignored.push_back(key);
            }
            continue;
        }
        if (!seen.insert(key).second) {
            return engine::Failure{key + " given twice"};
        }
        if (key == "fast") {
            if (hasValue) {
                return refuse(key, value, "no value");
            }
            out.fast = true;
        } else if (key == "daily") {
            if (hasValue) {
                return refuse(key, value, "no value");
            }
            out.daily = true;
        } else if (key == "watch") {
            if (value.size() != 16 ||
                value.find_first_not_of("0123456789abcdef") != std::string::npos) {
                return refuse(key, value, "a kept game's id, 16 hexadecimal digits");
            }
            out.watch = value;
        } else if (key == "step") {
            if (value != "manual") {
                return refuse(key, value, "manual");
            }
            out.manual = true;
        } else if (key == "extras") {
            if (value != "on" && value != "off") {
                return refuse(key, value, "on or off");
            }
            extras = value == "on";
        } else if (key == "seed") {
            const auto seed = engine::cli::wholeValue(value, 0, drive::kLargestSeed);
            if (!seed) {
                return refuse(key, value, "a whole number of seconds from 0 to 2147483647");
            }
            out.seed = *seed;
        } else if (key == "window") {
            const auto size = engine::cli::sizeValue(value, 1, kLargestWindow);
            if (!size) {
                return refuse(key, value, "WIDTHxHEIGHT in pixels, each 1 to 16384");
            }
            out.width = size->first;
            out.height = size->second;
        } else if (key == "autoplay") {
            if (value.find_first_not_of("RW") != std::string::npos) {
                return refuse(key, value, "letters R and W only");
            }
            script.answers = value;
            out.autoplay = script;
        } else if (key == "think") {
            const auto think = engine::cli::decimalValue(value, 0.0, 86400.0);
            if (!think) {
                return refuse(key, value, "seconds from 0 to 86400");
            }
            script.think = *think;
            scripted = true;
        } else if (key == "then") {
            const auto choices = drive::popupChoices(value);
            if (!choices) {
                return refuse(key, value, "retry or close, or a comma list of them");
            }
            script.thens = *choices;
            scripted = true;
        }
    }
    if (scripted && !out.autoplay) {
        return engine::Failure{"think and then go with autoplay"};
    }
    if (out.autoplay) {
        out.autoplay = script;
    }
    // Today's game has its own seed, and a kept game its seed, frame and input.
    if (out.daily && out.seed) {
        return engine::Failure{"daily chooses the seed itself: not with seed"};
    }
    if (!out.watch.empty() && (out.seed || out.autoplay || out.daily || out.width)) {
        return engine::Failure{"watch plays a kept game as it was: not with seed, window, "
                               "autoplay or daily"};
    }
    out.extras = extras.value_or(!out.seed && !out.autoplay && !out.manual);
    return out;
}

} // namespace web
