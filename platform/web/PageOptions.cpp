// Reading the query: key=value pairs split at "&", values percent-decoded.
#include "platform/web/PageOptions.hpp"

#include <algorithm>
#include <set>

#include "drive/OptionValues.hpp"
#include "engine/core/Arguments.hpp"

namespace web {

namespace {

// The -1 for a character that is no hex digit is what decoded() tests to leave a broken escape
// alone.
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
        // Both digits must lie inside the text, so a trailing "%2" is copied as it is.
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
            hexValue(text[i + 2]) >= 0) {
            // "%2C" becomes 2 * 16 + 12 = 44, the comma; the 2 added below and the loop's own step
            // pass all three characters.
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

// The shared options the page takes, beside its own keys (isPageKey).
constexpr drive::SharedOption kPageShared[] = {
    drive::SharedOption::Fast,     drive::SharedOption::Seed,  drive::SharedOption::Window,
    drive::SharedOption::Autoplay, drive::SharedOption::Think, drive::SharedOption::Then,
};

// The page's own keys.
bool isPageKey(std::string_view key) {
    return key == "step" || key == "extras" || key == "daily" || key == "watch";
}

std::optional<drive::SharedOption> sharedKey(std::string_view key) {
    for (const drive::SharedOption option : kPageShared) {
        if (key == drive::rowOf(option).name) {
            return option;
        }
    }
    return std::nullopt;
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
    drive::SharedValues values;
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
        const std::optional<drive::SharedOption> shared = sharedKey(key);
        if (!shared && !isPageKey(key)) {
            // A shared link's own keys (fbclid, utm_source, ref ...) are not the page's.
            if (std::find(out.ignored.begin(), out.ignored.end(), key) == out.ignored.end()) {
                out.ignored.push_back(key);
            }
            continue;
        }
        if (!seen.insert(key).second) {
            return engine::Failure{key + " given twice"};
        }
        if (key == "daily") {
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
        } else if (!drive::rowOf(*shared).takesValue) {
            if (hasValue) {
                return refuse(key, value, "no value");
            }
            values.fast = values.fast || *shared == drive::SharedOption::Fast;
        } else if (const auto wanted = drive::readShared(*shared, value, values)) {
            return refuse(key, value, *wanted);
        }
    }
    if ((values.think || values.thens) && !values.autoplay) {
        return engine::Failure{"think and then go with autoplay"};
    }
    out.autoplay = values.script();
    out.seed = values.seed;
    out.fast = values.fast;
    if (values.window) {
        out.width = values.window->first;
        out.height = values.window->second;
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
