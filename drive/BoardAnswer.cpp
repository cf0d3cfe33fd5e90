// The scores card's lines for an answer of the board's GET /api/board, the same on every host.
#include "drive/BoardAnswer.hpp"

#include <optional>
#include <utility>

#include "drive/JsonReader.hpp"

namespace drive {

namespace {

// The text of the object starting at `at` ('{'), to its matching '}', strings skipped.
std::string objectAt(const std::string& text, std::size_t at) {
    bool inString = false;
    for (std::size_t i = at; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '}') {
            return text.substr(at, i - at + 1);
        } else if (c == '{' && i != at) {
            return {};
        }
    }
    return {};
}

std::optional<std::pair<std::string, std::int64_t>> nameAndScore(const std::string& object,
                                                                 std::int64_t* rank = nullptr) {
    const auto json = parseFlatJson(object);
    if (!json) {
        return std::nullopt;
    }
    const auto name = json->find("name");
    const auto score = json->find("score");
    if (name == json->end() || score == json->end() ||
        !std::holds_alternative<std::string>(name->second) ||
        !std::holds_alternative<std::int64_t>(score->second)) {
        return std::nullopt;
    }
    if (rank != nullptr) {
        const auto r = json->find("rank");
        *rank = r != json->end() && std::holds_alternative<std::int64_t>(r->second)
                    ? std::get<std::int64_t>(r->second)
                    : 0;
    }
    return std::pair{std::get<std::string>(name->second), std::get<std::int64_t>(score->second)};
}

} // namespace

std::vector<std::string> boardSummary(const std::string& answer) {
    std::vector<std::string> lines;
    const auto entries = answer.find("\"entries\"");
    const auto me = answer.find("\"me\"");
    if (entries == std::string::npos) {
        return lines;
    }
    std::size_t at = answer.find('[', entries);
    const std::size_t end = me == std::string::npos ? answer.size() : me;
    for (int n = 1; n <= 3 && at != std::string::npos; ++n) {
        at = answer.find('{', at);
        if (at == std::string::npos || at > end) {
            break;
        }
        const std::string object = objectAt(answer, at);
        const auto entry = nameAndScore(object);
        if (!entry) {
            break;
        }
        lines.push_back(std::to_string(n) + ".  " + std::to_string(entry->second) + "  " +
                        entry->first);
        at += object.size();
    }
    if (me != std::string::npos) {
        const auto open = answer.find('{', me);
        std::int64_t rank = 0;
        const auto mine =
            open == std::string::npos ? std::nullopt : nameAndScore(objectAt(answer, open), &rank);
        if (mine) {
            lines.push_back("You: #" + std::to_string(rank) + ", " + std::to_string(mine->second) +
                            " (" + mine->first + ")");
        }
    }
    return lines;
}

} // namespace drive
