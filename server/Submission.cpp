// The submission's fields and their checks.
#include "server/Submission.hpp"

#include "drive/Day.hpp"
#include "server/JsonReader.hpp"

namespace board {

const char* modeName(Mode mode) {
    return mode == Mode::Daily ? "daily" : "free";
}

std::optional<std::string> parseHex128(std::string_view text) {
    if (text.size() != kTokenDigits) {
        return std::nullopt;
    }
    std::string out;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            out += c;
        } else if (c >= 'a' && c <= 'f') {
            out += c;
        } else if (c >= 'A' && c <= 'F') {
            out += static_cast<char>(c - 'A' + 'a');
        } else {
            return std::nullopt;
        }
    }
    return out;
}

engine::Result<Submission> parseSubmission(std::string_view body, std::size_t longestReplay) {
    auto members = parseFlatJson(body);
    if (!members) {
        return engine::Failure{members.error()};
    }
    const JsonObjectMap& m = *members;
    const auto text = [&](const char* key) -> const std::string* {
        const auto found = m.find(key);
        return found == m.end() ? nullptr : std::get_if<std::string>(&found->second);
    };
    const auto missing = [](const char* key, const char* what) {
        return engine::Failure{std::string("\"") + key + "\" must be " + what};
    };
    for (const auto& [key, value] : m) {
        if (key != "replay" && key != "score" && key != "mode" && key != "day" && key != "name" &&
            key != "token" && key != "ticket") {
            return engine::Failure{"unknown member \"" + key + "\""};
        }
    }

    Submission s;
    const std::string* replay = text("replay");
    if (replay == nullptr || replay->empty()) {
        return missing("replay", "the game's replay as a string");
    }
    if (replay->size() > longestReplay) {
        return engine::Failure{"the replay is longer than " + std::to_string(longestReplay) +
                               " bytes"};
    }
    s.replay = *replay;

    const auto score = m.find("score");
    const auto* number = score == m.end() ? nullptr : std::get_if<std::int64_t>(&score->second);
    if (number == nullptr || *number < 0 || *number > kLargestScore) {
        return missing("score", "a whole number from 0 to 1000000");
    }
    s.score = static_cast<int>(*number);

    const std::string* mode = text("mode");
    if (mode == nullptr || (*mode != "daily" && *mode != "free")) {
        return missing("mode", "\"daily\" or \"free\"");
    }
    s.mode = *mode == "daily" ? Mode::Daily : Mode::Free;

    const std::string* day = text("day");
    const auto dayNumber = day ? drive::parseDay(*day) : std::nullopt;
    if (!dayNumber) {
        return missing("day", "a date written YYYY-MM-DD");
    }
    s.day = *dayNumber;

    const std::string* token = text("token");
    const auto tokenHex = token ? parseHex128(*token) : std::nullopt;
    if (!tokenHex) {
        return missing("token", "32 hexadecimal digits");
    }
    s.token = *tokenHex;

    if (const auto name = m.find("name"); name != m.end()) {
        const std::string* nameText = std::get_if<std::string>(&name->second);
        if (nameText == nullptr && !std::holds_alternative<std::nullptr_t>(name->second)) {
            return missing("name", "a string");
        }
        if (nameText != nullptr) {
            if (nameText->size() > kLongestNameField) {
                return engine::Failure{"the name is too long"};
            }
            s.name = *nameText;
        }
    }

    if (const auto ticket = m.find("ticket");
        ticket != m.end() && !std::holds_alternative<std::nullptr_t>(ticket->second)) {
        const std::string* ticketText = std::get_if<std::string>(&ticket->second);
        const auto ticketHex = ticketText ? parseHex128(*ticketText) : std::nullopt;
        if (!ticketHex) {
            return missing("ticket", "32 hexadecimal digits or null");
        }
        s.ticket = *ticketHex;
    }
    return s;
}

} // namespace board
