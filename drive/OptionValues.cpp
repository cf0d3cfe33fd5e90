// The shared options' table and readers.
#include "drive/OptionValues.hpp"

#include <utility>

namespace drive {

namespace {

std::string whole(double seconds) {
    return std::to_string(static_cast<long long>(seconds));
}

} // namespace

const std::vector<SharedOptionRow>& sharedOptions() {
    static const std::vector<SharedOptionRow> rows = {
        {SharedOption::Seed, "seed", true},         {SharedOption::Window, "window", true},
        {SharedOption::Autoplay, "autoplay", true}, {SharedOption::Think, "think", true},
        {SharedOption::Then, "then", true},         {SharedOption::Until, "until", true},
        {SharedOption::Fast, "fast", false},        {SharedOption::Events, "events", false},
    };
    return rows;
}

const SharedOptionRow& rowOf(SharedOption option) {
    for (const SharedOptionRow& row : sharedOptions()) {
        if (row.option == option) {
            return row;
        }
    }
    return sharedOptions().front(); // every option has its row
}

std::optional<Script> SharedValues::script() const {
    if (!autoplay) {
        return std::nullopt;
    }
    Script out;
    out.answers = *autoplay;
    out.think = think.value_or(out.think);
    out.thens = thens.value_or(out.thens);
    return out;
}

std::string wantedTime(bool aboveZero) {
    return aboveZero ? "seconds above 0, at most " + whole(kLongestTime)
                     : "seconds from 0 to " + whole(kLongestTime);
}

std::optional<double> timeValue(std::string_view text, bool aboveZero) {
    const auto at = engine::cli::decimalValue(text, 0.0, kLongestTime);
    if (!at || (aboveZero && *at <= 0.0)) {
        return std::nullopt;
    }
    return at;
}

std::string wantedBy(SharedOption option) {
    switch (option) {
    case SharedOption::Seed:
        return "a whole number of seconds from 0 to " + std::to_string(kLargestSeed);
    case SharedOption::Window:
        return "WIDTHxHEIGHT in pixels, each 1 to " + std::to_string(kLargestWindow);
    case SharedOption::Autoplay:
        return "letters R and W only";
    case SharedOption::Think:
        return wantedTime(false);
    case SharedOption::Then:
        return "retry or close, or a comma list of them";
    case SharedOption::Until:
        return wantedTime(true);
    case SharedOption::Fast:
    case SharedOption::Events:
        break;
    }
    return "no value";
}

std::optional<std::string> readShared(SharedOption option, std::string_view value,
                                      SharedValues& into) {
    bool taken = false;
    switch (option) {
    case SharedOption::Seed:
        if (const auto seed = engine::cli::wholeValue(value, 0, kLargestSeed)) {
            into.seed = *seed;
            taken = true;
        }
        break;
    case SharedOption::Window:
        if (const auto size = engine::cli::sizeValue(value, 1, kLargestWindow)) {
            into.window = *size;
            taken = true;
        }
        break;
    case SharedOption::Autoplay:
        if (value.find_first_not_of("RW") == std::string_view::npos) {
            into.autoplay = std::string(value);
            taken = true;
        }
        break;
    case SharedOption::Think:
        if (const auto think = timeValue(value, false)) {
            into.think = *think;
            taken = true;
        }
        break;
    case SharedOption::Then:
        if (auto choices = popupChoices(value)) {
            into.thens = std::move(choices);
            taken = true;
        }
        break;
    case SharedOption::Until:
        if (const auto until = timeValue(value, true)) {
            into.until = *until;
            taken = true;
        }
        break;
    case SharedOption::Fast:
    case SharedOption::Events:
        break; // no value
    }
    if (taken) {
        return std::nullopt;
    }
    return wantedBy(option);
}

engine::cli::Option commandLineOption(SharedOption option, SharedValues& into, std::string name) {
    if (name.empty()) {
        name = std::string("--") + rowOf(option).name;
    }
    if (option == SharedOption::Fast) {
        return {std::move(name), [&into] { into.fast = true; }};
    }
    if (option == SharedOption::Events) {
        return {std::move(name), [&into] { into.events = true; }};
    }
    return {std::move(name),
            [option, &into](const std::string& value) { return readShared(option, value, into); }};
}

std::optional<std::vector<PopupChoice>> popupChoices(std::string_view text) {
    std::vector<PopupChoice> choices;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        const std::string_view choice = text.substr(start, comma - start);
        if (choice == "retry") {
            choices.push_back(PopupChoice::Retry);
        } else if (choice == "close") {
            choices.push_back(PopupChoice::Close);
        } else {
            return std::nullopt;
        }
        if (comma == std::string_view::npos) {
            return choices;
        }
        start = comma + 1;
    }
}

} // namespace drive
